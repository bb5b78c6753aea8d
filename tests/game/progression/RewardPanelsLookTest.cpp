// The missions panel (first week and a later week) and the access-tier panel for each tier, in
// English, Russian, German and Chinese at several window shapes: no text under 14 pixels, none out
// of its box or off the screen. The pictures go to build/.../shots/ to be looked at.
#include <gtest/gtest.h>

#include <functional>

#include "game/TextLook.h"
#include "game/match/MatchFixture.h"
#include "game/progression/DailyMissionPanel.h"
#include "game/progression/VipAccessPanel.h"

using namespace game;
using GPV = GamePlayVariable;
using engine::PlayerPrefs;

namespace {

struct Look {
    int w, h, language;
};

std::string Name(const Look& l) {
    return std::to_string(l.w) + "x" + std::to_string(l.h) + "_" + std::to_string(l.language);
}

class RewardPanelsLook : public matchtest::MatchTest, public ::testing::WithParamInterface<Look> {
  protected:
    void Check(engine::GameObject* panel, const std::string& what, int least = 8) {
        ASSERT_TRUE(panel && panel->activeInHierarchy()) << what;
        Frames(2);
        if (engine::Canvas* c = panel->GetComponent<engine::RectTransform>()->canvas()) c->Layout();
        const float W = static_cast<float>(engine::Screen::width), H = static_cast<float>(engine::Screen::height);
        (void)H;
        std::vector<engine::UIText*> texts;
        panel->GetComponentsInChildren(texts, false);
        int seen = 0;
        for (engine::UIText* t : texts) {
            if (!t->gameObject()->activeInHierarchy() || t->text.empty()) continue;
            ++seen;
            const std::string at = what + ": " + t->gameObject()->Path() + " \"" + t->text + "\"";
            EXPECT_GE(textlook::PixelSize(t), 14.0f) << at;
            EXPECT_LE(t->preferredHeight(), t->rectTransform()->size().y + t->shownFontSize()) << at << " runs out";
            engine::Rect r = textlook::Extent(t);
            // The carousel's pages out of its view are clipped away; those in view stay inside it.
            engine::Rect view{-1, -1, W + 2, H + 2};
            for (engine::Transform* p = t->transform(); p; p = p->parent())
                if (p->gameObject()->name == "viewVipAccess")
                    view = p->gameObject()->GetComponent<engine::RectTransform>()->ScreenRect();
            if (!textlook::Overlap(r, view)) continue;
            EXPECT_TRUE(r.x >= view.x - 1 && r.y >= view.y - 1 && r.x + r.w <= view.x + view.w + 1 &&
                        r.y + r.h <= view.y + view.h + 1)
                << at << " is off";
        }
        EXPECT_GE(seen, least) << what;
        textlook::Shot(*world, engine::Screen::width, engine::Screen::height,
                       "rewards_" + what + "_" + Name(GetParam()) + ".png");
    }
    void BootAt(const std::function<void()>& saved) {
        world.reset();
        engine::World::SetCurrent(nullptr);
        PlayerPrefs::SetInt(GPV::language, GetParam().language);
        saved();
        engine::Screen::ApplyWindowSize(GetParam().w, GetParam().h);
        Boot();
        Frames(2);
    }
};

TEST_P(RewardPanelsLook, EveryTextReadsInItsPlace) {
    // The first week's third day, with missions open, done and claimed.
    BootAt([] {
        PlayerPrefs::SetInt(GPV::isFirstMission, 1);
        PlayerPrefs::SetInt(GPV::dayMission, 3);
        PlayerPrefs::SetDate(GPV::lastOpenDayMission, engine::Clock::Today());
        PlayerPrefs::SetIntList(GPV::day1, {2, 2, 2, 2, 2, 2});
        PlayerPrefs::SetIntList(GPV::day2, {2, 1, 2, 0, 2, 0});
        PlayerPrefs::SetIntList(GPV::day3, {2, 1, 0, 0, 0, 0});
        PlayerPrefs::SetInt(GPV::countPlayModeCampain, 4);
    });
    UI().PressedMissionMainPanel();
    Seconds(0.5f);
    Check(UI().missionPanel, "missions_week1");
    // A later week's second day: the drawn bow and the day's number in the texts.
    BootAt([] {
        PlayerPrefs::SetInt(GPV::dayMission, 9);
        for (const char* key : {GPV::day1Week, GPV::day2Week, GPV::day3Week, GPV::day4Week, GPV::day5Week,
                                GPV::day6Week, GPV::day7Week})
            PlayerPrefs::SetIntList(key, {2, 3, 1, 2, 1, 1});
        PlayerPrefs::SetIntList(GPV::countMission, {20, 20, 20, 20, 20, 20, 20});
        PlayerPrefs::SetIntList(GPV::day1, {2, 2, 1, 2, 2, 1});
        PlayerPrefs::SetIntList(GPV::day2, {0, 0, 1, 0, 0, 0});
        PlayerPrefs::SetInt(GPV::countPassLevel, 5);
    });
    UI().PressedMissionMainPanel();
    Seconds(0.5f);
    Check(UI().missionPanel, "missions_week2");
    // The week's prize, as its chest opens it.
    UI().missionPanel->SetActive(false);
    UI().dailyMissions->GetGiftDailyMissionPanel->SetActive(true);
    UI().dailyMissions->GetGiftDailyMissionPanel->transform()->SetAsLastSibling();
    Check(UI().dailyMissions->GetGiftDailyMissionPanel, "missions_prize", 3);
    // Each tier on offer.
    const char* tiers[] = {"vip", "pro", "master"};
    for (int t = 0; t < 3; ++t) {
        BootAt([t] {
            PlayerPrefs::SetInt(GPV::isVipAccess, t >= 1 ? 1 : 0);
            PlayerPrefs::SetInt(GPV::isProAccess, t >= 2 ? 1 : 0);
        });
        UI().PressedVipAccessBtnMainPanel();
        Seconds(0.5f);
        Check(UI().vipAccessPanel, std::string("tier_") + tiers[t]);
        // A benefit page further round the carousel.
        Seconds(3.3f + 2.5f * static_cast<float>(t)); // between slides
        Check(UI().vipAccessPanel, std::string("tier_") + tiers[t] + "_turned");
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, RewardPanelsLook,
                         ::testing::Values(Look{1280, 720, 0}, Look{1280, 720, 3}, Look{1024, 768, 0},
                                           Look{1024, 768, 3}, Look{960, 720, 1}, Look{1280, 720, 1}, Look{1280, 720, 2},
                                           Look{720, 1280, 2}),
                         [](const auto& i) { return Name(i.param); });

} // namespace
