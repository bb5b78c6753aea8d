#pragma once
// The language table: one record per interface language (English, Russian, German, Chinese, in
// that order), each with every fixed interface text, plus the game's own texts by key ("extra").
// A field missing from a record stops start-up naming the language and the field; an empty text in
// a language other than English reads as the English one (logged once at load).
#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "game/content/GameTypes.h"

namespace game {

struct ContentLanguage {
    std::string sound, music, level, vip, access, blackList, outfit, bowStore, coinStore, share, replay, menu,
        best, score, on, off, visitUs, days, more, modeCampain, mode2Player, expertPack, beatMeIfYouCan,
        archer, vipHelmet, dailyGift, money, goldDailyBonus, goldIngame;
    std::array<std::string, 2> startForFree;
    std::string howToPlay, killHim, continueTxt, time, nextLevel, crushYourEnemyTotally, win, draw, player,
        headShot, list, getAReward, spinAgain, completeBlackList, dailyReward,
        comeBackDailyToGiftBetterReward, day1, day2, day3, day4, day5, ok, setting, control, left, right,
        language, typeLanguage, equip, noThank, unLockRandom, notiNewOutfit;
};

struct Language {
    TypeLanguage typeLanguage = TypeLanguage::English;
    ContentLanguage contentLanguages;
    std::map<std::string, std::string, std::less<>> extra;
};

struct ScriptableObjectLanguage {
    std::vector<Language> listLanguages; // indexed by TypeLanguage

    static std::string DefaultPath();
    static ScriptableObjectLanguage LoadFile(const std::string& path);
    static ScriptableObjectLanguage LoadText(std::string_view text,
                                             const std::string& file = "languages.json");

    // The record for `index`, or English when the index is outside the table.
    const Language& At(int index) const;
    // An extra text of `index`'s language; "" for a key no language has.
    const std::string& Extra(int index, std::string_view key) const;
};

// Upper case for the scripts the table uses (Latin with its accents, Cyrillic); others unchanged.
std::string ToUpperText(std::string_view utf8);

} // namespace game
