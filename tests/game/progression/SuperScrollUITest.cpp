// The stores' paged scroll in the real game scene: taps against drags, snapping by the page's
// thresholds, the unlock button's look against the gold held, and the lottery (its hops, its fair
// draw, the price and the prize saved in the same frame, the reveal after the highlight stops).
// The store it serves here is a small one of numbered slots; the bow store's own tests use the
// real store.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Input.h"
#include "engine/ui/RectTransform.h"
#include "game/match/MatchFixture.h"
#include "game/presentation/MenuWidgets.h"
#include "game/progression/SuperScrollUI.h"

using namespace game;
using engine::Input;
using engine::Transform;
using engine::Vec2;
using GPV = GamePlayVariable;

namespace {

// Puts a SuperScrollUI into the booted menu scene with a recording host behind it, and drives it
// with simulated touches, wheel and keys, one frame at a time. The scroll asks the host for a
// page's candidates and reports back taps, the saved prize and the revealed prize; the host notes
// the slot numbers, and the tests compare them with the scroll's own state. Slot numbers run on
// across the pages, so slot k of page p is 6p + k. Input is fed before the frame that is to see
// it.
constexpr int kPage = 1000, kPages = 4;

// Six numbered slots a page; the candidates of a page are its first `candidates` slots.
class NumberedStore : public StoreScrollHost {
  public:
    std::vector<Transform*> slots;
    int candidates = 6;
    std::vector<int> selected, saved, revealed;
    int infoOpened = 0, before = 0, after = 0;
    // The saved gold at the moment SavePrize was called; -1 until then.
    int goldAtSave = -1;

    // Turns a transform back into its slot number. One that is not in the list, null included,
    // gives -1, so a wrong callback shows up as a failed comparison.
    int Id(Transform* t) const {
        auto it = std::find(slots.begin(), slots.end(), t);
        return it == slots.end() ? -1 : static_cast<int>(it - slots.begin());
    }
    void CandidatesOfPage(int page, std::vector<Transform*>& out) override {
        // The scroll's vector is refilled from empty. `candidates` must stay within 0 to 6, or the
        // slots of the next page would be handed out too.
        out.clear();
        for (int k = 0; k < candidates; ++k) out.push_back(slots[static_cast<size_t>(page * 6 + k)]);
    }
    void SelectSlot(Transform* s) override { selected.push_back(Id(s)); }
    void OpenInfoPanel() override { ++infoOpened; }
    void SavePrize(Transform* s) override {
        saved.push_back(Id(s));
        // Read inside the callback, which lets a test see that the price had already been taken
        // from the save when the prize was written.
        goldAtSave = engine::PlayerPrefs::GetInt(GPV::gold, -1);
    }
    void RevealPrize(Transform* s) override { revealed.push_back(Id(s)); }
    void LooksBeforeLottery(const std::vector<Transform*>&) override { ++before; }
    void LooksAfterLottery(const std::vector<Transform*>&) override { ++after; }
};

class StoreScroll : public matchtest::MatchTest {
  protected:
    void TearDown() override {
        // Input is global, so a finger or key left down by a test that stopped early would reach
        // the next one.
        Input::Reset();
        MatchTest::TearDown();
    }
    void Open(int gold = 10000, std::vector<int> prices = {100, 200, 300, 400}) {
        // Open is meant to run once per test: it appends to store.slots, so after a second call
        // the first numbers would still lead to the earlier slots.
        engine::PlayerPrefs::SetInt(GPV::gold, gold);
        Boot();
        UI().mainPanel->SetActive(false);
        engine::GameObject* panel = menu::Panel(UI().transform(), "testStorePanel");
        scroll = SuperScrollUI::Create(panel->transform(), "scroll", engine::Anchor::Center, {0, 40},
                                       {static_cast<float>(kPage), 300}, kPage, kPages);
        for (int i = 0; i < 6 * kPages; ++i) {
            // Slots are 160 apart with a margin of 25, so a page's last one ends at 25 + 800 + 140
            // = 965, inside the 1000. Slot 7 is the second on page 1 and starts at 1000 + 25 + 160
            // = 1185.
            float x = static_cast<float>((i / 6) * kPage + 25 + (i % 6) * 160);
            auto* slot = engine::UIImage::Create(scroll->contentScroll->transform(), "slot" + std::to_string(i),
                                                 engine::Anchor::Left, {x + 70, 0}, {140, 200});
            store.slots.push_back(slot->transform());
            scroll->AddSlot(slot->transform());
        }
        scroll->valueAccessory = std::move(prices);
        scroll->host = &store;
        // Comes after the slots, the prices and the host, because the unlock button's look is
        // worked out from the page's price and the host's candidates.
        scroll->SetValueContentScroll();
        TouchFrames(2);
    }
    void TouchFrames(int n) {
        for (int i = 0; i < n; ++i) {
            Input::BeginFrame();
            world->Frame(matchtest::kFrame);
        }
    }
    Vec2 Centre(int slot) {
        auto* rt = store.slots[static_cast<size_t>(slot)]->gameObject()->GetComponent<engine::RectTransform>();
        // The slots move with the content, so the canvas is refreshed before the rectangle is
        // read; an old position would put the touch in the wrong place.
        rt->canvas()->Refresh();
        engine::Rect r = rt->ScreenRect();
        return {r.x + r.w / 2, r.y + r.h / 2};
    }
    // Press, move by `dx` in a few frames, release there.
    void Drag(Vec2 from, float dx) {
        Input::PressDown(0, from);
        TouchFrames(1);
        // Five equal steps, a frame each: a drag of -130 moves 26 to the left per frame. The
        // release is at the last point, so no extra jump is added.
        for (int i = 1; i <= 5; ++i) {
            Input::MoveTo(0, from + Vec2{dx * static_cast<float>(i) / 5, 0});
            TouchFrames(1);
        }
        Input::Release(0, from + Vec2{dx, 0});
        TouchFrames(1);
    }
    float ContentX() const { return scroll->contentScroll->anchoredPosition().x; }
    // Runs the lottery to its end; the most hops seen.
    int RunLottery() {
        int hops = 0;
        // The limit of 600 frames ends the loop even if the lottery does not; callers can then see
        // it through Busy. The highest count is kept, so the result does not depend on what
        // curAccessory holds once the highlight has stopped.
        for (int f = 0; f < 600 && scroll->Busy(); ++f) {
            TouchFrames(1);
            hops = std::max(hops, scroll->curAccessory);
        }
        return hops;
    }

