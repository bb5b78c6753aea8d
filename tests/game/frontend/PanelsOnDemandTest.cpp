// The menu's panels built on their first opening rather than at start-up: each comes up whole, in
// the current language, and stands among the interface's panels where the start-up would have
// built it, whatever order they are first opened in.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "game/match/MatchFixture.h"
#include "game/presentation/GoldChange.h"
#include "game/presentation/LanguageManager.h"
#include "engine/ui/SkeletonGraphic.h"
#include "game/presentation/SkeletonGraphicAnimtion.h"
#include "game/progression/BowStorePanel.h"
#include "game/progression/AccessoryUI.h"
#include "game/progression/OutfitStorePanel.h"

using namespace game;

namespace {

struct Lazy {
    const char* name;                          // the panel's object under UIManager
    std::function<void(UIManager&)> open;      // the menu's own operation
    std::function<void(UIManager&)> close;
    std::function<std::string(const ContentLanguage&)> title; // what its title reads
    std::function<void(UIManager&)> build;     // built without opening
    const char *after, *before;                // the start-up's panels it lies between
};

const std::vector<Lazy>& Panels() {
    static const std::vector<Lazy> panels = {
        {"bowStorePanel", [](UIManager& ui) { ui.PressedBowStoreBtnMainPanel(); },
         [](UIManager& ui) { ui.PressedBackBtnBowStorePanel(); },
         [](const ContentLanguage& c) { return c.bowStore; }, [](UIManager& ui) { ui.BowStore(); },
         "endgamePvPPanel", "blackListPanel"},
        {"outfitPanel", [](UIManager& ui) { ui.PressedOutFitBtnMainPanel(); },
         [](UIManager& ui) { ui.PressedBackBtnOutFitPanel(); },
         [](const ContentLanguage& c) { return c.outfit; }, [](UIManager& ui) { ui.OutfitStore(); },
         "endgamePvPPanel", "blackListPanel"},
        {"coinStorePanel", [](UIManager& ui) { ui.PressedCoinStoreMainPanel(); },
         [](UIManager& ui) { ui.PressedBackBtnCoinStorePanel(); },
         [](const ContentLanguage& c) { return c.coinStore; }, [](UIManager& ui) { ui.CoinStore(); },
         "ratePanel", "starterPackPanel"},
    };
    return panels;
}

class PanelsOnDemand : public matchtest::MatchTest {
  protected:
    std::vector<std::string> CanvasOrder() {
        std::vector<std::string> names;
        for (engine::Transform* c : UI().transform()->children()) names.push_back(c->gameObject()->name);
        return names;
    }
    engine::GameObject* Panel(const Lazy& p) {
        engine::Transform* t = UI().transform()->Find(p.name);
        return t ? t->gameObject() : nullptr;
    }
};

TEST_F(PanelsOnDemand, EachPanelIsBuiltOnItsFirstOpeningWholeAndInTheCurrentLanguage) {
    engine::PlayerPrefs::SetInt(GamePlayVariable::language, 1); // Russian from the first frame
    Boot();
    for (const Lazy& p : Panels()) {
        EXPECT_FALSE(Panel(p)) << p.name << " built at start";
        p.open(UI());
        Frames(2);
        engine::GameObject* panel = Panel(p);
        ASSERT_TRUE(panel && panel->activeInHierarchy()) << p.name;
        engine::Transform* title = panel->transform()->Find("card/titleTxt");
        ASSERT_TRUE(title) << p.name;
        const std::string shown = title->gameObject()->GetComponent<engine::UIText>()->text;
        EXPECT_EQ(shown, p.title(LanguageManager::instance->Content())) << p.name;
        EXPECT_NE(shown, "") << p.name;
        EXPECT_FALSE(UI().MenuShown()) << p.name;
        p.close(UI());
        Frames(2);
        EXPECT_FALSE(panel->activeInHierarchy()) << p.name;
        EXPECT_TRUE(UI().MenuShown()) << p.name;
    }
}

// A panel first opened after the window changed shape is laid out for that window, as it would be
// had it been built at start and followed the change.
TEST_F(PanelsOnDemand, APanelFirstOpenedAfterAResizeIsLaidOutForTheWindow) {
    Boot();
    engine::Screen::ApplyWindowSize(720, 1280);
    Frames(2);
    auto cardRect = [&](const Lazy& p) {
        engine::Transform* card = Panel(p) ? Panel(p)->transform()->Find("card") : nullptr;
        if (!card) return engine::Rect{};
        auto* rt = card->gameObject()->GetComponent<engine::RectTransform>();
        rt->canvas()->Refresh();
        return rt->ScreenRect();
    };
    for (const Lazy& p : Panels()) {
        p.open(UI());
        Frames(2);
        const engine::Rect first = cardRect(p);
        ASSERT_GT(first.w, 0) << p.name;
        // There and back: now laid out by the window's change like every panel of the start-up.
        engine::Screen::ApplyWindowSize(1280, 720);
        Frames(2);
        engine::Screen::ApplyWindowSize(720, 1280);
        Frames(2);
        const engine::Rect again = cardRect(p);
        EXPECT_FLOAT_EQ(first.x, again.x) << p.name;
        EXPECT_FLOAT_EQ(first.w, again.w) << p.name;
        EXPECT_FLOAT_EQ(first.y, again.y) << p.name;
        EXPECT_FLOAT_EQ(first.h, again.h) << p.name;
        p.close(UI());
        Frames(2);
    }
}

TEST_F(PanelsOnDemand, TheOrderOfFirstBuildsLeavesTheDrawOrderAsAtStart) {
    auto buildAll = [&](bool reversed) {
        Boot();
        std::vector<const Lazy*> order;
        for (const Lazy& p : Panels()) order.push_back(&p);
        if (reversed) std::reverse(order.begin(), order.end());
        for (const Lazy* p : order) p->build(UI());
        return CanvasOrder();
    };
    const std::vector<std::string> forward = buildAll(false);
    world.reset();
    engine::World::SetCurrent(nullptr);
    EXPECT_EQ(buildAll(true), forward);
    // Where the start-up built it: between the same panels, under the gold award.
    auto at = [&](const std::string& name) {
        return std::find(forward.begin(), forward.end(), name) - forward.begin();
    };
    for (const Lazy& p : Panels()) {
        EXPECT_LT(at(p.after), at(p.name)) << p.name;
        EXPECT_LT(at(p.name), at(p.before)) << p.name;
        EXPECT_LT(at(p.name), at("EffectGoldGiftPanel")) << p.name;
    }
}

// The outfit missions are judged at the home refresh whether or not the store was ever opened: an
// outfit whose mission is done is announced, and the store, opened afterwards, shows it won.
TEST_F(PanelsOnDemand, AnOutfitWonByItsMissionIsAnnouncedBeforeTheStoreIsBuilt) {
    engine::PlayerPrefs::SetInt(GamePlayVariable::arrowShootedCount, 100); // Forest Ranger's mission
    Boot();
    Frames(2);
    EXPECT_EQ(UI().outfitStore, nullptr);
    ASSERT_TRUE(UI().getNewWeaponPanel->activeInHierarchy());
    EXPECT_EQ(UI().nameNewWeapon->text, "Forest Ranger");
    UI().PressedNoThankGetNewWeaponPanel();
    Frames(2);
    UI().PressedOutFitBtnMainPanel();
    Frames(2);
    ASSERT_TRUE(UI().outfitStore);
    EXPECT_TRUE(UI().outfitStore->Usable(0));
    ASSERT_FALSE(UI().outfitStore->outfitUI.empty());
    EXPECT_TRUE(UI().outfitStore->outfitUI[0]->canUse);
}

// The start-up measures the title for the menu's layout: shown at the size it is given, the font is
// opened at no size but that one (each size the fit tries first costs another opening).
TEST_F(PanelsOnDemand, TheTitleShowsAtItsOwnSizeInEveryWindowShape) {
    for (engine::Vec2 shape : {engine::Vec2{1280, 720}, engine::Vec2{960, 720}, engine::Vec2{1920, 1080}}) {
        engine::Screen::ApplyWindowSize(static_cast<int>(shape.x), static_cast<int>(shape.y));
        Boot();
        engine::Transform* t = UI().mainPanel->transform()->Find("title");
        ASSERT_TRUE(t);
        auto* title = t->gameObject()->GetComponent<engine::UIText>();
        EXPECT_FLOAT_EQ(title->shownFontSize(), title->fontSize) << shape.x << "x" << shape.y;
        world.reset();
        engine::World::SetCurrent(nullptr);
    }
}

// The figures of the panels built hidden at start-up wait for their panel: the archer is not built
// for them before the player sees one.
TEST_F(PanelsOnDemand, TheHiddenPanelsFiguresCarryNoArcherUntilNeeded) {
    Boot();
    for (SkeletonGraphicAnimtion* f : {UI().animEndWinGame, UI().figureGetNewWeapon}) {
        ASSERT_TRUE(f);
        EXPECT_FALSE(f->skeletonGraphic && f->skeletonGraphic->valid()) << f->gameObject()->Path();
    }
}

} // namespace
