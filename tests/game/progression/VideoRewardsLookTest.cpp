// The video rewards' panels at every window shape and in each script: every panel's card in view,
// no shown text under 14 pixels high, and pictures in build/.../shots/ to be looked at.
#include <functional>

#include "game/TextLook.h"
#include "game/match/MatchFixture.h"
#include "game/progression/CoinStorePanel.h"
#include "game/progression/GetVideoRewardPanel.h"
#include "game/progression/RecompensePanel.h"
#include "game/progression/StarterPackPanel.h"
#include "game/progression/TimedGift.h"
#include "game/progression/WatchAdsBonusPanel.h"

using namespace game;
using engine::PlayerPrefs;
using GPV = GamePlayVariable;

namespace {

// The window size and saved language value that one test case runs with.
struct Shape {
    int w, h, language;
};

// Serves both as the case name in the test list and as the tail of each picture's file name, so it
// must differ for every case: {1280, 720, 0} gives 1280x720_0 and {1280, 720, 3} gives 1280x720_3.
// Without the language these two would collide.
std::string Name(const Shape& s) {
    return std::to_string(s.w) + "x" + std::to_string(s.h) + "_" + std::to_string(s.language);
}

class VideoRewardsLook : public matchtest::MatchTest, public ::testing::WithParamInterface<Shape> {
  protected:
    // Each screen of the rewards in turn, handed to `check` with its panel once laid out.
    void Walk(const std::function<void(engine::GameObject*, const std::string&)>& check) {
        const Shape s = GetParam();
        PlayerPrefs::SetInt(GPV::language, s.language);
        // The compensation gift does not show at level 1, so the walk needs a higher level to
        // reach that screen.
        PlayerPrefs::SetInt(GPV::level, 3);
        PlayerPrefs::SetInt(GPV::isReceiveRecompense, 0); // the compensation gift is one of the screens
        engine::Screen::ApplyWindowSize(s.w, s.h);
        Boot();
        // The gift opens at 300 seconds: 300 - 65 leaves 235, which is 3 minutes 55.
        Seconds(65); // the gift's clock at 03 55
        check(UI().mainPanel, "menu_gift_counting");
        UI().PressedWatchAdsBonusMainPanel();
        Frames(20);
        check(UI().rewards.chests->watchAdsBonusPanel, "chests");
        UI().PressedTabBtnWatchAdsBonusPanel(3);
        Frames(2);
        check(UI().rewards.chests->watchAdsBonusPanel, "chests_ahead");
        // Back to the first chest, the next one to be taken, before its reward is paid by a direct
        // call that needs no video.
        UI().PressedTabBtnWatchAdsBonusPanel(0);
        UI().rewards.chests->GetVideoRewardWatchAdsBonusPanel(true);
        // Hidden by hand, as the chests are when the reward follows a real video.
        UI().rewards.chests->watchAdsBonusPanel->SetActive(false);
        Frames(20);
        check(UI().rewards.reward->getVideoRewardPanel, "chest_reward");
        UI().PressedNoThanksGetVideoRewardPanel();
        Frames(20);
        check(UI().rewards.chests->watchAdsBonusPanel, "chests_one_taken");
        // Leaving the chests runs the compensation check, which opens the gift's panel here.
        UI().PressedBackWatchAdsBonusPanel();
        Frames(20);
        check(UI().rewards.recompense->recompensePanel, "recompense");
        UI().PressedOkRecompensePanel();
        UI().PressedCoinStoreMainPanel();
        Frames(2);
        check(UI().coinStorePanel, "coin_store_coins");
        UI().PressedItemTabCoinStore();
        Frames(2);
        check(UI().coinStorePanel, "coin_store_items");
        UI().PressedBackBtnCoinStorePanel();
        UI().OnStartStarterPackPanel();
        Frames(20);
        check(UI().starterPackPanel, "starter_pack");
        UI().PressedBackBtnStarterPanel();
        // The chests' entry on the result panels.
        for (engine::GameObject* p : {UI().endWinModeCampainPanel, UI().endLoseModeCampainPanel}) {
            // Switched on directly, so no match has to be won or lost; each is switched off again
            // before the next picture.
            p->SetActive(true);
            Frames(1);
            check(p, p->name);
            p->SetActive(false);
        }
        // Just short of 300, so the 30 frames after the new boot carry the clock over the line.
        // The old world goes first, and the new one starts from the saved time.
        PlayerPrefs::SetFloat(GPV::timeGift, 299.9f);
        world.reset();
        Boot();
        Frames(30);
        check(UI().mainPanel, "menu_gift_ready");
    }
    void Shot(const std::string& what) {
        textlook::Shot(*world, engine::Screen::width, engine::Screen::height,
                       "rewards_" + what + "_" + Name(GetParam()) + ".png");
    }
};

TEST_P(VideoRewardsLook, EveryCardIsInViewAndNoTextIsUnder14Pixels) {
    Walk([&](engine::GameObject* panel, const std::string& where) {
        // A failed ASSERT returns from this lambda only, so the walk still goes on to the
        // remaining screens.
        ASSERT_TRUE(panel && panel->activeInHierarchy()) << where;
        // Lays the canvas out now, so the rectangles and text sizes read below match what is
        // currently shown.
        if (engine::Canvas* c = panel->GetComponent<engine::RectTransform>()->canvas()) c->Layout();
        const float W = static_cast<float>(engine::Screen::width), H = static_cast<float>(engine::Screen::height);
        // A panel with no child named "card" skips this check but still has its texts measured.
        if (engine::Transform* card = panel->transform()->Find("card")) {
            engine::Rect r = card->gameObject()->GetComponent<engine::RectTransform>()->ScreenRect();
            // Half a pixel of slack absorbs rounding: at width 1280 a right edge of 1280.5 passes
            // and 1281 fails.
            EXPECT_TRUE(r.x >= -0.5f && r.y >= -0.5f && r.x + r.w <= W + 0.5f && r.y + r.h <= H + 0.5f)
                << where << ": the card " << r.x << "," << r.y << " " << r.w << "x" << r.h << " leaves the screen";
        }
        std::vector<engine::UIText*> texts;
        panel->GetComponentsInChildren(texts, false);
        for (engine::UIText* t : texts) {
            if (!t->gameObject()->activeInHierarchy() || t->text.empty()) continue;
            EXPECT_GE(textlook::PixelSize(t), 14.0f) << where << ": " << t->gameObject()->Path() << " \"" << t->text << "\"";
        }
        Shot(where);
    });
    // The gift is ready at the end, and says so.
    EXPECT_EQ(UI().rewards.timedGift->stateGift, StateGift::Open);
    EXPECT_EQ(UI().rewards.timedGift->timeGiftTxt->text, "00 00");
}

// Language 3 runs at both 16:9 and the narrower 4:3, and the last shape is upright.
INSTANTIATE_TEST_SUITE_P(Windows, VideoRewardsLook,
                         ::testing::Values(Shape{1280, 720, 0}, Shape{1280, 720, 3}, Shape{960, 720, 3},
                                           Shape{720, 1280, 1}),
                         [](const auto& i) { return Name(i.param); });

} // namespace
