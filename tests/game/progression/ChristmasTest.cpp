// The Christmas event in the real game scene: the three boxes on the main panel with their waits,
// claims and calendar (also across a restart and a kill on the real saved file), and the gifts that
// fall in a campaign match and burst into coins when the player's arrow hits them.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>

#include "engine/core/Input.h"
#include "game/combat/Arrow.h"
#include "game/match/GiftNoel.h"
#include "game/match/MatchFixture.h"
#include "game/progression/KilledLaunch.h"
#include "game/presentation/GoldChange.h"
#include "game/progression/NoelManager.h"
#include "game/state/Limits.h"

using namespace game;
using engine::GameObject;
using engine::PlayerPrefs;
using GPV = GamePlayVariable;

namespace {

class Christmas : public matchtest::MatchTest {
  protected:
    static NoelManager& Noel() { return *NoelManager::instance; }
    static NoelDrops& Drops() { return *NoelDrops::instance; }
    static NoelManager::Box& Box(int gift) { return Noel().boxes[static_cast<size_t>(gift - 1)]; }
    static bool TextsShown(const NoelManager::Box& b) {
        return b.timeGiftTxt->transform()->parent()->gameObject()->activeSelf() &&
               b.giftTxt->transform()->parent()->gameObject()->activeSelf();
    }
    // Box `gift`'s wait counted to its end, then the frames that open it.
    void Ready(int gift) {
        PlayerPrefs::SetFloat(gift == 1 ? GPV::timeGift1 : gift == 2 ? GPV::timeGift2 : GPV::timeGift3,
                              static_cast<float>(Box(gift).timeGift * 60));
        Frames(2);
    }
    GameObject* FallingBox() {
        GameObject* b = Drops().shown.get();
        return b && b->activeInHierarchy() ? b : nullptr;
    }
    // A flat shot of `own`'s at the falling box from four units to its left.
    Arrow* ShootAtBox(OwnArrow own) {
        engine::Vec3 at = FallingBox()->transform()->position();
        GameObject* o = M().pool().Spawn(Arrow::kPrefab, {at.x - 4, at.y - 0.3f, 0}, nullptr);
        auto* a = o->GetComponent<Arrow>();
        a->OnPreStart(0);
        a->ownArrow = own;
        a->horizontalSpeed = 30;
        a->verticalSpeed = 0;
        a->gravity = 0;
        a->transform()->SetRotation(0);
        a->OnStart(1, 1, 1.5f, 0);
        return a;
    }
    void StartCampaign() {
        UI().PressedModeCampainBtnMainPanel();
        // Nobody dies while the gifts are watched.
        M().player1->hp = M().player1->curHp = 1e6f;
    }
};

TEST_F(Christmas, TheCountdownReadsMinutesAndSeconds) {
    struct Case {
        int left;
        const char* text;
    } const cases[] = {{245, "04 05"}, {750, "12 30"}, {5, "00 05"}, {600, "10 00"}, {1800, "30 00"}, {61, "01 01"}};
    for (const Case& c : cases) EXPECT_EQ(NoelManager::CountdownText(c.left), c.text) << c.left;
}

TEST_F(Christmas, ABoxOpensWhenItsWaitIsDoneAndItsFifthClaimClosesItForTheDay) {
    Boot();
    Frames(2);
    EXPECT_EQ(Box(1).timeGiftTxt->text, "05 00");
    EXPECT_FALSE(Box(1).giftAnim->interactable);
    int paid = 0;
    for (int claim = 1; claim <= 5; ++claim) {
        SCOPED_TRACE(claim);
        Ready(1);
        ASSERT_TRUE(Box(1).giftAnim->interactable);
        EXPECT_EQ(Box(1).timeGiftTxt->text, "00 00");
        const int offered = Box(1).giftNoel;
        EXPECT_EQ(Box(1).giftTxt->text, std::string("+").append(std::to_string(offered)));
        EXPECT_GE(offered, 35);
        EXPECT_LT(offered, 50);
        const int before = GC().gold;
        Noel().PressedGiftBtnNoel(1);
        Noel().PressedGiftBtnNoel(1); // a second press of the same frame takes nothing
        paid += offered;
        // Credited with the claim, the box's count, wait and next amount saved in the same frame.
        EXPECT_EQ(GC().gold, before + offered);
        EXPECT_EQ(PlayerPrefs::GetInt(GPV::gold), before + offered);
        EXPECT_EQ(PlayerPrefs::GetInt(GPV::countGiftNoel1), claim);
        EXPECT_EQ(PlayerPrefs::GetFloat(GPV::timeGift1), 0.0f);
        EXPECT_EQ(PlayerPrefs::GetInt(GPV::giftNoel1), Box(1).giftNoel);
        Seconds(2);
        EXPECT_EQ(UI().goldTxtMainPanel->text, std::to_string(GC().gold)) << "counted up once the award opened";
    }
    EXPECT_EQ(GC().gold, paid);
    Ready(1);
    EXPECT_FALSE(Box(1).giftAnim->interactable) << "closed for the day";
    EXPECT_FALSE(TextsShown(Box(1)));
    Noel().PressedGiftBtnNoel(1);
    EXPECT_EQ(GC().gold, paid);
    // The other boxes keep their own waits.
    EXPECT_TRUE(TextsShown(Box(2)));
    Ready(2);
    EXPECT_TRUE(Box(2).giftAnim->interactable);
}

TEST_F(Christmas, ANewDayReopensTheBoxesAndAClockSetBackDoesNot) {
    struct Case {
        const char* name;
        engine::Date today;
        bool reopened;
    } const cases[] = {{"the same day", {2026, 12, 22}, false},
                       {"the clock set back a day", {2026, 12, 21}, false},
                       {"the next day", {2026, 12, 23}, true},
                       {"a new year", {2027, 1, 1}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        PlayerPrefs::SetInt(GPV::isFirstGetGiftNoel, 1);
        PlayerPrefs::SetString(GPV::lastOpenDayNoel, "2026-12-22");
        PlayerPrefs::SetInt(GPV::countGiftNoel1, 5);
        PlayerPrefs::SetInt(GPV::countGiftNoel3, 2);
        PlayerPrefs::SetInt(GPV::countGiftNoelIngame, 1);
        engine::Clock::SetToday(c.today);
        Boot();
        Frames(2);
        EXPECT_EQ(PlayerPrefs::GetInt(GPV::countGiftNoel1), c.reopened ? 0 : 5);
        EXPECT_EQ(PlayerPrefs::GetInt(GPV::countGiftNoel3), c.reopened ? 0 : 2);
        EXPECT_EQ(PlayerPrefs::GetInt(GPV::countGiftNoelIngame), c.reopened ? 0 : 1);
        EXPECT_EQ(PlayerPrefs::GetString(GPV::lastOpenDayNoel), c.reopened ? c.today.ToString() : "2026-12-22");
        EXPECT_EQ(TextsShown(Box(1)), c.reopened);
        Ready(1);
        EXPECT_EQ(Box(1).giftAnim->interactable, c.reopened);
    }
}

TEST_F(Christmas, AnAmountSurvivesARestartOnlyOnceItWasSaved) {
    Boot();
    Ready(3);
    const int drawn = Box(3).giftNoel;
    EXPECT_EQ(PlayerPrefs::GetInt(GPV::giftNoel3), 0) << "drawn at start, kept in memory";
    Noel().PressedGiftBtnNoel(3);
    const int next = Box(3).giftNoel;
    EXPECT_GE(drawn, 125);
    EXPECT_LT(drawn, 200);
    world.reset();
    engine::World::SetCurrent(nullptr);
    Boot();
    EXPECT_EQ(Box(3).giftNoel, next);
}

// The waits count running time saved every step: a restart on the real file goes on from there.
class ChristmasOnFile : public Christmas {
  protected:
    void SetUp() override {
        Christmas::SetUp();
        char tmpl[] = "/tmp/quiver-noel-XXXXXX";
        dir = mkdtemp(tmpl);
        Reopen();
        game::LoadingManager::WriteFirstRunDefaults();
        PlayerPrefs::SetInt(GPV::isPlayTutorial, 1);
        PlayerPrefs::SetInt(GPV::language, 0);
    }
    void TearDown() override {
        Christmas::TearDown();
        store.Close();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    void Reopen() {
        store.Close();
        ASSERT_TRUE(store.Open(dir));
        PlayerPrefs::Install(&store);
    }
    // Quit (everything saved so far is on the file) and launch again.
    void Restart() {
        store.Commit();
        world.reset();
        engine::World::SetCurrent(nullptr);
        Reopen();
        Boot();
    }
    std::filesystem::path dir;
};

TEST_F(ChristmasOnFile, TheBoxWaitsGoOnAcrossARestart) {
    Boot();
    Seconds(100);
    EXPECT_EQ(Box(1).timeGiftTxt->text, "03 20");
    Restart();
    Frames(1);
    EXPECT_EQ(Box(1).timeGiftTxt->text, "03 20") << "not reset";
    Seconds(50);
    EXPECT_EQ(Box(1).timeGiftTxt->text, "02 30");
    EXPECT_EQ(Box(3).timeGiftTxt->text, "27 30");
    store.Commit();
    engine::Prefs after;
    after.OpenReadOnly(dir);
    EXPECT_NEAR(after.GetFloat(GPV::timeGift2), 150.0f, 0.2f);
    after.Close();
}

// --- the gifts that fall -----------------------------------------------------------------------------

TEST_F(Christmas, TheDaysFirstGiftFallsASecondIntoAMatchAndBurstsIntoCoinsOnce) {
    Boot();
    StartCampaign();
    Seconds(0.8f);
    EXPECT_FALSE(FallingBox());
    Seconds(0.4f);
    ASSERT_TRUE(FallingBox());
    EXPECT_EQ(PlayerPrefs::GetInt(GPV::countGiftNoelIngame), 1);
    const float y0 = FallingBox()->transform()->position().y;
    Seconds(1);
    EXPECT_LT(FallingBox()->transform()->position().y, y0) << "it falls";

    // The enemy's arrows pass through it.
    const int gold = GC().gold, coins = Drops().coinsReleased;
    ShootAtBox(OwnArrow::Enemy);
    Seconds(0.5f);
    ASSERT_TRUE(FallingBox());
    EXPECT_EQ(GC().gold, gold);

    // The player's arrow breaks it: 3 or 4 coins, 1 gold each, credited as they spill.
    ShootAtBox(OwnArrow::Player);
    Seconds(0.3f);
    EXPECT_FALSE(FallingBox());
    const int spilled = Drops().coinsReleased - coins;
    EXPECT_GE(spilled, 3);
    EXPECT_LE(spilled, 4);
    EXPECT_EQ(GC().gold, gold + spilled);
    EXPECT_EQ(PlayerPrefs::GetInt(GPV::gold), gold + spilled);
    // The coins fly to the counter and land there; nothing is paid again.
    Seconds(4);
    EXPECT_EQ(GC().gold, gold + spilled);
    EXPECT_EQ(UI().goldChange->goldInFlight, 0);
}

TEST_F(Christmas, AGiftNobodyHitsLandsLiesFourSecondsAndGoes) {
    Boot();
    StartCampaign();
    Seconds(1.2f);
    ASSERT_TRUE(FallingBox());
    Seconds(9.9f);
    ASSERT_TRUE(FallingBox());
    EXPECT_NEAR(FallingBox()->transform()->position().y, Drops().maxX.y, 0.01f) << "on the ground";
    Seconds(3.5f);
    EXPECT_TRUE(FallingBox()) << "it lies there";
    Seconds(1);
    EXPECT_FALSE(FallingBox());
}

TEST_F(Christmas, WhereAndWhenGiftsFall) {
    struct Case {
        const char* name;
        int control;
        bool twoPlayers, tutorialDone;
        float x; // -1: no gift
    } const cases[] = {{"player on the left", 0, false, true, -5},
                       {"player on the right: mirrored", 1, false, true, 5},
                       {"two players: none", 0, true, true, -1},
                       {"the first match's lesson: none", 0, false, false, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        PlayerPrefs::SetInt(GPV::control, c.control);
        PlayerPrefs::SetInt(GPV::isPlayTutorial, c.tutorialDone ? 1 : 0);
        Boot();
        c.twoPlayers ? UI().PressedMode2PlayerBtnMainPanel() : UI().PressedModeCampainBtnMainPanel();
        // The draw of the gift's chance, then its x.
        engine::Random::ForceFloats({0.0f, -5.0f});
        Seconds(3);
        GameObject* box = FallingBox();
        if (c.x == -1) {
            EXPECT_FALSE(box);
            engine::Random::ClearForced();
            continue;
        }
        ASSERT_TRUE(box);
        EXPECT_FLOAT_EQ(box->transform()->position().x, c.x);
    }
}

TEST_F(Christmas, LaterGiftsComeByAChanceThatGrowsWithTimePlayed) {
    struct Case {
        float t, chance;
    } const cases[] = {{0, 0.1f}, {300, 0.1f * std::pow(1.08f, 10.0f)}, {428, 0.3f}, {3600, 0.3f}};
    for (const Case& c : cases) EXPECT_NEAR(NoelDrops::DropChance(c.t), std::min(c.chance, 0.3f), 1e-3f) << c.t;
    // After the day's first, a draw at or above the chance drops nothing and starts another wait.
    PlayerPrefs::SetInt(GPV::isFirstGetGiftNoel, 1);
    PlayerPrefs::SetString(GPV::lastOpenDayNoel, "2026-12-22");
    PlayerPrefs::SetInt(GPV::countGiftNoelIngame, 1);
    Boot();
    StartCampaign();
    Frames(2);
    EXPECT_GE(Drops().waitTime, 5.0f);
    EXPECT_LE(Drops().waitTime, 8.0f);
    engine::Random::ForceFloats({0.99f});
    Seconds(8.1f);
    EXPECT_FALSE(FallingBox());
    EXPECT_TRUE(Drops().isCountGiftFall) << "a new wait";
}

} // namespace

namespace {

// A box's claim is one saved change: killed at any moment, the file holds the claim whole (count,
// wait back to 0, the next amount, the gold) or not at all.
TEST(ChristmasCrash, AKilledProcessKeepsABoxClaimWholeOrNotAtAll) {
    namespace fs = std::filesystem;
    constexpr int kClaimFrame = 10;
    struct Case {
        int killAfter;
        bool claimed;
    } const cases[] = {{9, false}, {10, true}, {11, true}, {120, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("killed after frame " + std::to_string(c.killAfter));
        char tmpl[] = "/tmp/quiver-noel-kill-XXXXXX";
        fs::path dir = mkdtemp(tmpl);
        ASSERT_TRUE(killtest::LaunchAndKill(
            dir, [] { PlayerPrefs::SetFloat(GPV::timeGift2, 15 * 60); }, c.killAfter, [](int f) {
                if (f == kClaimFrame) NoelManager::instance->PressedGiftBtnNoel(2);
            }));
        engine::Prefs after;
        after.OpenReadOnly(dir);
        const int gold = after.GetInt(GPV::gold), next = after.GetInt(GPV::giftNoel2);
        EXPECT_EQ(after.GetInt(GPV::countGiftNoel2), c.claimed ? 1 : 0);
        if (c.claimed) {
            EXPECT_GE(gold, 50);
            EXPECT_LT(gold, 100);
            EXPECT_GE(next, 50);
            EXPECT_LT(next, 100);
            EXPECT_LT(after.GetFloat(GPV::timeGift2), 3.0f) << "the wait began again";
        } else {
            EXPECT_EQ(gold, 0);
            EXPECT_EQ(next, 0);
            EXPECT_GE(after.GetFloat(GPV::timeGift2), 15.0f * 60);
        }
        after.Close();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
}

} // namespace