    SuperScrollUI* scroll = nullptr;
    NumberedStore store;
};

TEST_F(StoreScroll, AReleaseUnderTwentyPixelsFromThePressIsATapOnTheSlot) {
    Open();
    // The limit is the straight distance, and 20 itself is already a drag. The last case moves
    // only 14.2 along each axis, but 14.2 * 1.414 is about 20.1, so it is no tap.
    struct Case {
        Vec2 move;
        bool selects;
    } const cases[] = {{{0, 0}, true}, {{19, 0}, true}, {{0, -19}, true}, {{20, 0}, false}, {{-14.2f, 14.2f}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.move.x) + "," + std::to_string(c.move.y));
        store.selected.clear();
        Vec2 at = Centre(2);
        Input::PressDown(0, at);
        TouchFrames(1);
        Input::MoveTo(0, at + c.move);
        TouchFrames(1);
        Input::Release(0, at + c.move);
        TouchFrames(40); // any spring back ends
        EXPECT_EQ(store.selected, c.selects ? std::vector<int>{2} : std::vector<int>{});
        // A move of 20 is 2% of a page, far short of turning it, so the content must be back at
        // the start whether or not the slot was selected.
        EXPECT_EQ(scroll->curContent, 0);
        EXPECT_NEAR(ContentX(), 0, 0.5f);
    }
}

