/*
 * Puts the game's words, in the current language, into whichever interface widgets exist. Each
 * lookup picks a table and a language number, and the record found there feeds both the kept words
 * and the widgets. The texts are written only when SetLanguageTxt or SetLanguageVipAccess runs, so
 * one of them has to run again after the language, the access tier or a widget reference changes.
 */
#include "game/presentation/LanguageManager.h"

#include "engine/core/Log.h"
#include "engine/ui/UIText.h"
#include "game/content/GameContent.h"
#include "game/state/GameController.h"

namespace game {

namespace {

void Set(engine::UIText* t, const std::string& s) {
    if (t) t->text = s;
}

} // namespace

void LanguageManager::Awake() {
    // The first manager to wake stays the shared one. OnDestroy compares before clearing, so
    // destroying a second manager leaves the first one reachable.
    if (!instance) instance = this;
}

void LanguageManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

const ScriptableObjectLanguage& LanguageManager::Table() const {
    return dataLanguage ? *dataLanguage : GameContent::Get().languages;
}

int LanguageManager::Index() const {
    // With no GameController the first language, number 0, is used, so texts can still be looked
    // up.
    return GameController::instance ? GameController::instance->language : 0;
}

const ContentLanguage& LanguageManager::Content() const { return Table().At(Index()).contentLanguages; }

const std::string& LanguageManager::Extra(std::string_view key) const { return Table().Extra(Index(), key); }

const std::string& LanguageManager::ExtraText(std::string_view key) {
    // An existing manager is asked first because it may carry its own dataLanguage; without one
    // the shipped table is read, with the same fallback to language 0.
    if (instance) return instance->Extra(key);
    int index = GameController::instance ? GameController::instance->language : 0;
    return GameContent::Get().languages.Extra(index, key);
}

void LanguageManager::SetLanguageTxt() {
    const ContentLanguage& c = Content();
    // Chinese writes two words as one: "最高得分", not "最高 得分".
    const char* gap = Index() == static_cast<int>(TypeLanguage::Chinese) ? "" : " ";
    level = c.level;
    player = c.player;
    win = c.win;
    draw = c.draw;
    left = c.left;
    right = c.right;
    visitUs = c.visitUs;
    Set(modeCampain, c.modeCampain);
    Set(mode2Player, c.mode2Player);
    Set(vipMain, c.expertPack);
    Set(outfitMain, c.outfit);
    Set(bowStoreMain, c.bowStore);
    Set(coinStoreMain, c.coinStore);
    Set(blackListMain, c.blackList);
    Set(vipHelmet, ToUpperText(c.vipHelmet));
    // The tier texts depend on typePack as well as on the language, so they have a method of their
    // own that can be run when only the tier changes.
    SetLanguageVipAccess();
    // The record holds two wordings, and vipPanel picks the second. SetVipText itself only stores
    // the flag; the label follows when this method next runs.
    Set(startForFree, c.startForFree[vipPanel ? 1 : 0]);
    Set(howToPlay, c.howToPlay);
    Set(killHim, c.killHim);
    Set(continueTitle, c.continueTxt + "?");
    Set(continueBtn, c.continueTxt);
    Set(noThankBtn, c.noThank);
    Set(time, c.time);
    Set(nextLevel, c.nextLevel);
    Set(menuEndWin, c.menu);
    Set(bestScoreEndWin, c.best + gap + c.score);
    Set(crushYourEnemyTotally, c.crushYourEnemyTotally);
    Set(headShot1EndPvP, c.headShot);
    Set(headShot2EndPvP, c.headShot);
    Set(score1EndPvP, c.score);
    Set(score2EndPvP, c.score);
    Set(player1EndPvP, c.player + " 1");
    Set(player2EndPvP, c.player + " 2");
    Set(shareEndPvp, c.share);
    Set(replayEndPvP, c.replay);
    Set(menuEndPvp, c.menu);
    Set(replayEndLose, c.replay);
    Set(menuEndLose, c.menu);
    Set(bestScoreEndLose, c.best + gap + c.score);
    Set(shareEndLose, c.share);
    Set(getAReward, c.getAReward);
    Set(spinAgain, c.spinAgain);
    Set(titleCompletBlackList, c.completeBlackList);
    Set(dailyReward, c.dailyReward);
    Set(comeBackDailyToGiftBetterReward, c.comeBackDailyToGiftBetterReward);
    Set(day1, c.day1);
    Set(day2, c.day2);
    Set(day3, c.day3);
    Set(day4, c.day4);
    Set(day5, c.day5);
    Set(ok, c.ok);
    Set(setting, c.setting);
    Set(sound, c.sound);
    Set(music, c.music);
    Set(control, c.control);
    Set(language, c.language);
    Set(onSound, c.on);
    Set(onMusic, c.on);
    Set(offSound, c.off);
    Set(offMusic, c.off);
    Set(equip, c.equip);
    Set(noThank, c.noThank);
    Set(unLockRandom, c.unLockRandom);
    Set(bowStoreBowStorePanel, c.bowStore);
    Set(outfitOutFitPanel, c.outfit);
    Set(coinStorePanel, c.coinStore);
}

void LanguageManager::SetLanguageVipAccess() {
    const ContentLanguage& c = Content();
    int pack = GameController::instance ? GameController::instance->typePack : 0;
    struct Rates {
        const char *gift, *money, *giftMore, *gold;
    };
    // One row per typePack. The "more" columns are the first two less 100%: in row 1, 150% goes
    // with 50% and 130% with 30%, so change them together. The spaces are part of the strings:
    // gift and money come before a word, giftMore and gold stand between two.
    static constexpr Rates kRates[] = {{"130% ", "120% ", " 30% ", " 20% "},
                                       {"150% ", "130% ", " 50% ", " 30% "},
                                       {"200% ", "150% ", " 100% ", " 50% "}};
    if (pack < 0 || pack > 2) return; // every tier taken: the last offer's texts stay
    const Rates& r = kRates[pack];
    Set(dailyGift, r.gift + c.dailyGift);
    Set(money, r.money + c.money);
    Set(infoBonusDailyGift, c.more + r.giftMore + c.goldDailyBonus);
    Set(infoBonusGoldIngame, c.more + r.gold + c.goldIngame);
}

void LanguageManager::SetVipText(bool flag) {
    vipPanel = flag;
    // The flag is stored first, so the callback already sees the new value. The test is needed
    // because calling an empty std::function throws.
    if (flag && openVipAccess) openVipAccess();
}

} // namespace game
