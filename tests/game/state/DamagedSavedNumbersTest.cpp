// Saved numbers an edited or damaged save can hold (INT_MIN, INT_MAX) in the real game scene: each
// is read within its key's range, a list entry that is no catalogue item is left out, and the
// counters raised from them stay in range instead of wrapping (scripts/sanitize's UBSan sees any
// signed overflow left).
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <vector>

#include "engine/core/Log.h"
#include "game/progression/UpgradeManager.h"
#include "game/match/MatchFixture.h"
#include "game/state/Limits.h"

using namespace game;
using GPV = GamePlayVariable;
using engine::PlayerPrefs;

namespace {

class DamagedSavedNumbers : public matchtest::MatchTest {};

TEST_F(DamagedSavedNumbers, AreReadWithinTheirRangesAndNeverWrap) {
    const std::vector<int32_t> allMin(35, INT_MIN);
    struct Case {
        const char* name;
        std::function<void()> damage;
        std::function<void()> useAndCheck;
    } const cases[] = {
        {"the black list's levels the wrong way round at the ends",
         [] {
             PlayerPrefs::SetInt(GPV::startLv, INT_MAX);
             PlayerPrefs::SetInt(GPV::endLv, INT_MIN);
         },
         [] {
             // Read held (100000 and 0), so level 1 lies past the range: start-up draws a new list
             // at the level and saves it in place of the damaged one.
             UI().OnHome();
             EXPECT_EQ(GC().startLv, 1);
             EXPECT_EQ(GC().endLv, 3);
             EXPECT_EQ(PlayerPrefs::GetInt(GPV::startLv), 1);
             EXPECT_EQ(PlayerPrefs::GetInt(GPV::endLv), 3);
             EXPECT_FLOAT_EQ(UI().progressBlackListMainPanel->fillAmount, 0.0f);
         }},
        {"every bow's level at INT_MIN",
         [&] { PlayerPrefs::SetIntList(GPV::bowLevel, allMin); },
         [] {
             // No pieces held: nothing can be upgraded, whatever the saved levels claim.
             EXPECT_FALSE(UI().SetNoticeBowStorePanel());
         }},
        {"an outfit that is no outfit",
         [] { PlayerPrefs::SetIntList(GPV::outfitUnlocked, {INT_MIN, 3, 21, INT_MAX}); },
         [] {
             EXPECT_EQ(UI().outfitUnlockeds, (std::vector<int>{3}));
             UI().OnHome();
             UI().SetNoticeOutfitStorePanel();
         }},
        {"a bow that is no bow",
         [] { PlayerPrefs::SetIntList(GPV::bowUnlocked, {0, -1, 35, INT_MIN, 34}); },
         [] {
             // Held in the one count: bows 0 and 34, a piece each; the others are no bows.
             std::vector<int> held(35, 0);
             held[0] = held[34] = 1;
             EXPECT_EQ(game::UpgradeManager::instance->bowPiece, held);
         }},
        {"the share count at INT_MAX, then the Facebook page",
         [] {
             PlayerPrefs::SetInt(GPV::countShareGame, INT_MAX);
             // Today is already a mission day, so the day's counters are not started again.
             PlayerPrefs::SetInt(GPV::isFirstMission, 1);
             PlayerPrefs::SetDate(GPV::lastOpenDayMission, engine::Clock::Today());
         },
         [] {
             UI().PressedFBBtnSettingPanel();
             EXPECT_EQ(PlayerPrefs::GetInt(GPV::countShareGame), kCountLimit);
         }},
        {"the side switch at INT_MIN, then pressed",
         [] { PlayerPrefs::SetInt(GPV::control, INT_MIN); },
         [] {
             EXPECT_EQ(GC().control, 0);
             UI().PressedControlBtnSettingPanel();
             EXPECT_EQ(GC().control, 1);
             EXPECT_EQ(PlayerPrefs::GetInt(GPV::control), 1);
         }},
        {"sound and music at the ends",
         [] {
             PlayerPrefs::SetInt(GPV::sound, INT_MIN);
             PlayerPrefs::SetInt(GPV::audio, INT_MAX);
         },
         [] {
             EXPECT_EQ(GC().sound, 0);
             EXPECT_EQ(GC().music, 1);
         }},
        {"items and flags at the ends",
         [] {
             PlayerPrefs::SetInt(GPV::heal, INT_MIN);
             PlayerPrefs::SetInt(GPV::shield, INT_MAX);
             PlayerPrefs::SetInt(GPV::isVipAccess, INT_MIN);
             PlayerPrefs::SetInt(GPV::curBow, INT_MAX);
             PlayerPrefs::SetInt(GPV::curOutfit, INT_MIN);
         },
         [] {
             EXPECT_EQ(GC().heal, 0);
             EXPECT_EQ(GC().shield, kCountLimit);
             EXPECT_EQ(GC().isVipAccess, 0);
             EXPECT_EQ(GC().currentBow, kBowLast);
             EXPECT_EQ(GC().currentOutfit, -1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        c.damage();
        Boot();
        c.useAndCheck();
    }
}

} // namespace
