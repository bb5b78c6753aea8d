// The animated archer on the new-item panel (an outfit won, a bow won and soon shot) and on the win
// panel (the next boss), at wide and 4:3 window shapes in English and Chinese: each is drawn inside
// its panel's card in the colours of what it shows. The pictures go to build/.../shots/.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/draw/Renderer.h"
#include "game/TextLook.h"
#include "game/content/GameContent.h"
#include "game/frontend/UIManager.h"
#include "game/match/MatchFixture.h"
#include "game/presentation/SkeletonGraphicAnimtion.h"

using namespace game;

namespace {

// Opens the menu panels that show an animated archer, renders the whole world off screen and
// judges the picture by its pixels. The fixture boots the game anew for each Shape, so every test
// runs at two window sizes in two languages. A test finds the figure's box on screen, checks that
// it lies within the panel's card, and counts the pixels in the box that have the colour of the
// outfit or bow on show. The same pictures are saved for the eye.
struct Shape {
    int w, h, language;
};

// Serves both the picture files and the test names, for example "1024x768_zh". GoogleTest accepts
// only letters, digits and underscores in a parameter's name, so no other separator will do.
std::string Name(const Shape& s) {
    return std::to_string(s.w) + "x" + std::to_string(s.h) + (s.language == 3 ? "_zh" : "_en");
}

class MenuFigurePanels : public matchtest::MatchTest, public ::testing::WithParamInterface<Shape> {
  protected:
    // The base SetUp writes language 0 and a 1280x720 window, so the parameter's values go in
    // after it, and before Boot so that the scene is built with them.
    void SetUp() override {
        MatchTest::SetUp();
        engine::PlayerPrefs::SetInt(GamePlayVariable::language, GetParam().language);
        engine::Screen::ApplyWindowSize(GetParam().w, GetParam().h);
        Boot();
        Frames(2);
    }
    // The target has exactly the window's size, so a box from ScreenRect can be used as pixel
    // coordinates in the returned image.
    engine::Image Draw(const std::string& name) {
        auto r = engine::Renderer::CreateOffscreen(engine::Screen::width, engine::Screen::height);
        EXPECT_TRUE(r);
        engine::RenderWorld(*world, *r);
        engine::Image img = r->Capture();
        img.SavePng(textlook::ShotDir() / (name + "_" + Name(GetParam()) + ".png"));
        return img;
    }
    // Measures the figure's parent, which is the box laid out for it, and not the figure's own
    // transform.
    static engine::Rect ScreenBox(const SkeletonGraphicAnimtion* fig) {
        return fig->transform()->parent()->gameObject()->GetComponent<engine::RectTransform>()->ScreenRect();
    }
    // Counts the pixels of one colour in the part of the box that lies on the image; a box wholly
    // outside gives 0. The tolerance of 0.02 per channel is about 5 steps of 255, enough for
    // rounding but too little for a different shade.
    static int CountIn(const engine::Image& img, engine::Rect box, engine::Color c) {
        int n = 0;
        for (int y = std::max(0, static_cast<int>(box.y)); y < std::min(img.height(), static_cast<int>(box.y + box.h)); ++y)
            for (int x = std::max(0, static_cast<int>(box.x)); x < std::min(img.width(), static_cast<int>(box.x + box.w));
                 ++x) {
                engine::Color p = img.GetPixel(x, y);
                n += std::fabs(p.r - c.r) < 0.02f && std::fabs(p.g - c.g) < 0.02f && std::fabs(p.b - c.b) < 0.02f;
            }
        return n;
    }
    // The figure's box lies inside the card it is shown on.
    static void ExpectInside(engine::Rect box, engine::GameObject* panel) {
        // The panel must have a direct child named "card". The comparisons below allow one pixel
        // of slack on each side for rounding.
        engine::Rect card = panel->transform()->Find("card")->gameObject()->GetComponent<engine::RectTransform>()->ScreenRect();
        EXPECT_GE(box.x, card.x - 1);
        EXPECT_GE(box.y, card.y - 1);
        EXPECT_LE(box.x + box.w, card.x + card.w + 1);
        EXPECT_LE(box.y + box.h, card.y + card.h + 1);
    }
};

TEST_P(MenuFigurePanels, NewItemShowsTheOutfitAndTheBowOnAnArcher) {
    const GameContent& c = GameContent::Get();
    const OutfitTemplate& outfit = c.outfits.Get(4);
    // This call takes a number one above the outfit's id, while the bow's call further down takes
    // the id itself. The colour check below would catch a shift by one.
    UI().GetOutfitUnlockOutfitPanel(outfit.id + 1);
    Frames(30);
    ASSERT_TRUE(UI().figureGetNewWeapon->gameObject()->activeInHierarchy());
    engine::Rect box = ScreenBox(UI().figureGetNewWeapon);
    ExpectInside(box, UI().getNewWeaponPanel);
    engine::Image shown = Draw("newitem_outfit");
    EXPECT_GT(CountIn(shown, box, outfit.skin), 100) << "the outfit's body colour";
    // Closes the panel so that the bow is shown on a freshly opened one.
    UI().PressedNoThankGetNewWeaponPanel();

    const BowTemplate& bow = c.bows.Get(12);
    UI().GetBowUnlockBowStorePanel(bow.id);
    Frames(30);
    // Exactly one figure may hang here; a second would mean that an earlier one was left behind.
    ASSERT_EQ(UI().newBowGetNewWeaponPanel->childCount(), 1);
    auto* holder = UI().newBowGetNewWeaponPanel->GetChild(0)->GetChild(0)->gameObject();
    auto* archer = holder->GetComponent<SkeletonGraphicAnimtion>();
    ASSERT_TRUE(archer);
    box = ScreenBox(archer);
    ExpectInside(box, UI().getNewWeaponPanel);
    engine::Image idle = Draw("newitem_bow");
    EXPECT_GT(CountIn(idle, box, bow.look.bowColor), 30) << "the won bow in hand";
    // About a second after opening the archer draws it: mid-draw the arrow lies on the string.
    Seconds(1.2f);
    // The picture is taken 30 + 72 = 102 frames after opening, about 1.7 s, which falls within the
    // draw.
    engine::Image drawing = Draw("newitem_bow_attack");
    EXPECT_GT(CountIn(drawing, box, bow.look.arrowColor), 20) << "the bow's arrow on the string";
}

TEST_P(MenuFigurePanels, TheWinPanelShowsTheNextBossInItsOutfit) {
    UI().PressedModeCampainBtnMainPanel();
    Seconds(0.5f);
    // The panel is opened directly, without the manager's end of match that normally raises the
    // level, so the level is raised by hand. The expected outfit is then looked up for this new
    // level.
    GC().level += 1; // the level just won
    UI().OnWinGameModeCampain(false);
    Frames(30);
    SkeletonGraphicAnimtion* boss = UI().animEndWinGame;
    ASSERT_TRUE(boss && boss->gameObject()->activeInHierarchy());
    const OutfitTemplate& outfit = GameContent::Get().outfits.Get(M().BossOutfitId(GC().level));
    engine::Rect box = ScreenBox(boss);
    ExpectInside(box, UI().endWinModeCampainPanel);
    engine::Image img = Draw("win_next_boss");
    EXPECT_GT(CountIn(img, box, outfit.skin), 60) << outfit.nameOutfit;
}

INSTANTIATE_TEST_SUITE_P(Windows, MenuFigurePanels,
                         ::testing::Values(Shape{1280, 720, 0}, Shape{1024, 768, 0}, Shape{1280, 720, 3},
                                           Shape{1024, 768, 3}),
                         [](const auto& info) { return Name(info.param); });

} // namespace
