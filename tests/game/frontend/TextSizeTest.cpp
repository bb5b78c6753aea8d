// Every window shape at least 720 pixels on its shorter side: no shown text under 14 pixels high,
// and every panel, the displays, both archers and every button in view with nothing overlapping,
// on the main menu, the settings, the outfit store, the campaign's display and its result panels, the two-player
// display and its result. The pictures go to build/.../shots/ to be looked at.
#include <cmath>
#include <functional>

#include "game/TextLook.h"
#include "game/combat/FighterBuilder.h"
#include "game/match/MatchFixture.h"
#include "game/progression/OutfitStorePanel.h"
#include "game/progression/SuperScrollUI.h"

using namespace game;

namespace {

// w and h are window pixels; language is stored as it stands under GamePlayVariable::language
// before the boot.
struct Shape {
    int w, h, language;
};

// Gives "1280x720_3" for {1280, 720, 3}. It serves as both test name and picture suffix, so it
// must stay unique per shape and keep to letters, digits and underscores, which gtest demands of
// parameter names.
std::string Name(const Shape& s) {
    return std::to_string(s.w) + "x" + std::to_string(s.h) + "_" + std::to_string(s.language);
}

class ScreenShapes : public matchtest::MatchTest, public ::testing::WithParamInterface<Shape> {
  protected:
    // Boots at the shape and visits each screen: `check(containers, where)` gets the objects whose
    // shown children make up that screen.
    using Check = std::function<void(std::vector<engine::GameObject*>, const std::string&)>;
    // A failed ASSERT inside `check` returns only from the callback, so the walk still goes on to
    // the later screens.
    void Walk(const Check& check) {
        const Shape s = GetParam();
        // Language and window size are set before Boot so that the menu is built with them. The
        // second Boot below sets neither again and relies on these.
        engine::PlayerPrefs::SetInt(GamePlayVariable::language, s.language);
        engine::Screen::ApplyWindowSize(s.w, s.h);
        Boot();
        Frames(2);
        check({UI().mainPanel, UI().goldPanel}, "menu");
        UI().PressedSettingBtnMainPanel();
        Frames(2);
        check({UI().settingPanel, Find(UI().settingPanel, "card")}, "settings");
        UI().settingPanel->SetActive(false);
        // The store is built on its first opening, so outfitStore may be used only after this
        // press.
        UI().PressedOutFitBtnMainPanel();
        Frames(2);
        check({UI().outfitPanel, Find(UI().outfitPanel, "card"), Find(UI().outfitPanel, "card/shown")}, "outfit_store");
        // Pages count from 0, so the last is pageCount() - 1; the wait lets the scroll run before
        // the page is judged.
        UI().outfitStore->scroll->ShowPage(UI().outfitStore->scroll->pageCount() - 1);
        Seconds(1.5f);
        check({UI().outfitPanel, Find(UI().outfitPanel, "card"), Find(UI().outfitPanel, "card/shown")},
              "outfit_store_last_page");
        UI().GetOutfitUnlockOutfitPanel(5);
        Seconds(1);
        check({UI().getNewWeaponPanel, Find(UI().getNewWeaponPanel, "card")}, "new_outfit");
        UI().PressedNoThankGetNewWeaponPanel();
        UI().PressedBackBtnOutFitPanel();
        UI().PressedModeCampainBtnMainPanel();
        Seconds(1);
        check({UI().modeCampainPanel, UI().item->gameObject()}, "campaign_hud");
        // The result panels are switched on directly instead of being played to, one at a time so
        // that none is measured over another.
        for (engine::GameObject* p : {UI().endWinModeCampainPanel, UI().endLoseModeCampainPanel, UI().revivePanel}) {
            p->SetActive(true);
            Frames(1);
            check({p, Find(p, "card")}, p->name);
            p->SetActive(false);
        }
        // The two-player screens start from a fresh menu, not from the campaign left running. The
        // current world is cleared with the old one, before Boot makes the next.
        world.reset();
        engine::World::SetCurrent(nullptr);
        Boot();
        UI().PressedMode2PlayerBtnMainPanel();
        Seconds(1);
        check({UI().mode2PlayerPanel}, "pvp_hud");
        UI().endgamePvPPanel->SetActive(true);
        Frames(1);
        check({UI().endgamePvPPanel, Find(UI().endgamePvPPanel, "card")}, "pvp_result");
    }
    // Takes a path such as "card/shown" and gives null when nothing is there, which the checks
    // catch with ASSERT_TRUE(root).
    static engine::GameObject* Find(engine::GameObject* panel, const char* child) {
        engine::Transform* t = panel->transform()->Find(child);
        return t ? t->gameObject() : nullptr;
    }
    // Lays the canvas out at once, so that sizes read next are not left from before the panel was
    // shown. The object must have a RectTransform.
    static void LayOut(engine::GameObject* o) {
        if (engine::Canvas* c = o->GetComponent<engine::RectTransform>()->canvas()) c->Layout();
    }
    void Shot(const std::string& what) {
        textlook::Shot(*world, engine::Screen::width, engine::Screen::height,
                       "screen_" + what + "_" + Name(GetParam()) + ".png");
    }
};

TEST_P(ScreenShapes, NoShownTextIsUnder14Pixels) {
    // Both totals run over the whole walk, not one screen.
    int seen = 0;
    float least = 1000;
    Walk([&](std::vector<engine::GameObject*> roots, const std::string& where) {
        for (engine::GameObject* root : roots) {
            ASSERT_TRUE(root) << where;
            LayOut(root);
            std::vector<engine::UIText*> texts;
            root->GetComponentsInChildren(texts, false);
            for (engine::UIText* t : texts) {
                // Hidden and empty texts have no letters to measure. A text under a card is met
                // twice when both panel and card are roots, so `seen` counts visits, not distinct
                // texts.
                if (!t->gameObject()->activeInHierarchy() || t->text.empty()) continue;
                ++seen;
                least = std::min(least, textlook::PixelSize(t));
                EXPECT_GE(textlook::PixelSize(t), 14.0f)
                    << where << ": " << t->gameObject()->Path() << " \"" << t->text << "\"";
            }
        }
    });
    // Guards against a pass with hardly anything measured, as when the panels come up empty.
    EXPECT_GT(seen, 40);
    std::printf("%s: %d texts, the least %.1f px\n", Name(GetParam()).c_str(), seen, least);
}

// A piece of a screen: a shown child of one of its containers, as the player sees it (a text by its
// letters, anything else by its rect). Pieces may overlap only when one holds the other whole (a
// label on its backing, a card on the dim behind it).
TEST_P(ScreenShapes, EveryPieceIsInViewAndNoneOverlapsAnother) {
    Walk([&](std::vector<engine::GameObject*> roots, const std::string& where) {
        const float W = static_cast<float>(engine::Screen::width), H = static_cast<float>(engine::Screen::height);
        struct Piece {
            std::string path;
            engine::Rect r;
        };
        std::vector<Piece> pieces;
        for (engine::GameObject* root : roots) {
            ASSERT_TRUE(root) << where;
            LayOut(root);
            // Adds one object as a single piece; its children count only if it is itself given as
            // a root, which is why Walk passes cards beside their panels.
            auto add = [&](engine::GameObject* o) {
                auto* rt = o->GetComponent<engine::RectTransform>();
                if (!rt || !o->activeInHierarchy()) return;
                engine::Rect r = rt->ScreenRect();
                if (auto* t = o->GetComponent<engine::UIText>()) {
                    if (t->text.empty()) return;
                    // No more than the one line's leading past its box: wrapped lines stay inside.
                    EXPECT_LE(t->preferredHeight(), rt->size().y + t->shownFontSize())
                        << where << ": " << o->Path() << " runs out of its box: \"" << t->text << "\"";
                    // The letters, a line's em high each (the leading is not ink).
                    r = textlook::Extent(t);
                    // Equals PixelSize for any font size of 1 or more; the max only keeps a zero
                    // size from dividing by zero.
                    const float em = t->shownFontSize() * textlook::PixelSize(t) / std::max(t->shownFontSize(), 1.0f);
                    // A line is taken as 1.3 font sizes high: at size 20, a preferred height of 52
                    // gives 52 / 26 = 2 lines. With 20 pixel letters the ink is 40, and an extent
                    // 52 high is trimmed by 6 at top and bottom.
                    const float lines = std::max(1.0f, std::round(t->preferredHeight() / (t->shownFontSize() * 1.3f)));
                    const float ink = std::min(r.h, em * lines);
                    r.y += (r.h - ink) / 2;
                    r.h = ink;
                }
                if (r.w <= 0 || r.h <= 0) return;
                pieces.push_back({o->Path(), r});
            };
            // These two are small displays taken whole; any other root is only a container, judged
            // by its direct children.
            if (root == UI().goldPanel || root == UI().item->gameObject())
                add(root);
            else
                for (engine::Transform* c : root->transform()->children()) add(c->gameObject());
        }
        // One pixel of slack on each edge absorbs rounding: a span of 0 to 100 still holds one of
        // -1 to 101.
        auto holds = [](const engine::Rect& a, const engine::Rect& b) {
            return a.x <= b.x + 1 && a.y <= b.y + 1 && b.x + b.w <= a.x + a.w + 1 && b.y + b.h <= a.y + a.h + 1;
        };
        for (size_t i = 0; i < pieces.size(); ++i) {
            const engine::Rect& a = pieces[i].r;
            EXPECT_TRUE(a.x >= -1 && a.y >= -1 && a.x + a.w <= W + 1 && a.y + a.h <= H + 1)
                << where << ": " << pieces[i].path << " is off the screen (" << a.x << ", " << a.y << ", " << a.w
                << "x" << a.h << ")";
            // Each pair is met once, so holding is tried both ways round. Pieces of different
            // roots are compared too, such as the menu's buttons with the gold display.
            for (size_t j = i + 1; j < pieces.size(); ++j) {
                const engine::Rect& b = pieces[j].r;
                EXPECT_TRUE(!textlook::Overlap(a, b) || holds(a, b) || holds(b, a))
                    << where << ": " << pieces[i].path << " overlaps " << pieces[j].path << " (" << a.x << ", " << a.y << ", " << a.w << "x" << a.h << " / " << b.x << ", " << b.y << ", " << b.w << "x" << b.h << ")";
            }
        }
        // The archers stand in the world, not on the canvas, so they are checked through the
        // camera.
        if (where == "campaign_hud" || where == "pvp_hud") {
            engine::Camera* cam = engine::Camera::main();
            ASSERT_TRUE(cam);
            int fighters = 0;
            for (engine::Transform* c : M().characterTF->children()) {
                auto* rig = c->gameObject()->GetComponent<FighterParts>();
                if (!rig) continue;
                ++fighters;
                // Two points stand for the whole archer: one 0.95 units above the head part's
                // position, and the left foot.
                for (engine::Vec3 p : {rig->Part(BodyPart_StickMan::Head)->position() + engine::Vec3{0, 0.95f, 0},
                                       rig->Part(BodyPart_StickMan::L_Foot)->position()}) {
                    engine::Vec3 s = cam->WorldToScreenPoint(p);
                    EXPECT_TRUE(s.x >= 0 && s.x <= W && s.y >= 0 && s.y <= H) << where << ": an archer is off";
                }
            }
            // Also fails when no archer was found, where the loop above would have checked
            // nothing.
            EXPECT_EQ(fighters, 2) << where;
        }
        // Failed EXPECTs do not stop the callback, so the picture is still taken for a screen with
        // overlaps.
        Shot(where);
    });
}

// Both tests run once for each shape. Repeating a size and language pair would give two tests the
// same name, which gtest refuses.
INSTANTIATE_TEST_SUITE_P(Windows, ScreenShapes,
                         ::testing::Values(Shape{1280, 720, 0}, Shape{1280, 720, 3}, Shape{960, 720, 0},
                                           Shape{960, 720, 3}, Shape{960, 720, 2}, Shape{1024, 768, 0},
                                           Shape{1024, 768, 1}, Shape{720, 1280, 0}, Shape{720, 1280, 3},
                                           Shape{720, 1280, 2}, Shape{2560, 1080, 0}, Shape{2560, 1080, 3},
                                           Shape{1920, 1080, 0}, Shape{1920, 1080, 1}),
                         [](const auto& i) { return Name(i.param); });

} // namespace