TEST_F(StoreScroll, ADragTurnsThePageFromAnEighthAndTheLastPageDoesNotSnap) {
    Open();
    // An eighth of the page is 125: a drag of 120 springs back and one of 130 turns the page, in
    // either direction. From the last page there is nothing further to the left, so the page
    // stays.
    struct Case {
        const char* name;
        int startPage;
        float fraction; // of a page; negative: to the left
        int page;
    } const cases[] = {
        {"12% left springs back", 0, -0.12f, 0}, {"13% left turns", 0, -0.13f, 1},
        {"13% right turns back", 2, 0.13f, 1},   {"12% right springs back", 2, 0.12f, 2},
        {"half left turns", 1, -0.5f, 2},        {"last page holds", kPages - 1, -0.4f, kPages - 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scroll->ShowPage(c.startPage);
        TouchFrames(30);
        ASSERT_NEAR(ContentX(), -c.startPage * kPage, 0.5f);
        // The press starts 130 away from the slot's centre. A slot reaches 100 from its centre and
        // the scroll 150, so the drag begins on the scroll but beside the slots.
        Drag(Centre(c.startPage * 6 + 2) + Vec2{0, 130}, c.fraction * kPage);
        EXPECT_EQ(scroll->curContent, c.page);
        TouchFrames(90);
        EXPECT_NEAR(ContentX(), -c.page * kPage, 0.5f);
        for (int i = 0; i < kPages; ++i)
            EXPECT_EQ(scroll->scrollHorizontal[static_cast<size_t>(i)]->color,
                      i == c.page ? scroll->isContent : scroll->notContent);
        // The price shown belongs to the page reached: page index 2 shows 300.
        EXPECT_EQ(scroll->valueUnlock->text, std::to_string(100 * (c.page + 1)));
    }
}

TEST_F(StoreScroll, TheUnlockButtonIsLiveAtExactlyThePriceAndDeadOneGoldLess) {
    Open(0);
    struct Case {
        int gold;
        bool live;
    } const cases[] = {{100, true}, {99, false}, {0, false}, {5000, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gold);
        // Set on the controller alone, without telling the scroll, so the next frame has to notice
        // the change.
        GC().gold = c.gold;
        TouchFrames(1); // the button follows the gold on its own
        EXPECT_TRUE(scroll->unlock->gameObject()->activeSelf());
        EXPECT_EQ(scroll->unlock->IsInteractable(), c.live);
        EXPECT_FLOAT_EQ(scroll->unlock->GetComponent<engine::UIImage>()->tint().a, c.live ? 1.0f : 0.15f);
        // Pressed through the handler even when the button is dead, so the handler itself must
        // refuse to start.
        scroll->PressedUnlockBowBtn();
        EXPECT_EQ(scroll->Busy(), c.live);
        // Run to its end, so the next case does not find the scroll still busy.
        if (c.live) RunLottery();
    }
}

TEST_F(StoreScroll, APageWithoutCandidatesOrPriceShowsNoButton) {
    Open(10000, {100, 0, 300, 400});
    // The two reasons are tried apart: page 0 has a price but no candidates, then page 1 has
    // candidates but a price of 0.
    store.candidates = 0;
    scroll->SetValueContentScroll();
    EXPECT_FALSE(scroll->unlock->gameObject()->activeSelf());
    store.candidates = 6;
    scroll->ShowPage(1);
    EXPECT_FALSE(scroll->unlock->gameObject()->activeSelf());
    // With no price the press must do nothing at all, rather than give a prize away for free.
    scroll->PressedUnlockBowBtn();
    EXPECT_FALSE(scroll->Busy());
    EXPECT_EQ(GC().gold, 10000);
}

TEST_F(StoreScroll, TheHighlightHopsTwoToThreeTimesRoundAndStopsOnTheWinnerSavedAtThePress) {
    Open();
    // With n candidates and a draw d, the highlight makes d + 1 hops and stops on d mod n. For n =
    // 6, d = 15 gives 16 hops and slot 3; for n = 3, d = 7 gives 8 hops and slot 1. A single
    // candidate wins after one hop, and no draw is forced for it.
    struct Case {
        int candidates;
        int forced; // the draw in [2n, 3n)
        int hops, winner;
    } const cases[] = {{1, -1, 1, 0}, {6, 12, 13, 0}, {6, 17, 18, 5}, {6, 15, 16, 3}, {3, 7, 8, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.candidates) + " candidates, draw " + std::to_string(c.forced));
        store.candidates = c.candidates;
        scroll->SetValueContentScroll();
        store.saved.clear();
        store.revealed.clear();
        if (c.forced >= 0) engine::Random::ForceInts({c.forced});
        int gold = GC().gold;
        scroll->PressedUnlockBowBtn();
        // Charged and saved in the press's frame, before a single hop.
        EXPECT_EQ(store.saved, std::vector<int>{c.winner});
        // Page 0 costs 100. The gold read during SavePrize is already reduced, so the charge comes
        // before the prize.
        EXPECT_EQ(store.goldAtSave, gold - 100);
        EXPECT_TRUE(store.revealed.empty());
        EXPECT_FALSE(scroll->unlock->gameObject()->activeSelf());
        EXPECT_FALSE(scroll->scroll->enabled());
        EXPECT_EQ(RunLottery(), c.hops);
        EXPECT_EQ(store.revealed, std::vector<int>{c.winner});
        EXPECT_EQ(store.saved.size(), 1u) << "revealed, not saved again";
        EXPECT_FALSE(scroll->randomSpin->gameObject()->activeSelf());
        EXPECT_TRUE(scroll->scroll->enabled());
        EXPECT_TRUE(scroll->unlock->gameObject()->activeSelf());
    }
    // The host's looks were prepared and restored equally often over the five lotteries.
    EXPECT_EQ(store.before, store.after);
}

