/*
 * Loads the interface texts of four languages into one table and answers lookups with English as
 * the fallback. Both loaders hand a parsed document to FromJson, which walks the records in order
 * and fills the fixed texts through the member pointers in kFields. English has to be read first,
 * because later records borrow its text where theirs is empty and must have the same extra keys.
 * ToUpperText is independent of the table and changes case directly in UTF-8.
 */
#include "game/content/LanguageTable.h"

#include "engine/core/Log.h"
#include "game/content/ContentDir.h"
#include "game/content/JsonRead.h"

namespace game {

namespace {

using nlohmann::json;
using Member = std::string ContentLanguage::*;

// Pairs a JSON key with the member that receives its text, so a single loop can read the fixed
// texts.
struct Field {
    const char* name;
    Member member;
};

// Key and member come from the same token, so the JSON key must be spelt exactly like the member:
// QUIVER_FIELD(win) gives "win" and &ContentLanguage::win.
#define QUIVER_FIELD(n)                                                                                      \
    Field { #n, &ContentLanguage::n }
// A new text member needs a row here; without one it stays empty and its key in the file is
// refused as unknown. startForFree is an array, not a string, so FromJson reads it separately.
constexpr Field kFields[] = {
    QUIVER_FIELD(sound),
    QUIVER_FIELD(music),
    QUIVER_FIELD(level),
    QUIVER_FIELD(vip),
    QUIVER_FIELD(access),
    QUIVER_FIELD(blackList),
    QUIVER_FIELD(outfit),
    QUIVER_FIELD(bowStore),
    QUIVER_FIELD(coinStore),
    QUIVER_FIELD(share),
    QUIVER_FIELD(replay),
    QUIVER_FIELD(menu),
    QUIVER_FIELD(best),
    QUIVER_FIELD(score),
    QUIVER_FIELD(on),
    QUIVER_FIELD(off),
    QUIVER_FIELD(visitUs),
    QUIVER_FIELD(days),
    QUIVER_FIELD(more),
    QUIVER_FIELD(modeCampain),
    QUIVER_FIELD(mode2Player),
    QUIVER_FIELD(expertPack),
    QUIVER_FIELD(beatMeIfYouCan),
    QUIVER_FIELD(archer),
    QUIVER_FIELD(vipHelmet),
    QUIVER_FIELD(dailyGift),
    QUIVER_FIELD(money),
    QUIVER_FIELD(goldDailyBonus),
    QUIVER_FIELD(goldIngame),
    QUIVER_FIELD(howToPlay),
    QUIVER_FIELD(killHim),
    QUIVER_FIELD(continueTxt),
    QUIVER_FIELD(time),
    QUIVER_FIELD(nextLevel),
    QUIVER_FIELD(crushYourEnemyTotally),
    QUIVER_FIELD(win),
    QUIVER_FIELD(draw),
    QUIVER_FIELD(player),
    QUIVER_FIELD(headShot),
    QUIVER_FIELD(list),
    QUIVER_FIELD(getAReward),
    QUIVER_FIELD(spinAgain),
    QUIVER_FIELD(completeBlackList),
    QUIVER_FIELD(dailyReward),
    QUIVER_FIELD(comeBackDailyToGiftBetterReward),
    QUIVER_FIELD(day1),
    QUIVER_FIELD(day2),
    QUIVER_FIELD(day3),
    QUIVER_FIELD(day4),
    QUIVER_FIELD(day5),
    QUIVER_FIELD(ok),
    QUIVER_FIELD(setting),
    QUIVER_FIELD(control),
    QUIVER_FIELD(left),
    QUIVER_FIELD(right),
    QUIVER_FIELD(language),
    QUIVER_FIELD(typeLanguage),
    QUIVER_FIELD(equip),
    QUIVER_FIELD(noThank),
    QUIVER_FIELD(unLockRandom),
    QUIVER_FIELD(notiNewOutfit),
};
#undef QUIVER_FIELD

// The order must follow TypeLanguage, because FromJson casts the position in this list to that
// enum.
constexpr const char* kLanguageNames[] = {"English", "Russian", "German", "Chinese"};

// A text as it stands, or the English one when this language leaves it empty.
std::string TextOr(const JsonFields& f, std::string_view key, const std::string* english, const char* lang) {
    // The const operator[] may only be used with a key that exists, hence the contains() test. An
    // absent key becomes null and fails the same way as a written null.
    const json& v = f.json().contains(key) ? f.json()[std::string(key)] : json();
    if (v.is_null()) f.Fail(key, "is missing");
    if (!v.is_string()) f.Fail(key, "must be a text, not " + DescribeJsonType(v));
    std::string s = v.get<std::string>();
    if (!s.empty()) return s;
    // english is null while the English record itself is being read, so an empty text there has
    // nothing to fall back on.
    if (!english || english->empty()) f.Fail(key, "must not be empty");
    engine::LogWarning(std::string("languages: ") + lang + " has no text for \"" + std::string(key) +
                       "\"; English is shown instead");
    return *english;
}

// Appends the records to out, which must arrive empty because its front is taken to be English.
void FromJson(const json& doc, const std::string& file, std::vector<Language>& out) {
    JsonFields top(doc, file, "the file");
    top.AllowOnly({"languages"});
    const json& list = top.Array("languages");
    // Also keeps the index into kLanguageNames within its four entries.
    if (list.size() != 4)
        top.Fail("languages", "needs the four languages English, Russian, German, Chinese in that order");
    for (size_t i = 0; i < list.size(); ++i) {
        const char* name = kLanguageNames[i];
        JsonFields f(list[i], file, std::string("language ") + name);
        f.AllowOnly({"typeLanguage", "contentLanguages", "extra"});
        if (f.String("typeLanguage") != name)
            f.Fail("typeLanguage", std::string("must be \"") + name + "\" here");
        // Taken afresh on each pass, because the push_back at the end may move the records and
        // leave an older pointer dangling.
        const Language* en = i == 0 ? nullptr : &out.front();
        Language l;
        l.typeLanguage = static_cast<TypeLanguage>(i);
        JsonFields c = f.Object("contentLanguages");
        std::vector<std::string_view> known;
        for (const Field& fd : kFields) {
            known.push_back(fd.name);
            l.contentLanguages.*fd.member =
                TextOr(c, fd.name, en ? &(en->contentLanguages.*fd.member) : nullptr, name);
        }
        // Added by hand since it has no row in kFields; otherwise AllowOnly would refuse it.
        known.push_back("startForFree");
        c.AllowOnly(known);
        const json& sff = c.Array("startForFree");
        if (sff.size() != 2) c.Fail("startForFree", "needs two texts");
        for (size_t k = 0; k < 2; ++k) {
            if (!sff[k].is_string()) c.Fail("startForFree", "must hold texts");
            std::string s = sff[k].get<std::string>();
            // Each of the two texts falls back by itself, so a record can mix its own text with an
            // English one.
            if (s.empty()) {
                if (!en) c.Fail("startForFree", "must not be empty");
                s = en->contentLanguages.startForFree[k];
            }
            l.contentLanguages.startForFree[k] = s;
        }
        JsonFields x = f.Object("extra");
        // The first loop demands every English key and the second refuses keys English lacks, so
        // all languages end up with the same set. The English record defines that set in the else
        // branch.
        if (en) {
            for (const auto& [key, english] : en->extra) l.extra[key] = TextOr(x, key, &english, name);
            for (auto it = x.json().begin(); it != x.json().end(); ++it)
                if (!en->extra.count(it.key())) x.Fail(it.key(), "has no English text");
        } else {
            for (auto it = x.json().begin(); it != x.json().end(); ++it)
                l.extra[it.key()] = TextOr(x, it.key(), nullptr, name);
        }
        out.push_back(std::move(l));
    }
}

} // namespace

std::string ScriptableObjectLanguage::DefaultPath() { return ContentPath("data/languages.json"); }

ScriptableObjectLanguage ScriptableObjectLanguage::LoadFile(const std::string& path) {
    ScriptableObjectLanguage t;
    FromJson(ReadJsonFile(path), path, t.listLanguages);
    return t;
}

ScriptableObjectLanguage ScriptableObjectLanguage::LoadText(std::string_view text, const std::string& file) {
    ScriptableObjectLanguage t;
    FromJson(ParseJsonText(text, file), file, t.listLanguages);
    return t;
}

const Language& ScriptableObjectLanguage::At(int index) const {
    // Any index outside the table, such as -1 or 7, becomes English. On a table with no records,
    // at() below throws std::out_of_range.
    if (index < 0 || index >= static_cast<int>(listLanguages.size())) index = 0;
    return listLanguages.at(static_cast<size_t>(index));
}

const std::string& ScriptableObjectLanguage::Extra(int index, std::string_view key) const {
    // Static because a reference to it is returned and must stay valid after the call.
    static const std::string kNone;
    const Language& l = At(index);
    auto it = l.extra.find(key);
    return it == l.extra.end() ? kNone : it->second;
}

std::string ToUpperText(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            out += static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
            ++i;
            continue;
        }
        // Decodes a two-byte letter, shifts it and encodes it again. Bytes D1 8F (я) give 0x44F,
        // less 0x20 is 0x42F, written as D0 AF (Я). A lead byte with nothing after it skips this
        // branch and is copied unchanged.
        if ((c & 0xE0) == 0xC0 && i + 1 < s.size()) {
            unsigned cp = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(s[i + 1]) & 0x3Fu);
            // ß (0xDF) and ÿ (0xFF) lie outside this range and stay as they are.
            if ((cp >= 0xE0 && cp <= 0xFE && cp != 0xF7))
                cp -= 0x20; // à..þ (not ÷)
            else if (cp >= 0x430 && cp <= 0x44F)
                cp -= 0x20; // а..я
            else if (cp >= 0x450 && cp <= 0x45F)
                cp -= 0x50; // ѐ..џ (ё)
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
            i += 2;
            continue;
        }
        // Three- and four-byte sequences (CJK and beyond) have no case.
        size_t n = (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 1;
        // substr stops at the end of the text, so a sequence cut short copies only the bytes that
        // are there.
        out.append(s.substr(i, n));
        i += n;
    }
    return out;
}

} // namespace game
