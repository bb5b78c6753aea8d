/*
 * Checks the bow catalogue from the shipped file down to the field readers that parse it. The
 * shipped data is loaded and held to the game's balance rules: families, reach of exact shots, and
 * strength by store page. The broken cases then take a fresh copy of the same JSON, spoil it and
 * load it again, expecting a ContentError that names file, entry, field and problem. Since those
 * cases rest on the shipped data, a change to the bows can also change what they must expect. The
 * last tests cover files on disk and the typed readers.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "game/content/BowCatalogue.h"
#include "game/content/JsonRead.h"

using namespace game;
using nlohmann::json;

namespace {

// Reads the file anew on each call, so a test may spoil its copy without touching the others.
json ShippedJson() { return ReadJsonFile(BowCatalogue::DefaultPath()); }

// The ids of the bows whose flag `key` is set in the shipped file.
std::vector<int> IdsWith(const json& doc, const char* key) {
    // Ids come in the order of the file, special bows included; a caller who wants store bows only
    // has to filter them.
    std::vector<int> ids;
    for (const json& b : doc["bows"])
        if (b[key].get<bool>()) ids.push_back(b["id"].get<int>());
    return ids;
}

// Looks up by the id field and not by position. The reference points into `doc` and lasts only
// until its list of bows is changed.
json& BowWithId(json& doc, int id) {
    for (json& b : doc["bows"])
        if (b["id"] == id) return b;
    // Not a ContentError, so a case that names a missing bow fails the test instead of passing for
    // a refused catalogue.
    throw std::logic_error("no such bow in the shipped file");
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// The shipped catalogue

TEST(BowCatalogueShipped, LoadsAllBowsByIdWithEveryFamilyFilled) {
    BowCatalogue c = BowCatalogue::LoadFile(BowCatalogue::DefaultPath());
    ASSERT_EQ(c.size(), kBowCount);
    for (int id = 0; id < kBowCount; ++id) {
        EXPECT_EQ(c.Get(id).id, id);
        // The template table must point at the catalogue's own bows, not at copies, so the
        // addresses are compared.
        EXPECT_EQ(c.Templates()[id], &c.Get(id));
    }
    const BowFamilies& f = c.families();
    std::vector<const std::vector<int>*> lists = {&f.bow1, &f.bow2Together, &f.bow2Discrete, &f.bow3Discrete,
                                                  &f.bow3Together};
    // A multiset keeps repeats: a bow listed in two families appears twice and no longer matches
    // the store's list, in which each id appears once.
    std::multiset<int> seen;
    for (const std::vector<int>* list : lists) {
        EXPECT_FALSE(list->empty());
        EXPECT_TRUE(std::is_sorted(list->begin(), list->end()));
        seen.insert(list->begin(), list->end());
    }
    // Every store bow in exactly one family, and nothing else.
    std::multiset<int> store;
    for (int id = 0; id < kStoreBowCount; ++id) store.insert(id);
    EXPECT_EQ(seen, store);
}

TEST(BowCatalogueShipped, FirstRunAndSpecialBowsAreInPlace) {
    BowCatalogue c = BowCatalogue::LoadFile(BowCatalogue::DefaultPath());
    for (int id : kFirstRunBows) ASSERT_NE(c.Find(id), nullptr) << id;
    // Find answers an id out of range with null, while Get throws. Both ends are tried, as
    // kBowCount is the first id past the last bow.
    EXPECT_EQ(c.Find(-1), nullptr);
    EXPECT_EQ(c.Find(kBowCount), nullptr);
    EXPECT_THROW(c.Get(kBowCount), std::out_of_range);
    // The menu characters pick the access-tier look by a "V" and the Christmas looks by these words.
    EXPECT_NE(c.Get(kAccessTierBow).idAnim.find('V'), std::string::npos);
    EXPECT_NE(c.Get(kChristmasBow1).idAnim.find("pine"), std::string::npos);
    EXPECT_NE(c.Get(kChristmasBow2).idAnim.find("reindeer"), std::string::npos);
    EXPECT_EQ(c.Get(0).idAnim, "0"); // the default weapon of the menu characters
}

// Flies the computer's exact aim through the arrow's own step rule (position first, then gravity)
// and checks that the shot is one the bow can make, lands on the target and takes about a second.
TEST(BowCatalogueShipped, ExactComputerShotsAtUsualDistancesAreWithinReach) {
    BowCatalogue c = BowCatalogue::LoadFile(BowCatalogue::DefaultPath());
    // Seconds per step of the flight; the formulas below are exact for this step only.
    const double dt = 0.02;
    for (const BowTemplate& bow : c.bows()) {
        for (double d : {15.0, 18.5, 20.0, 22.0, 25.0}) {
            for (double dy : {-4.0, 0.0, 4.0}) {
                // d is the straight distance to the target, so a target 4 higher or lower is a
                // little nearer in x: at 20 it is √(400 - 16) = 19.6.
                double dx = std::sqrt(d * d - dy * dy);
                // Two steps for each whole unit of distance: 20 takes 40 steps or 0.8 s, which
                // keeps the horizontal speed near 25 at all these distances. 18.5 is cut to 18 and
                // takes 36 steps.
                int n = 2 * static_cast<int>(d);
                double vx = dx / (n * dt);
                // Gravity acts after each move, so step k has lost k gravity steps and the whole
                // drop is g * dt² * (0 + 1 + ... + (n - 1)) = g * dt² * (n - 1) * n / 2. The
                // textbook g * t² / 2 would be off by n in place of n - 1. For a level target at
                // 20 this makes vy 0.39 * g.
                double vy = (dy + 0.5 * bow.arrow.gravity * (n - 1) * n * dt * dt) / (n * dt);
                // The release multiplies the pull by ratioPerForce, so dividing by it gives the
                // pull this shot needs, to be held against the bow's maximum.
                double force = vx / bow.ratioPerForce;
                double angle = std::atan2(vy, vx) * 180 / M_PI;
                EXPECT_LE(force, bow.maxForce) << bow.nameBow << " at " << d;
                EXPECT_LE(angle, bow.maxAngle) << bow.nameBow << " at " << d;
                // The release gives horizontal speed F·ratioPerForce and vertical F·ratioPerForce·tanθ.
                double hs = force * bow.ratioPerForce, vs = hs * std::tan(angle * M_PI / 180);
                double x = 0, y = 0;
                for (int step = 0; step < n; ++step) {
                    x += hs * dt;
                    y += vs * dt;
                    // Must stay after the two moves; taking gravity off first would drop the arrow
                    // lower than the aim allows for, and the check at the end would miss.
                    vs -= bow.arrow.gravity * dt;
                }
                EXPECT_NEAR(x, dx, 1e-6);
                EXPECT_NEAR(y, dy, 1e-6);
                // With distances from 15 to 25 this runs from 0.6 s to 1 s.
                double flight = n * dt;
                EXPECT_GE(flight, 0.5);
                EXPECT_LE(flight, 1.1);
            }
        }
    }
}

TEST(BowCatalogueShipped, LaterStorePagesHoldStrongerBows) {
    BowCatalogue c = BowCatalogue::LoadFile(BowCatalogue::DefaultPath());
    // Strength is counted per shot and not per arrow, so a weaker bow that shoots three arrows can
    // outrank a single one.
    auto volley = [](const BowTemplate& b) { return b.damage * b.ArrowsPerShot(); };
    double previousPower = 0;
    int previousRange = 0;
    // The store shows six bows to a page in order of id, so page 2 holds ids 12 to 17.
    for (int page = 0; page < kStoreBowCount / 6; ++page) {
        double power = 0;
        int range = 0;
        for (int id = page * 6; id < page * 6 + 6; ++id) {
            // Summing sixths gives the page's average. One bow may therefore be weaker than some
            // on the page before, as long as the page as a whole is stronger.
            power += volley(c.Get(id)) / 6;
            range = std::max(range, c.Get(id).range);
        }
        EXPECT_GT(power, previousPower) << "page " << page;
        // The best range of a page may equal the one before it; only the power has to rise each
        // time.
        EXPECT_GE(range, previousRange) << "page " << page;
        previousPower = power;
        previousRange = range;
    }
    // Bows held from the first run must not outclass what the store sells on its first page.
    double firstPageBest = 0;
    for (int id = 0; id < 6; ++id) firstPageBest = std::max<double>(firstPageBest, volley(c.Get(id)));
    EXPECT_LE(volley(c.Get(kChristmasBow1)), firstPageBest);
    EXPECT_LE(volley(c.Get(kChristmasBow2)), firstPageBest);
}

TEST(BowCatalogueShipped, ArrowsPerShotFollowTheStoreRule) {
    // The count and the family sorting rank the flags by different orders. Here any two-arrow flag
    // beats a three-arrow one; the sorting asks which list comes first. They agree as long as a
    // bow has only one pattern, which the loader insists on.
    BowTemplate b;
    EXPECT_EQ(b.ArrowsPerShot(), 1);
    b.isTrippleArrowTogether = true;
    EXPECT_EQ(b.ArrowsPerShot(), 3);
    b.isDoubleArrowDiscrete = true; // a two-arrow flag wins in the store's count
    EXPECT_EQ(b.ArrowsPerShot(), 2);
}

// ---------------------------------------------------------------------------------------------------
// Family sorting on any table (the rule GameController applies on its first frame)

TEST(BowCatalogueFamilies, FirstFlagInListOrderWinsAndSpecialIdsAreLeftOut) {
    // The index in the table is the bow's id. Sorting works on any table, so this one holds flag
    // pairs that a loaded catalogue would refuse.
    std::vector<BowTemplate> t(kBowCount);
    t[1].isDoubleArrowDiscrete = true;
    t[1].isTrippleArrowTogether = true; // both: only the double-discrete list
    t[2].isDoubleArrowTogether = true;
    t[2].isTrippleArrowDiscrete = true; // both: only the double-together list
    // Both triple flags are set, and the discrete list wins.
    t[3].isTrippleArrowDiscrete = true;
    t[3].isTrippleArrowTogether = true;
    t[4].isTrippleArrowTogether = true;
    t[5].isFireArrow = true; // an effect alone keeps a bow single
    // Ids 30 and 34 lie past the store's bows: their flags would put them into families if ids
    // weren't checked first.
    t[30].isTrippleArrowTogether = true;
    t[34].isDoubleArrowDiscrete = true;
    std::vector<const BowTemplate*> table;
    // The table points into `t`, which must not grow from here on or the pointers would dangle.
    for (const BowTemplate& b : t) table.push_back(&b);
    // A gap in the table is passed over, so 7 turns up in no list.
    table[7] = nullptr;

    BowFamilies f = SortBowFamilies(table);
    EXPECT_EQ(f.bow2Discrete, (std::vector<int>{1}));
    EXPECT_EQ(f.bow2Together, (std::vector<int>{2}));
    EXPECT_EQ(f.bow3Discrete, (std::vector<int>{3}));
    EXPECT_EQ(f.bow3Together, (std::vector<int>{4}));
    // What is left after the flagged ids 1 to 4 and the gap at 7. Bow 5 stays among the singles
    // because its flag is an effect and not a pattern.
    std::vector<int> singles = {0, 5, 6};
    for (int id = 8; id < kStoreBowCount; ++id) singles.push_back(id);
    EXPECT_EQ(f.bow1, singles);
}

// ---------------------------------------------------------------------------------------------------
// Broken catalogues

namespace {

// One way to spoil the shipped catalogue, and where the loader must say the fault lies.
struct BrokenCase {
    // Also used as the name of the generated test, so it has to be unique and made of letters and
    // digits.
    const char* name;
    std::function<void(json&)> breakIt;
    // Gives id and position, as in "bow 3 (bows[3])", or only the position when the id can't be
    // used. Empty for a fault of the whole list or file.
    std::string entry;   // expected entry in the error
    std::string field;   // expected field
    std::string problem; // a part of the expected problem text
};

// Found by GoogleTest through the argument's type; without it a failure would print the struct as
// raw bytes.
void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }

class BowCatalogueBroken : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BowCatalogueBroken, NamesFileEntryAndField) {
    const BrokenCase& c = GetParam();
    json doc = ShippedJson();
    // Runs outside the try block, so a mistake in the spoiling itself can't be taken for the
    // loader's refusal.
    c.breakIt(doc);
    try {
        BowCatalogue::LoadText(doc.dump(), "broken.json");
        // Reached only if nothing was thrown. An exception of any other type isn't caught below
        // and fails the test as well.
        FAIL() << "loaded without complaint";
    } catch (const ContentError& e) {
        EXPECT_EQ(e.file(), "broken.json");
        EXPECT_EQ(e.entry(), c.entry);
        EXPECT_EQ(e.field(), c.field);
        // Only a part of the text is compared, so the wording around it may change.
        EXPECT_NE(e.problem().find(c.problem), std::string::npos) << e.what();
        std::string what = e.what();
        EXPECT_NE(what.find("broken.json"), std::string::npos) << what;
        // An empty entry is found in any text, so this check asks nothing of faults that concern
        // the whole file. The field needs the guard below because its quotes would still be
        // searched for.
        EXPECT_NE(what.find(c.entry), std::string::npos) << what;
        if (!c.field.empty()) {
            EXPECT_NE(what.find("'" + c.field + "'"), std::string::npos) << what;
        }
    }
}

// Turns every three-together store bow into a single one: the family the black list uses from
// level 54 on is left empty.
void EmptyTheThreeTogetherFamily(json& doc) {
    for (int id : IdsWith(doc, "isTrippleArrowTogether")) {
        // Special bows belong to no family, so changing them wouldn't help to empty this one.
        if (id >= kStoreBowCount) continue;
        json& b = BowWithId(doc, id);
        b["isTrippleArrowTogether"] = false;
        // isAddItem has to agree with the pattern and the effects. With the pattern gone it stays
        // true only for a bow with an effect; left as it was, the loader would complain about this
        // field and never get to the empty family.
        b["isAddItem"] =
            b["isFireArrow"].get<bool>() || b["isIceArrow"].get<bool>() || b["isBombArrow"].get<bool>();
    }
}

// Positions and ids agree in the shipped file, so bows[3] is bow 3 and most cases can name either.
// They part only where a case spoils the id: bows[7] given id 6 is reported as "bow 6 (bows[7])",
// and bows[4] with id 35 by its position alone. Most cases change one field, so that the fault
// they name is the only one there. A new case needs a fault that no earlier check would report
// under another field.
INSTANTIATE_TEST_SUITE_P(
    BowCatalogue, BowCatalogueBroken,
    ::testing::Values(
        BrokenCase{"MissingField", [](json& d) { d["bows"][3].erase("damage"); }, "bow 3 (bows[3])", "damage",
                   "missing"},
        BrokenCase{"MissingId", [](json& d) { d["bows"][8].erase("id"); }, "bows[8]", "id", "missing"},
        BrokenCase{"NullField", [](json& d) { d["bows"][2]["nameBow"] = nullptr; }, "bow 2 (bows[2])",
                   "nameBow", "null"},
        BrokenCase{"StringForInteger", [](json& d) { d["bows"][5]["range"] = "far"; }, "bow 5 (bows[5])",
                   "range", "integer"},
        BrokenCase{"FractionForInteger", [](json& d) { d["bows"][5]["range"] = 3.5; }, "bow 5 (bows[5])",
                   "range", "whole number"},
        BrokenCase{"NumberForFlag", [](json& d) { d["bows"][2]["isFireArrow"] = 1; }, "bow 2 (bows[2])",
                   "isFireArrow", "true or false"},
        BrokenCase{"StringForNumber", [](json& d) { d["bows"][9]["maxForce"] = "5"; }, "bow 9 (bows[9])",
                   "maxForce", "number"},
        BrokenCase{"EmptyName", [](json& d) { d["bows"][4]["nameBow"] = ""; }, "bow 4 (bows[4])", "nameBow",
                   "empty"},
        BrokenCase{"EntryNotAnObject", [](json& d) { d["bows"][6] = 6; }, "bows[6]", "", "object"},
        BrokenCase{"DuplicateId", [](json& d) { d["bows"][7]["id"] = 6; }, "bow 6 (bows[7])", "id",
                   "bows[6]"},
        BrokenCase{"IdOutOfRange", [](json& d) { d["bows"][4]["id"] = 35; }, "bows[4]", "id",
                   "between 0 and 34"},
        BrokenCase{"NegativeDamage", [](json& d) { d["bows"][1]["damage"] = -1; }, "bow 1 (bows[1])",
                   "damage", "greater than 0"},
        BrokenCase{"DamagePastTheStoreBar", [](json& d) { d["bows"][1]["damage"] = 9.5; }, "bow 1 (bows[1])",
                   "damage", "level 6"},
        BrokenCase{"ZeroRange", [](json& d) { d["bows"][0]["range"] = 0; }, "bow 0 (bows[0])", "range",
                   "between 1"},
        BrokenCase{"ForceTooWeakForExactShots", [](json& d) { d["bows"][10]["maxForce"] = 3.0; },
                   "bow 10 (bows[10])", "maxForce", "exact shot"},
        BrokenCase{"AngleTooNarrowForExactShots", [](json& d) { d["bows"][11]["maxAngle"] = 20; },
                   "bow 11 (bows[11])", "maxAngle", "exact shot"},
        BrokenCase{"TooFastToRead", [](json& d) { d["bows"][12]["ratioPerForce"] = 12; }, "bow 12 (bows[12])",
                   "maxForce", "units/s"},
        BrokenCase{"NestedFieldMissing", [](json& d) { d["bows"][14]["arrow"].erase("gravity"); },
                   "bow 14 (bows[14])", "arrow.gravity", "missing"},
        BrokenCase{"NestedNotAnObject", [](json& d) { d["bows"][14]["arrow"] = 25; }, "bow 14 (bows[14])",
                   "arrow", "object"},
        BrokenCase{"BadColour", [](json& d) { d["bows"][15]["look"]["bowColor"] = "brown"; },
                   "bow 15 (bows[15])", "look.bowColor", "#RRGGBB"},
        BrokenCase{"UnknownField", [](json& d) { d["bows"][16]["damge"] = 3; }, "bow 16 (bows[16])", "damge",
                   "not a known field"},
        BrokenCase{"TwoPatterns",
                   [](json& d) {
                       // Adds a second pattern to the first three-discrete bow of the file. The
                       // expected entry says bow 13, so it has to be changed if a bow with a lower
                       // position gets that flag.
                       BowWithId(d, IdsWith(d, "isTrippleArrowDiscrete")[0])["isDoubleArrowTogether"] = true;
                   },
                   "bow 13 (bows[13])", "isDoubleArrowTogether", "one pattern"},
        BrokenCase{"TwoEffects", [](json& d) { BowWithId(d, 3)["isBombArrow"] = true; }, "bow 3 (bows[3])",
                   "isBombArrow", "one effect"},
        BrokenCase{"EffectWithoutAddItem", [](json& d) { BowWithId(d, 3)["isAddItem"] = false; },
                   "bow 3 (bows[3])", "isAddItem", "isFireArrow"},
        BrokenCase{"AddItemOnPlainBow", [](json& d) { BowWithId(d, 0)["isAddItem"] = true; },
                   "bow 0 (bows[0])", "isAddItem", "plain"},
        BrokenCase{"TogetherWithoutSpread", [](json& d) { BowWithId(d, 16)["diffAngleToTrippleArrow"] = 0; },
                   "bow 16 (bows[16])", "diffAngleToTrippleArrow", "together"},
        BrokenCase{"IceWithoutFreeze", [](json& d) { BowWithId(d, 5)["timeFreeze"] = 0; }, "bow 5 (bows[5])",
                   "timeFreeze", "ice"},
        BrokenCase{"FreezeTooLong", [](json& d) { BowWithId(d, 5)["timeFreeze"] = 8; }, "bow 5 (bows[5])",
                   "timeFreeze", "between 0 and 5"},
        BrokenCase{"VipLookOnAStoreBow", [](json& d) { BowWithId(d, 0)["idAnim"] = "V0"; }, "bow 0 (bows[0])",
                   "idAnim", "access-tier"},
        BrokenCase{"DuplicateName", [](json& d) { BowWithId(d, 20)["nameBow"] = BowWithId(d, 2)["nameBow"]; },
                   "bow 20 (bows[20])", "nameBow", "bow 2"},
        BrokenCase{"BowMissingFromList", [](json& d) { d["bows"].erase(34); }, "", "bows", "35"},
        BrokenCase{"EmptyFamily", EmptyTheThreeTogetherFamily, "", "bows", "bow3Together"},
        BrokenCase{"ListNotAnArray", [](json& d) { d["bows"] = json::object(); }, "", "bows", "array"},
        BrokenCase{"TopNotAnObject", [](json& d) { d = json::array(); }, "", "", "object"}),
    [](const ::testing::TestParamInfo<BrokenCase>& info) { return std::string(info.param.name); });

} // namespace

TEST(BowCatalogueFiles, MalformedJsonNamesTheFileAndThePlace) {
    try {
        BowCatalogue::LoadText("{ \"bows\": [ { \"id\": 0, } ] }", "broken.json");
        FAIL() << "loaded without complaint";
    } catch (const ContentError& e) {
        EXPECT_EQ(e.file(), "broken.json");
        EXPECT_NE(e.problem().find("malformed JSON"), std::string::npos) << e.what();
        EXPECT_NE(e.problem().find("line 1"), std::string::npos) << e.what();
    }
}

TEST(BowCatalogueFiles, AKeyWrittenTwiceInOneObjectIsRefused) {
    // Otherwise the last value would win unseen: two authors editing the same entry.
    try {
        // The x in "b" is there to show that keys are compared within their own object; only the
        // pair inside "a" is a repeat.
        ParseJsonText("{ \"a\": { \"x\": 1, \"y\": 2, \"x\": 3 }, \"b\": { \"x\": 1 } }", "twice.json");
        FAIL() << "loaded without complaint";
    } catch (const ContentError& e) {
        EXPECT_EQ(e.file(), "twice.json");
        EXPECT_NE(e.problem().find("\"x\" appears twice"), std::string::npos) << e.what();
    }
    // The same key in two different objects is fine.
    EXPECT_NO_THROW(
        ParseJsonText("{ \"a\": { \"x\": 1 }, \"b\": [ { \"x\": 1 }, { \"x\": 2 } ] }", "ok.json"));
}

namespace {

// Gives each test an empty directory of its own for files that have to exist on disk.
class BowCatalogueFilesOnDisk : public ::testing::Test {
  protected:
    void SetUp() override {
        // Process id and test name together keep tests apart when several run at once, in one
        // process or in many.
        dir_ = std::filesystem::temp_directory_path() /
               ("quiver-bows-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    // Removes whatever the test left there, odd files included, and also runs after a failed
    // check.
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::filesystem::path dir_;
};

} // namespace

TEST_F(BowCatalogueFilesOnDisk, MissingFileIsNamed) {
    // The directory exists but the file was never made, so the failure comes from opening the file
    // itself.
    std::string path = (dir_ / "nowhere.json").string();
    try {
        BowCatalogue::LoadFile(path);
        FAIL() << "loaded without complaint";
    } catch (const ContentError& e) {
        EXPECT_EQ(e.file(), path);
        EXPECT_NE(std::string(e.what()).find(path), std::string::npos);
        EXPECT_NE(e.problem().find("cannot open"), std::string::npos);
    }
}

// A content file that is not a plain file stops start-up at once, naming it; a FIFO would otherwise
// block the read for good.
TEST_F(BowCatalogueFilesOnDisk, OddFilesAreRefusedWithoutWaiting) {
    const struct {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing.
        void (*make)(const std::filesystem::path&);
        const char* says;
    } cases[] = {
        {"fifo.json", [](const std::filesystem::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
         "not a regular file"},
        {"dir.json", [](const std::filesystem::path& p) { std::filesystem::create_directory(p); },
         "not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path path = dir_ / c.name;
        // An ASSERT inside the lambda leaves only the lambda; the load below would then run
        // without the odd file and fail on the problem text.
        c.make(path);
        try {
            // Opening a FIFO to read waits for a writer, and there is none, so the loader has to
            // look at the kind of file before it opens it. If it didn't, this call would hang.
            BowCatalogue::LoadFile(path.string());
            // Notes the failure and goes on, where FAIL would leave the test before the next kind
            // of file is tried.
            ADD_FAILURE() << "loaded without complaint";
        } catch (const ContentError& e) {
            EXPECT_EQ(e.file(), path.string());
            EXPECT_NE(e.problem().find(c.says), std::string::npos) << e.problem();
        }
    }
}

TEST_F(BowCatalogueFilesOnDisk, FaultInAFileNamesItsPath) {
    json doc = ShippedJson();
    // An unknown field is refused, not ignored, which is how a setting put at the wrong level gets
    // noticed.
    doc["bows"][21]["timeReset"] = 3; // belongs inside "arrow"
    std::string path = (dir_ / "bows.json").string();
    // The stream is a temporary, so the file is written out and closed at the end of this
    // statement, before LoadFile reads it.
    std::ofstream(path) << doc.dump(2);
    try {
        BowCatalogue::LoadFile(path);
        FAIL() << "loaded without complaint";
    } catch (const ContentError& e) {
        EXPECT_EQ(e.file(), path);
        EXPECT_EQ(e.entry(), "bow 21 (bows[21])");
        EXPECT_EQ(e.field(), "timeReset");
    }
}

TEST_F(BowCatalogueFilesOnDisk, ACopyOfTheShippedFileLoadsFromAnyPath) {
    std::string path = (dir_ / "bows.json").string();
    // Copying bytes instead of dumping parsed JSON tests the file exactly as it ships. Its
    // contents must not depend on where it lies.
    std::filesystem::copy_file(BowCatalogue::DefaultPath(), path);
    BowCatalogue c = BowCatalogue::LoadFile(path);
    EXPECT_EQ(c.size(), kBowCount);
}

// ---------------------------------------------------------------------------------------------------
// The field readers other catalogues build on

TEST(BowCatalogueJsonRead, OptionalFieldsFallBackOnlyWhenAbsent) {
    // A field set to null counts as absent and takes the fallback. One of the wrong type, like the
    // text "4" for a number, is still an error and must not slip through as the fallback.
    json o = {{"n", 4}, {"x", 1.5}, {"flag", true}, {"s", "txt"}, {"none", nullptr}, {"bad", "4"}};
    JsonFields f(o, "f.json", "entry");
    EXPECT_EQ(f.IntOr("n", 9), 4);
    EXPECT_EQ(f.IntOr("absent", 9), 9);
    EXPECT_EQ(f.IntOr("none", 9), 9);
    EXPECT_FLOAT_EQ(f.FloatOr("x", 0), 1.5f);
    EXPECT_FLOAT_EQ(f.FloatOr("n", 0), 4.0f); // an integer is a fine number
    EXPECT_TRUE(f.BoolOr("flag", false));
    EXPECT_EQ(f.StringOr("s", "d"), "txt");
    EXPECT_EQ(f.StringOr("absent", "d"), "d");
    try {
        f.IntOr("bad", 0);
        // The failure stops the test here, so the two range and type checks at the end run only if
        // the text was refused.
        FAIL();
    } catch (const ContentError& e) {
        EXPECT_EQ(e.field(), "bad");
        EXPECT_EQ(e.entry(), "entry");
    }
    EXPECT_THROW(f.Int("n", 5, 10), ContentError);
    EXPECT_THROW(f.Int("x"), ContentError);
}

TEST(BowCatalogueJsonRead, ColoursWithAndWithoutAlpha) {
    json o = {{"a", "#FF8000"}, {"b", "#00000080"}, {"c", "#GG0000"}, {"d", "FF8000"}};
    // The last argument is the path of the nested object. It is put before the key in errors, so a
    // bad "c" is reported as "look.c".
    JsonFields f(o, "f.json", "entry", "look");
    engine::Color a = f.Color("a");
    EXPECT_FLOAT_EQ(a.r, 1.0f);
    // 80 in hex is 128 of 255, so this channel is 0.502 and not exactly a half.
    EXPECT_NEAR(a.g, 128 / 255.0f, 1e-6);
    EXPECT_FLOAT_EQ(a.b, 0.0f);
    // Six digits leave the alpha out, and it becomes 1, fully opaque.
    EXPECT_FLOAT_EQ(a.a, 1.0f);
    EXPECT_NEAR(f.Color("b").a, 128 / 255.0f, 1e-6);
    // One has digits that aren't hex, the other lacks the leading #.
    for (const char* bad : {"c", "d"}) {
        try {
            f.Color(bad);
            FAIL() << bad;
        } catch (const ContentError& e) {
            EXPECT_EQ(e.field(), std::string("look.") + bad);
        }
    }
}

TEST(BowCatalogueJsonRead, HugeIntegersAndNumbersAreRefused) {
    // 99999999999 is valid JSON but beyond a 32-bit int, whose largest value is 2147483647, and
    // 1e300 is beyond a float, which ends near 3.4e38. Without the check a cast would turn them
    // into some other number or infinity.
    json o = json::parse(R"({"big": 99999999999, "huge": 1e300, "neg": -99999999999})");
    JsonFields f(o, "f.json", "entry");
    EXPECT_THROW(f.Int("big"), ContentError);
    EXPECT_THROW(f.Int("neg"), ContentError);
    EXPECT_THROW(f.Float("huge"), ContentError);
}
