// Bow pieces and levels: what a save holds going in, what an upgrade spends, and what a killed
// process leaves in the real file.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/Prefs.h"
#include "game/content/GameContent.h"
#include "game/match/MatchFixture.h"
#include "game/progression/SavedLists.h"
#include "game/progression/UpgradeManager.h"
#include "game/state/GamePlayVariable.h"

using namespace game;
using GPV = GamePlayVariable;
using engine::PlayerPrefs;
using namespace savedlists;

namespace {

// The catalogue size handed to Rebuild, so valid ids run from 0 to 34; -1 and 35 in the piece
// counts lie just outside.
constexpr int kBows = 35;

// Each test writes its lists through PlayerPrefs and then calls Rebuild, which is what loads them
// into the manager; constructing it happens before SetUp has installed any store.
class UpgradeManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        store.OpenInMemory();
        PlayerPrefs::Install(&store);
    }
    // Runs before the fixture's members are destroyed, so PlayerPrefs is not left pointing at a
    // dead store.
    void TearDown() override { PlayerPrefs::Install(nullptr); }
    engine::Prefs store;
    UpgradeManager upgrades;
};

TEST_F(UpgradeManagerTest, SavedLevelsAreBroughtToTheCatalogueWithoutLosingAny) {
    // Has 37 entries, two more than the catalogue, with level 4 at index 36 and level 2 at index
    // 3. Only the first 35 are played, but the file must come back unchanged, extras included.
    List longer = With(Zeros(kBows + 2), kBows + 1, 4);
    longer[3] = 2;
    struct Case {
        const char* name;
        std::optional<List> saved;
        List played; // the catalogue's levels
        List file;   // "BowLevel" afterwards
    } const cases[] = {
        {"missing", std::nullopt, Zeros(kBows), Zeros(kBows)},
        {"empty", List{}, Zeros(kBows), Zeros(kBows)},
        {"shorter", List{2, 6, 0, 1}, With(With(With(Zeros(kBows), 0, 2), 1, 6), 3, 1),
         With(With(With(Zeros(kBows), 0, 2), 1, 6), 3, 1)},
        {"as long", With(Zeros(kBows), 34, 5), With(Zeros(kBows), 34, 5), With(Zeros(kBows), 34, 5)},
        {"longer", longer, With(Zeros(kBows), 3, 2), longer},
        {"a level past the last", List{9}, With(Zeros(kBows), 0, 6), With(Zeros(kBows), 0, 6)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The store lives through the whole loop, so the key is removed to keep one case's list
        // from reaching the next; a case without a list then really starts with no key.
        PlayerPrefs::DeleteKey(GPV::bowLevel);
        if (c.saved) PlayerPrefs::SetIntList(GPV::bowLevel, *c.saved);
        upgrades.Rebuild(kBows);
        List played;
        for (int id = 0; id < kBows; ++id) played.push_back(upgrades.Level(id));
        EXPECT_EQ(c.played, played);
        // Rebuild also writes its corrections back: a missing or short list is padded with zeros
        // to 35 entries, and a level of 9 is saved as 6.
        EXPECT_EQ(c.file, PlayerPrefs::GetIntList(GPV::bowLevel));
    }
}

TEST_F(UpgradeManagerTest, PiecesAreCountedFromTheSavedEntries) {
    // A bow's pieces are the number of times its id occurs in the saved list, wherever the entries
    // stand: {5, 0, 5, 32, 5, 33, 5} gives bow 5 four pieces. Ids such as -1, 35 and 1000 are
    // passed over without disturbing the other counts.
    struct Case {
        const char* name;
        List unlocked;
        List ids, pieces;
    } const cases[] = {
        {"first run", {0, 32, 33}, {0, 1, 32, 33, 34}, {1, 0, 1, 1, 0}},
        {"repeats in any order", {5, 0, 5, 32, 5, 33, 5}, {0, 5, 6}, {1, 4, 0}},
        {"ids the catalogue lacks", {0, -1, 35, 7, 1000, 7}, {0, 7, 34}, {1, 2, 0}},
        {"nothing saved", {}, {0, 32}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerPrefs::SetIntList(GPV::bowUnlocked, c.unlocked);
        upgrades.Rebuild(kBows);
        List pieces;
        for (int id : c.ids) pieces.push_back(upgrades.Pieces(id));
        EXPECT_EQ(c.pieces, pieces);
    }
}

TEST_F(UpgradeManagerTest, AnUpgradeSpendsItsLevelsPiecesOrIsRefused) {
    constexpr int kBow = 5;
    // Leaving level L costs 3 * (L + 1) pieces, and one piece must remain because it is the bow
    // itself in the unlocked list. Level 0 therefore needs 3 + 1 = 4, level 1 needs 6 + 1 = 7 and
    // level 5 needs 18 + 1 = 19. Level 6 is the last, so even 100 pieces are refused there.
    struct Case {
        const char* name;
        int pieces, level;
        bool upgraded;
        int piecesAfter, levelAfter;
    } const cases[] = {
        {"one piece at level 0", 1, 0, false, 1, 0},
        {"one spare short at level 0", 3, 0, false, 3, 0},
        {"exactly enough at level 0", 4, 0, true, 1, 1},
        {"more than enough at level 0", 9, 0, true, 6, 1},
        {"one short at level 1", 6, 1, false, 6, 1},
        {"exactly enough at level 1", 7, 1, true, 1, 2},
        {"exactly enough at level 5", 19, 5, true, 1, 6},
        {"plenty at level 6", 100, 6, false, 100, 6},
        {"no piece", 0, 0, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Other bows' pieces and an id outside the catalogue stay where they are.
        List saved = Repeat(kBow, c.pieces, {0, 99, 32});
        // With another bow's id at the front, comparing whole lists checks the order of the
        // remaining entries as well as their number.
        saved.insert(saved.begin(), 7);
        PlayerPrefs::SetIntList(GPV::bowUnlocked, saved);
        PlayerPrefs::SetIntList(GPV::bowLevel, With(Zeros(kBows), kBow, c.level));
        upgrades.Rebuild(kBows);
        // Asked before upgrading, since the upgrade changes the answer: 4 pieces at level 0 become
        // 1 piece at level 1, which is too few for the next step.
        EXPECT_EQ(c.upgraded, upgrades.CanUpgradeBow(kBow));
        EXPECT_EQ(c.upgraded, upgrades.UpgradeBow(kBow));
        EXPECT_EQ(c.piecesAfter, upgrades.Pieces(kBow));
        EXPECT_EQ(c.levelAfter, upgrades.Level(kBow));
        List expected = Repeat(kBow, c.piecesAfter, {0, 99, 32});
        expected.insert(expected.begin(), 7);
        EXPECT_EQ(expected, PlayerPrefs::GetIntList(GPV::bowUnlocked));
        EXPECT_EQ(c.levelAfter, PlayerPrefs::GetIntList(GPV::bowLevel)[kBow]);
        // The pieces in memory and those of a fresh start agree.
        upgrades.Rebuild(kBows);
        EXPECT_EQ(c.piecesAfter, upgrades.Pieces(kBow));
    }
}

TEST_F(UpgradeManagerTest, AllSixLevelsCostSixtyThreeSparePieces) {
    // The steps cost 3 + 6 + 9 + 12 + 15 + 18 = 63, and the 64th piece is the one that has to
    // stay.
    PlayerPrefs::SetIntList(GPV::bowUnlocked, Repeat(2, 64));
    upgrades.Rebuild(kBows);
    List spent;
    // The count is taken before each upgrade and renewed only after the body has run, so every
    // entry is the price of one step. The refused seventh call ends the loop and adds nothing.
    for (int before = upgrades.Pieces(2); upgrades.UpgradeBow(2); before = upgrades.Pieces(2))
        spent.push_back(before - upgrades.Pieces(2));
    EXPECT_EQ(List({3, 6, 9, 12, 15, 18}), spent);
    EXPECT_EQ(6, upgrades.Level(2));
    EXPECT_EQ(List({2}), PlayerPrefs::GetIntList(GPV::bowUnlocked));
}

TEST_F(UpgradeManagerTest, APieceSavedSinceStartUpIsCountedBeforeSpending) {
    // A piece granted elsewhere lands in the saved list only; the upgrade spends what the file
    // holds, never pieces that are not there.
    PlayerPrefs::SetIntList(GPV::bowUnlocked, Repeat(4, 4));
    upgrades.Rebuild(kBows);
    // Memory still counts 4 pieces, enough for level 1, while the saved list now has 2. UpgradeBow
    // must recount from the list, refuse, and leave the count in memory at 2.
    PlayerPrefs::SetIntList(GPV::bowUnlocked, Repeat(4, 2));
    EXPECT_FALSE(upgrades.UpgradeBow(4));
    EXPECT_EQ(2, upgrades.Pieces(4));
    EXPECT_EQ(List({4, 4}), PlayerPrefs::GetIntList(GPV::bowUnlocked));
    EXPECT_EQ(0, upgrades.Level(4));
}

TEST(UpgradedDamage, RisesByThreeTenthsOfTheBasePerLevel) {
    // Damage is base * (1 + 0.3 * level), always figured from the base and not compounded: 10 at
    // level 6 gives 10 + 18 = 28, and a base of 0 stays 0.
    struct Case {
        float base;
        int level;
        float damage;
    } const cases[] = {{10, 0, 10}, {10, 1, 13}, {10, 6, 28}, {13, 1, 16.9f}, {0, 6, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.base) + " at " + std::to_string(c.level));
        EXPECT_FLOAT_EQ(c.damage, UpgradeManager::UpgradedDamage(c.base, c.level));
    }
    // The gain one level adds, as the upgrade panel shows it.
    EXPECT_FLOAT_EQ(3, UpgradeManager::UpgradedDamage(10, 1) - UpgradeManager::UpgradedDamage(10, 0));
}

constexpr int kOutfits = 20;

// "OutfitLevel" as the save holds it, and the outfit upgrade.
TEST_F(UpgradeManagerTest, SavedOutfitLevelsAreBroughtToTheCatalogueWithoutLosingAny) {
    // Has 23 entries for 20 outfits, with level 5 at the extra index 22 and level 3 at index 4.
    // The extra must survive in the file although it is never played.
    List longer = With(Zeros(kOutfits + 3), kOutfits + 2, 5);
    longer[4] = 3;
    // Levels are held to 0 through 6 in memory and in the file alike, so {9, -2} becomes 6 and 0
    // followed by zeros.
    struct Case {
        const char* name;
        std::optional<List> saved;
        List played; // the catalogue's levels
        List file;   // "OutfitLevel" afterwards
    } const cases[] = {
        {"missing", std::nullopt, Zeros(kOutfits), Zeros(kOutfits)},
        {"empty", List{}, Zeros(kOutfits), Zeros(kOutfits)},
        {"shorter", List{2, 6, 0, 1}, With(With(With(Zeros(kOutfits), 0, 2), 1, 6), 3, 1),
         With(With(With(Zeros(kOutfits), 0, 2), 1, 6), 3, 1)},
        {"as long", With(Zeros(kOutfits), 19, 4), With(Zeros(kOutfits), 19, 4), With(Zeros(kOutfits), 19, 4)},
        {"longer: extras kept, not played", longer, With(Zeros(kOutfits), 4, 3), longer},
        {"past the last level, or below 0", List{9, -2}, With(Zeros(kOutfits), 0, 6), With(Zeros(kOutfits), 0, 6)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerPrefs::DeleteKey(GPV::outfitLevel);
        if (c.saved) PlayerPrefs::SetIntList(GPV::outfitLevel, *c.saved);
        upgrades.RebuildOutfits(kOutfits);
        List played;
        for (int i = 0; i < kOutfits; ++i) played.push_back(upgrades.OutfitLevelOf(i));
        EXPECT_EQ(c.played, played);
        EXPECT_EQ(c.file, PlayerPrefs::GetIntList(GPV::outfitLevel));
    }
}

TEST_F(UpgradeManagerTest, AnOutfitUpgradeRaisesOneLevelUpToSixAndKeepsTheExtras) {
    // Entry 20 is one past the catalogue and holds level 2; each save made by an upgrade has to
    // carry it along. No pieces are saved here, yet six upgrades succeed, so UpgradeOutfit itself
    // asks for none.
    PlayerPrefs::SetIntList(GPV::outfitLevel, With(Zeros(kOutfits + 1), kOutfits, 2));
    upgrades.RebuildOutfits(kOutfits);
    int raised = 0;
    while (upgrades.UpgradeOutfit(7)) ++raised;
    EXPECT_EQ(6, raised);
    EXPECT_EQ(6, upgrades.OutfitLevelOf(7));
    EXPECT_EQ(With(With(Zeros(kOutfits + 1), kOutfits, 2), 7, 6), PlayerPrefs::GetIntList(GPV::outfitLevel));
    EXPECT_FALSE(upgrades.UpgradeOutfit(-1));
    // The saved list does have an entry at this index, so the bound must come from the count given
    // to RebuildOutfits and not from the list's length.
    EXPECT_FALSE(upgrades.UpgradeOutfit(kOutfits)) << "the saved extra is not an outfit";
}

// A process killed at each moment around an upgrade, on the real SQLite file: the file holds the
// bow before the upgrade or after it, never the level without the spent pieces or the reverse.
TEST(UpgradeCrash, AKilledProcessLeavesBothSavesOrNeither) {
    namespace fs = std::filesystem;
    enum Moment { BeforeUpgrade, AfterUpgradeBeforeCommit, AfterCommit };
    struct Case {
        const char* name;
        Moment moment;
        bool upgraded;
    } const cases[] = {{"before the upgrade", BeforeUpgrade, false},
                       {"after the upgrade, in the frame", AfterUpgradeBeforeCommit, false},
                       {"after the frame's commit", AfterCommit, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // mkdtemp writes the final name into this array, so it must be writable and start fresh
        // for each case.
        char tmpl[] = "/tmp/quiver-upgrade-XXXXXX";
        fs::path dir = mkdtemp(tmpl);
        {
            // The block ends this store before the fork, because an SQLite connection must not be
            // carried into a child process.
            engine::Prefs store;
            ASSERT_TRUE(store.Open(dir));
            // Four pieces of bow 9 are exactly enough for level 1, leaving 4 - 3 = 1.
            store.SetIntList(GPV::bowUnlocked, {0, 32, 33, 9, 9, 9, 9});
            store.Commit();
        }
        pid_t pid = ::fork();
        // A test assertion failing in the child would not reach the parent's results, so the child
        // reports trouble by exit code. Using _exit also keeps it from running the test program's
        // own exit handlers.
        if (pid == 0) {
            engine::Prefs store;
            if (!store.Open(dir)) ::_exit(3);
            PlayerPrefs::Install(&store);
            UpgradeManager upgrades;
            upgrades.Rebuild(kBows);
            store.Commit(); // the start-up's padded levels
            // The first case stops short of the upgrade. In the other two a refused upgrade exits
            // with 4, so it can't pass for an upgrade that was lost in the kill.
            if (c.moment != BeforeUpgrade && !upgrades.UpgradeBow(9)) ::_exit(4);
            if (c.moment == AfterCommit) store.Commit();
            ::raise(SIGKILL);
            ::_exit(5);
        }
        int status = 0;
        // Waiting for the child's end ensures that the file is read only after the kill.
        ASSERT_EQ(pid, ::waitpid(pid, &status, 0));
        // Only death by SIGKILL counts; a child that gave up early would otherwise look like the
        // case with no upgrade. The raw status is printed, so exit code 3 shows as 768.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child exited " << status;

        engine::Prefs after;
        after.OpenReadOnly(dir);
        List unlocked = after.GetIntList(GPV::bowUnlocked);
        List levels = after.GetIntList(GPV::bowLevel);
        // The child committed its padded levels before any upgrade, so all three cases must find
        // 35 entries. Stopping here otherwise also protects the levels[9] access below.
        ASSERT_EQ(static_cast<size_t>(kBows), levels.size());
        int pieces = static_cast<int>(std::count(unlocked.begin(), unlocked.end(), 9));
        // Pieces and level are checked against the same flag: either 4 pieces with level 0, or 1
        // piece with level 1.
        EXPECT_EQ(c.upgraded ? 1 : 4, pieces);
        EXPECT_EQ(c.upgraded ? 1 : 0, levels[9]);
        EXPECT_EQ(3, static_cast<int>(unlocked.size()) - pieces); // the other bows' pieces
        // With an error code passed in, a failed cleanup doesn't throw and so can't fail the test.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
}

// The scene assembly makes the one UpgradeManager of the game scene, with the saved pieces and
// levels rebuilt before the interface starts up.
class UpgradeManagerInGame : public matchtest::MatchTest {};

TEST_F(UpgradeManagerInGame, IsBuiltWithTheSavedPiecesAndLevels) {
    // Both lists are saved before Boot, since the scene's manager is filled from them while it is
    // being built.
    PlayerPrefs::SetIntList(GPV::bowUnlocked, {0, 32, 33, 12, 12, 12, 12});
    PlayerPrefs::SetIntList(GPV::bowLevel, {0, 3});
    Boot();
    ASSERT_TRUE(UpgradeManager::instance);
    UpgradeManager& u = *UpgradeManager::instance;
    // Here the count comes from the real catalogue, not from kBows, so the test doesn't depend on
    // that constant.
    EXPECT_EQ(GameContent::Get().bows.size(), u.bowCount());
    EXPECT_EQ(4, u.Pieces(12));
    EXPECT_EQ(3, u.Level(1));
    EXPECT_TRUE(u.CanUpgradeBow(12));
    // Only two levels were saved; a list as long as the catalogue shows that the padding took
    // place during the boot.
    EXPECT_EQ(static_cast<size_t>(u.bowCount()), PlayerPrefs::GetIntList(GPV::bowLevel).size());
}

} // namespace
