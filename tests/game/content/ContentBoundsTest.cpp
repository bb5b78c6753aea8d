// Numbers in the shipped content files that no fighter, arrow or scene could use (a slip such as
// 1e30) stop start-up with the file, the entry and the field.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/content/BowCatalogue.h"
#include "game/content/FighterTemplate.h"
#include "game/content/JsonRead.h"
#include "game/content/SceneryCatalogue.h"

using namespace game;
using nlohmann::json;

namespace {

// One edit to a shipped file and the refusal it must cause. entry and field are compared exactly,
// and an empty entry means the field belongs to the file as a whole. problem needs only to occur
// somewhere in the message.
struct BoundCase {
    const char* name;
    const char* file; // which shipped file is changed
    std::function<void(json&)> change;
    std::string entry, field, problem;
};

// gtest finds this by argument lookup when it prints a parameter, so it must stay in the namespace
// of BoundCase. Without it a failing case would be listed as raw bytes.
void PrintTo(const BoundCase& c, std::ostream* os) { *os << c.name; }

json& Fighter(json& doc, const char* name) {
    for (json& f : doc["fighters"])
        if (f["name"] == name) return f;
    // A std::logic_error is not caught by the ContentError handler in the test, so a renamed
    // fighter shows up as a failure and can't pass for a refusal.
    throw std::logic_error("no such fighter in the shipped file");
}

// Loads the shipped files with one of them changed.
void Load(const char* changed, const std::function<void(json&)>& change) {
    // The files are parsed afresh on each call and changed only in memory, so the copies on disk
    // stay as shipped and no case sees the edit of another.
    json fighters = ReadJsonFile(CombatData::FightersPath()), combat = ReadJsonFile(CombatData::CombatPath());
    json bows = ReadJsonFile(BowCatalogue::DefaultPath()),
         scenery = ReadJsonFile(SceneryCatalogue::DefaultPath());
    std::string name = changed;
    // The chain of conditions yields the document itself and not a copy, so the edit reaches the
    // text dumped below. A name other than the first three falls through to scenery.
    change(name == "fighters.json" ? fighters
           : name == "combat.json" ? combat
           : name == "bows.json"   ? bows
                                   : scenery);
    // Bows and scenery are loaded only when they are the changed file. Fighters and combat share
    // one loader call and so are loaded each time, unless an earlier refusal has already thrown.
    if (name == "bows.json") BowCatalogue::LoadText(bows.dump(), name);
    if (name == "scenery.json") SceneryCatalogue::LoadText(scenery.dump(), name);
    CombatData::LoadText(fighters.dump(), combat.dump());
}

class ContentBounds : public ::testing::TestWithParam<BoundCase> {};

TEST_P(ContentBounds, AreRefusedWithFileEntryAndField) {
    const BoundCase& c = GetParam();
    try {
        Load(c.file, c.change);
        FAIL() << "loaded without complaint";
    } catch (const ContentError& e) {
        EXPECT_EQ(e.file(), c.file);
        EXPECT_EQ(e.entry(), c.entry);
        EXPECT_EQ(e.field(), c.field);
        EXPECT_NE(e.problem().find(c.problem), std::string::npos) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Content, ContentBounds,
    ::testing::Values(
        BoundCase{"HugeTorso", "fighters.json", [](json& d) { d["rig"]["torsoLength"] = 1e30; }, "",
                  "rig.torsoLength", "past any sane value"},
        BoundCase{"LongLegs", "fighters.json", [](json& d) { d["rig"]["legSegment"] = 40; }, "",
                  "rig.legSegment", "at most 5"},
        BoundCase{"FarBowParent", "fighters.json",
                  [](json& d) {
                      // The pair becomes a JSON array. Only the second number breaks the limit, so
                      // a check of the first number alone would let this case through.
                      d["rig"]["bowParent"] = {0, 1e30};
                  },
                  "", "rig.bowParent", "within 5 units"},
        BoundCase{"HugeHealth", "fighters.json", [](json& d) { Fighter(d, "boss")["hp"] = 50000; },
                  "fighter \"boss\"", "hp", "at most 10000"},
        BoundCase{"OffStage", "fighters.json",
                  [](json& d) {
                      // Here the first number is the bad one, while -2.6 lies well inside the 50
                      // units.
                      Fighter(d, "enemy")["position"] = {1e30, -2.6};
                  },
                  "fighter \"enemy\"", "position", "within 50 units"},
        BoundCase{"HugeBlast", "combat.json", [](json& d) { d["bombRadius"] = 1e30; }, "", "bombRadius",
                  "past any sane value"},
        BoundCase{"WideBlast", "combat.json", [](json& d) { d["bombRadius"] = 50; }, "", "bombRadius",
                  "at most 20"},
        BoundCase{"LongArrow", "combat.json", [](json& d) { d["arrow"]["length"] = 1e7; }, "", "arrow.length",
                  "past any sane value"},
        BoundCase{"EndlessReset", "bows.json", [](json& d) { d["bows"][3]["arrow"]["timeReset"] = 1e30; },
                  "bow 3 (bows[3])", "arrow.timeReset", "past any sane value"},
        BoundCase{"EndlessBurn", "bows.json", [](json& d) { d["bows"][3]["timeDie"] = 600; },
                  "bow 3 (bows[3])", "timeDie", "at most 60"},
        BoundCase{
            "HugeSun", "scenery.json", [](json& d) { d["sceneries"][0]["sun"]["radius"] = 1e30; },
            "scenery \"" +
                ReadJsonFile(SceneryCatalogue::DefaultPath())["sceneries"][0]["name"].get<std::string>() +
                "\"",
            "sun.radius", "past any sane value"}),
    [](const ::testing::TestParamInfo<BoundCase>& info) { return std::string(info.param.name); });

// The counterpart of the refusals: with an edit that does nothing, the same path must load.
// combat.json needs no line of its own because Load parses it in all three calls.
TEST(ContentBoundsShipped, TheShippedFilesAreWithinEveryBound) {
    EXPECT_NO_THROW(Load("fighters.json", [](json&) {}));
    EXPECT_NO_THROW(Load("bows.json", [](json&) {}));
    EXPECT_NO_THROW(Load("scenery.json", [](json&) {}));
}

} // namespace
