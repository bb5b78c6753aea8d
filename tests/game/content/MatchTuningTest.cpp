// The two-player match length is authored in combat.json and checked when it is read.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "game/content/ContentError.h"
#include "game/content/FighterTemplate.h"

using game::CombatData;
using game::ContentError;

namespace {

// A file that can't be opened gives an empty string. For combat.json the parse in the test then
// throws, so a wrong path can't go unnoticed.
std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(MatchTuning, TheTwoPlayerLengthIsReadAndChecked) {
    EXPECT_EQ(CombatData::Get().tuning.timeMode2Player, 1) << "one minute as authored";
    const std::string fighters = ReadText(CombatData::FightersPath());
    const nlohmann::json combat = nlohmann::json::parse(ReadText(CombatData::CombatPath()));
    // The value 3 differs from the authored 1, which proves that the number comes from the text
    // passed in. The string "1" must be refused although the number 1 is good, and an unknown key
    // is refused even beside a good value.
    struct Case {
        nlohmann::json match; // null: the entry is left out
        int minutes;          // 0: refused
        const char* field;
    } cases[] = {{{{"timeMode2Player", 3}}, 3, ""},
                 {nullptr, 0, "match"},
                 {{{"timeMode2Player", 0}}, 0, "match.timeMode2Player"},
                 {{{"timeMode2Player", "1"}}, 0, "match.timeMode2Player"},
                 {nlohmann::json::object(), 0, "match.timeMode2Player"},
                 {{{"timeMode2Player", 1}, {"extra", 2}}, 0, "match.extra"}};
    for (const Case& c : cases) {
        // Each case starts from a full copy, so an erased entry or an extra key doesn't carry over
        // to the next.
        nlohmann::json doc = combat;
        if (c.match.is_null())
            doc.erase("match");
        else
            doc["match"] = c.match;
        if (c.minutes > 0) {
            EXPECT_EQ(CombatData::LoadText(fighters, doc.dump()).tuning.timeMode2Player, c.minutes);
            continue;
        }
        try {
            CombatData::LoadText(fighters, doc.dump());
            // ADD_FAILURE lets the remaining cases run, where FAIL would leave the test.
            ADD_FAILURE() << doc["match"].dump() << " was taken";
        } catch (const ContentError& e) {
            // LoadText is given no file name here, so the loader itself must say which of its two
            // texts is at fault.
            EXPECT_EQ(e.file(), "combat.json");
            EXPECT_EQ(e.field(), c.field) << e.what();
        }
    }
}

} // namespace