TEST_F(StoreScroll, EachCandidateWinsAboutOnceInN) {
    // 1200 seeded draws of six: each slot ~200 times; +-45 is about 3.5 standard deviations.
    Open(1000000, {1, 1, 1, 1});
    std::map<int, int> wins;
    constexpr int kDraws = 1200;
    for (int d = 0; d < kDraws; ++d) {
        // Fixed seeds, a different one for each draw, make the counts the same on every run.
        engine::Random::Seed(static_cast<uint64_t>(1000 + d));
        scroll->PressedUnlockBowBtn();
        ASSERT_TRUE(scroll->Busy());
        // The winner is known from the press, so it is counted before the highlight runs.
        ++wins[store.saved.back()];
        // Long frames: one hop each, the waits in one or two.
        for (int f = 0; f < 60 && scroll->Busy(); ++f) {
            Input::BeginFrame();
            world->Frame(engine::kTicksPerSecond / 8);
        }
        ASSERT_FALSE(scroll->Busy());
    }
    // The loop below looks only at slots that won at least once, so a slot that was never drawn
    // has to be caught here.
    ASSERT_EQ(wins.size(), 6u);
    for (auto [slot, n] : wins) EXPECT_NEAR(n, kDraws / 6, 45) << "slot " << slot;
}

TEST_F(StoreScroll, TheWheelAndTheArrowKeysTurnPagesAndTabReachesTheShownPagesSlots) {
    Open();
    Input::WheelEvent(-1);
    TouchFrames(30);
    EXPECT_EQ(scroll->curContent, 1);
    EXPECT_NEAR(ContentX(), -kPage, 0.5f);
    // Press and release are a frame apart, so that the scroll sees one whole key stroke.
    Input::KeyEvent(engine::Key::Right, true);
    TouchFrames(1);
    Input::KeyEvent(engine::Key::Right, false);
    TouchFrames(30);
    EXPECT_EQ(scroll->curContent, 2);
    Input::WheelEvent(1);
    TouchFrames(30);
    EXPECT_EQ(scroll->curContent, 1);
    // Three strokes from page 1, though only one page is left to go back: the two extra ones must
    // not take the page below 0.
    for (int i = 0; i < 3; ++i) {
        Input::KeyEvent(engine::Key::Left, true);
        TouchFrames(1);
        Input::KeyEvent(engine::Key::Left, false);
        TouchFrames(1);
    }
    EXPECT_EQ(scroll->curContent, 0) << "held at the first page";
    TouchFrames(30);

    // Tab to the first slot of the page, Enter selects it; the next Tab goes to the next slot.
    store.selected.clear();
    Input::KeyEvent(engine::Key::Tab, true);
    TouchFrames(1);
    Input::KeyEvent(engine::Key::Tab, false);
    Input::KeyEvent(engine::Key::Return, true);
    TouchFrames(1);
    Input::KeyEvent(engine::Key::Return, false);
    TouchFrames(1);
    ASSERT_EQ(store.selected.size(), 1u);
    EXPECT_GE(store.selected[0], 0);
    EXPECT_LT(store.selected[0], 6) << "a slot of the page shown";
}

} // namespace
