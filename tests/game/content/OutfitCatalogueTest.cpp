/*
 * Checks the outfit catalogue from two sides: the shipped file must load with the counts, unique
 * names and mission rules expected of it, and damaged copies must be refused. Each damaged case
 * starts from a fresh parse of the shipped file, has one thing changed in memory, and goes back
 * through the loader as text. The error must name the file and contain the words listed with the
 * case. The damaged cases are parameters of one suite, so each runs and fails as a test of its
 * own. They reach outfits and pieces by index, so reordering the shipped file can change what a
 * case tests.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "game/content/JsonRead.h"
#include "game/content/OutfitCatalogue.h"

using namespace game;
using nlohmann::json;

namespace {

json Shipped() { return ReadJsonFile(OutfitCatalogue::DefaultPath()); }

TEST(OutfitCatalogueShipped, TwentyNamedOutfitsEachWithPiecesAndAMissionRule) {
    OutfitCatalogue c = OutfitCatalogue::LoadFile(OutfitCatalogue::DefaultPath());
    // Asserted first because the checks below ask for outfits by fixed index, up to 19.
    ASSERT_EQ(c.size(), 20);
    std::set<std::string> anims;
    int helmets = 0;
    for (int i = 0; i < c.size(); ++i) {
        const OutfitTemplate& o = c.Get(i);
        // An outfit's id is its place in the list, so Get(i) and the id can stand for each other.
        EXPECT_EQ(o.id, i);
        EXPECT_FALSE(o.nameOutfit.empty());
        // insert() gives false in `second` when the name is already in the set, so a repeated
        // idAnim fails at its second use.
        EXPECT_TRUE(anims.insert(o.idAnim).second) << o.idAnim;
        EXPECT_GE(o.pieces.size(), 3u) << o.nameOutfit;
        // The comparison adds 0 or 1. A negative countBlockArrow marks a piece without a helmet,
        // while 0 still counts as one.
        for (const OutfitPieceTemplate& p : o.pieces) helmets += p.countBlockArrow >= 0;
    }
    EXPECT_GE(helmets, 4) << "some outfits must carry a helmet";
    // The access-tier and Christmas outfits are not earned by missions.
    EXPECT_EQ(c.Get(18).mission, MissionToAchiveOutFit::None);
    EXPECT_EQ(c.Get(19).mission, MissionToAchiveOutFit::None);
    // Three pages of six ordinary outfits, each sold by the random unlock or earned by missions.
    ASSERT_EQ(c.pagePrices().size(), 3u);
    // Page p covers outfits 6p to 6p + 5, so page 2 is 12 to 17, and outfits 18 and 19 belong to
    // no page. A price of 0 means the page is not sold, so its outfits need a mission to be won at
    // all.
    for (size_t p = 0; p < 3; ++p)
        for (int i = static_cast<int>(p) * 6; i < static_cast<int>(p) * 6 + 6; ++i)
            if (c.pagePrices()[p] == 0) {
                EXPECT_NE(c.Get(i).mission, MissionToAchiveOutFit::None) << i;
            }
}

// `name` becomes part of the test's name, so it must be unique and made of letters and digits
// without spaces.
struct Broken {
    const char* name;
    std::function<void(json&)> damage;
    const char* message; // must appear in the error
};

class OutfitCatalogueBroken : public ::testing::TestWithParam<Broken> {};

TEST_P(OutfitCatalogueBroken, NamesTheOutfitAndTheField) {
    // Parsed anew for each parameter, so no case sees another's damage.
    json doc = Shipped();
    GetParam().damage(doc);
    try {
        OutfitCatalogue::LoadText(doc.dump(), "broken.json");
        // FAIL may end the test here, since each case is a separate test and no other is lost.
        FAIL() << "accepted";
    } catch (const ContentError& e) {
        std::string m = e.what();
        EXPECT_NE(m.find("broken.json"), std::string::npos) << m;
        EXPECT_NE(m.find(GetParam().message), std::string::npos) << m;
    }
}

// The lambda at the end names each test after its case instead of by number, so a failure shows
// which fault got through.
INSTANTIATE_TEST_SUITE_P(
    Cases, OutfitCatalogueBroken,
    ::testing::Values(
        Broken{"missing", [](json& d) { d["outfits"].erase(d["outfits"].begin()); }, "exactly 20"},
        Broken{"id", [](json& d) { d["outfits"][3]["id"] = 4; }, "outfit 3"},
        Broken{"part", [](json& d) { d["outfits"][0]["pieces"][0]["part"] = "Tail"; }, "pieces.0.part"},
        Broken{"helmetOnTorso",
               [](json& d) {
                   // Relies on piece 1 of outfit 0 not being on the head; on a head piece this
                   // helmet would be allowed and the case would fail.
                   d["outfits"][0]["pieces"][1]["helmet"] = {{"countBlockArrow", 1}, {"radius", 0.5}};
               },
               "only a piece on the head"},
        Broken{"concave",
               [](json& d) {
                   // The third point, (0.2, 0.2), pulls the outline inwards. The turn there goes
                   // the other way from the turn at (1, 0), which is what makes the polygon
                   // concave.
                   d["outfits"][1]["pieces"][0]["shapes"][0] = {
                       {"kind", "polygon"},
                       {"points", {{0, 0}, {1, 0}, {0.2, 0.2}, {0, 1}}},
                       {"color", "#ffffff"}};
               },
               "convex"},
        Broken{"farAway",
               [](json& d) {
                   // 1e30 is a valid number and still fits a float, so reading it succeeds and
                   // only a limit on the position can refuse it.
                   d["outfits"][2]["pieces"][0]["at"] = {0, 1e30};
               },
               "pieces.0.at"},
        Broken{"hugeHealth", [](json& d) { d["outfits"][5]["hpAdded"] = 1000000; }, "hpAdded"},
        Broken{"mission", [](json& d) { d["outfits"][0]["mission"]["kind"] = "WinLottery"; }, "mission.kind"},
        Broken{"target", [](json& d) { d["outfits"][0]["mission"]["target"] = 0; }, "mission.target"},
        Broken{"shapeKind", [](json& d) { d["outfits"][4]["pieces"][0]["shapes"][0]["kind"] = "star"; },
               "not a shape"},
        Broken{"sameName", [](json& d) { d["outfits"][7]["nameOutfit"] = d["outfits"][6]["nameOutfit"]; },
               "used twice"},
        Broken{"pagePricesMissing", [](json& d) { d.erase("pagePrices"); }, "pagePrices"},
        Broken{"pagePricesShort", [](json& d) { d["pagePrices"] = {0, 500}; }, "each of the 3 pages"},
        Broken{"pagePriceNegative", [](json& d) { d["pagePrices"][1] = -5; }, "page 1 must be"},
        Broken{"pagePriceFraction", [](json& d) { d["pagePrices"][1] = 2.5; }, "page 1 must be"},
        // A free page whose outfit has no mission could never be won.
        Broken{"freePageWithoutMission", [](json& d) { d["outfits"][13]["mission"] = {{"kind", "None"}, {"target", 0}}; },
               "outfit 13 needs a mission"}),
    [](const ::testing::TestParamInfo<Broken>& i) { return std::string(i.param.name); });

} // namespace
