// The menus' animated archer: how it is dressed from an outfit's and a bow's ids, its idle, attack
// and walk cycle stepped through time (the upgrade cutting in anywhere), and how it draws inside its
// box on the real renderer.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "engine/draw/Renderer.h"
#include "engine/ui/SkeletonGraphic.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/WidgetDrawTestSupport.h"
#include "game/content/GameContent.h"
#include "game/presentation/MenuArcher.h"
#include "game/presentation/SkeletonGraphicAnimtion.h"

using namespace game;
using namespace engine;
using widgettest::kFrame;

namespace {

// Ids are matched as text, not as numbers: "3" gives "set3" while "03" keeps its zero and gives
// "set03". Zero, negative, blank and unknown ids fall back to "empty", and "santa" counts only
// behind its number, as in "20_santa".
TEST(MenuFigureNames, OutfitAndBowIdsPickSkinAndWeapons) {
    struct Case {
        const char* id;
        const char* skin;
    } skins[] = {{"0", "empty"},      {"-2", "empty"},        {"", "empty"},           {"soon", "empty"},
                 {"3", "set3"},       {"03", "set03"},        {"12", "set12"},         {"19_elf", "set19_elf"},
                 {"_VIP", "set_VIP"}, {"20_santa", "santa"},  {"santa", "empty"}};
    for (const Case& c : skins) EXPECT_EQ(SkeletonGraphicAnimtion::SkinName(c.id), c.skin) << c.id;

    // A numbered bow and its arrow are named differently: "12" gives "bowl/bow12" but plain
    // "arrow/12". Several ids can share one look, as "pine" and "xmas_pine2" do.
    struct Weapon {
        const char *id, *bow, *arrow;
    } weapons[] = {{"12", "bowl/bow12", "arrow/12"},
                   {"0", "bowl/bow0", "arrow/0"},
                   {"VIP", "bowl/VIP", "arrow/VIP"},
                   {"7V", "bowl/VIP", "arrow/VIP"},
                   {"pine", "bowl/pine_bow", "arrow/pine_arrow"},
                   {"xmas_pine2", "bowl/pine_bow", "arrow/pine_arrow"},
                   {"reindeer", "bowl/reindeer_bow", "arrow/reindeer_arrow"}};
    for (const Weapon& w : weapons) {
        EXPECT_EQ(SkeletonGraphicAnimtion::BowAttachment(w.id), w.bow) << w.id;
        EXPECT_EQ(SkeletonGraphicAnimtion::ArrowAttachment(w.id), w.arrow) << w.id;
    }
}

// The shipped catalogues and the archer built from them agree: whatever a caller passes from an
// outfit or a bow finds its look.
TEST(MenuFigureAssets, EveryOutfitAndBowOfTheCataloguesHasItsLook) {
    const GameContent& c = GameContent::Get();
    Skeleton s(menuarcher::Shared());
    const int bowSlot = s.data()->FindSlot(menuarcher::kBowSlot);
    const int arrowSlot = s.data()->FindSlot(menuarcher::kArrowSlot);
    for (const OutfitTemplate& t : c.outfits.all()) {
        std::string skin = SkeletonGraphicAnimtion::SkinName(t.idAnim);
        // "empty" is itself a skin that can be worn, so SetSkin alone would not show that an
        // outfit's id had failed to match.
        ASSERT_NE(skin, "empty") << t.nameOutfit;
        ASSERT_TRUE(s.SetSkin(skin)) << t.nameOutfit;
        // The slots are reset once the new skin is on and only then read. One skeleton serves the
        // whole loop, so what is read must come from this outfit and not the one before.
        s.SetSlotsToSetupPose();
        const Attachment* head = s.FindSlot("Head")->attachment;
        ASSERT_NE(head, nullptr);
        EXPECT_EQ(head->parts.front().color, t.skin) << t.nameOutfit;
        int worn = 0;
        // A live slot holds only its index, so its name is looked up in the shared data. Filled
        // slots whose name ends in "Wear" add one each, and empty ones add nothing.
        for (const Slot& slot : s.slots())
            worn += slot.attachment && std::string_view(s.data()->slots()[slot.index].name).ends_with("Wear");
        EXPECT_GE(worn, 2) << t.nameOutfit << " wears almost nothing";
    }
    for (const BowTemplate& b : c.bows.bows()) {
        const Attachment* bow = s.GetAttachment(bowSlot, SkeletonGraphicAnimtion::BowAttachment(b.idAnim));
        const Attachment* arrow = s.GetAttachment(arrowSlot, SkeletonGraphicAnimtion::ArrowAttachment(b.idAnim));
        ASSERT_NE(bow, nullptr) << b.nameBow;
        ASSERT_NE(arrow, nullptr) << b.nameBow;
        EXPECT_EQ(bow->parts.front().color, b.look.bowColor) << b.nameBow;
        // One shaft per arrow the bow looses at once.
        int shafts = 0;
        // The comparison adds 1 for a capsule and 0 for another shape, so an arrow of three
        // capsules and three other parts counts as three shafts.
        for (const auto& p : arrow->parts) shafts += p.shape.kind == ShapeKind::Capsule;
        EXPECT_EQ(shafts, b.ArrowsPerShot()) << b.nameBow;
    }
    // The cycle tests below compare against these names, so a renamed animation shows here first.
    for (const char* a : {"idle01", "attack", "update", "walk"}) EXPECT_NE(s.data()->FindAnimation(a), nullptr) << a;
}

class MenuFigureCycle : public widgettest::WidgetWorld {
  protected:
    void SetUp() override {
        WidgetWorld::SetUp();
        // Time starts from zero for each test, so the phases fall at the same moments whatever ran
        // before.
        Time::ticks = 0;
        holder = UIImage::Create(canvas->transform(), "holder", Anchor::Center, {0, 0}, {300, 300})->transform();
    }
    void Make(bool isMove) { fig = CreateMenuFigure(holder, {240, 240}, isMove); }
    // Turns seconds into frames at 60 a second, so 0.2 s is 12 frames. Rounding matters because a
    // product such as 41.9999 would otherwise be cut to 41 and lose a frame.
    void Seconds(float s) { Frames(static_cast<int>(std::lround(s * 60))); }
    // Track 0 carries the body's animation and track 1 the walk laid over it. An empty track reads
    // as "", which is how the tests check that the walk has stopped.
    std::string Playing(int track = 0) {
        TrackEntry* e = fig->skeletonGraphic->state().GetCurrent(track);
        return e && e->animation() ? e->animation()->name() : "";
    }
    float X() const { return fig->transform()->localPosition().x; }

    Transform* holder = nullptr;
    // Playing and X read this figure, so a test has to call Make or assign it before using them.
    SkeletonGraphicAnimtion* fig = nullptr;
};

// Dressing a figure puts the rule's skin and weapons on its skeleton; an isVIP figure wears the VIP
// set from its first frame whatever it was dressed in.
TEST_F(MenuFigureCycle, DressingSetsTheSkinAndBothWeaponSlots) {
    struct Case {
        const char *outfit, *bow, *skin, *bowName, *arrowName;
    } cases[] = {{"0", "0", "empty", "bowl/bow0", "arrow/0"},
                 {"05", "12", "set05", "bowl/bow12", "arrow/12"},
                 {"20_santa", "pine", "santa", "bowl/pine_bow", "arrow/pine_arrow"},
                 {"_VIP", "VIP", "set_VIP", "bowl/VIP", "arrow/VIP"},
                 {"18", "reindeer", "set18", "bowl/reindeer_bow", "arrow/reindeer_arrow"}};
    Make(false);
    // The reference is taken once and read after each dressing, so the test relies on
    // SetSkinAndWeapon changing this same skeleton in place.
    const Skeleton& s = fig->skeletonGraphic->skeleton();
    auto shown = [&](const char* slot) { return s.FindSlot(slot)->attachment ? s.FindSlot(slot)->attachment->name : ""; };
    for (const Case& c : cases) {
        // The same figure is dressed again for each case, so a skin or weapon left over from the
        // case before would fail the next one.
        fig->SetSkinAndWeapon(c.outfit, c.bow);
        ASSERT_TRUE(s.skin()) << c.outfit;
        EXPECT_EQ(s.skin()->name(), c.skin);
        EXPECT_EQ(shown(menuarcher::kBowSlot), c.bowName);
        EXPECT_EQ(shown(menuarcher::kArrowSlot), c.arrowName);
    }
    SkeletonGraphicAnimtion* vip = CreateMenuFigure(holder, {240, 240}, false);
    vip->isVIP = true;
    vip->SetSkinAndWeapon("05", "12");
    Frame();
    const Skeleton& v = vip->skeletonGraphic->skeleton();
    EXPECT_EQ(v.skin()->name(), "set_VIP");
    EXPECT_EQ(v.FindSlot(menuarcher::kBowSlot)->attachment->name, "bowl/VIP");
    EXPECT_EQ(v.FindSlot(menuarcher::kArrowSlot)->attachment->name, "arrow/VIP");
}

// Figures built under a hidden panel (start-up's HiddenFigures) carry no archer until they are
// needed: dressing one builds it dressed; showing one idles it from its first shown frame.
TEST_F(MenuFigureCycle, AFigureBuiltHiddenTakesTheArcherWhenDressedOrShown) {
    holder->gameObject()->SetActive(false);
    SkeletonGraphicAnimtion *dressed = nullptr, *shown = nullptr;
    {
        // The guard lives only to the closing brace: both figures are built under it, while the
        // dressing and showing below happen after it has gone.
        const HiddenFigures hidden;
        dressed = CreateMenuFigure(holder, {240, 240}, false);
        shown = CreateMenuFigure(holder, {240, 240}, false);
    }
    // Running frames under the hidden panel shows that time alone does not build an archer.
    Frames(3);
    auto graphic = [](SkeletonGraphicAnimtion* f) { return f->GetComponent<SkeletonGraphic>(); };
    EXPECT_FALSE(graphic(dressed)->valid());
    EXPECT_FALSE(graphic(shown)->valid());
    dressed->SetSkinAndWeapon("05", "12");
    ASSERT_TRUE(graphic(dressed)->valid());
    EXPECT_EQ(graphic(dressed)->skeleton().skin()->name(), "set05");
    // Dressing one figure must not build the other's archer.
    EXPECT_FALSE(graphic(shown)->valid());
    holder->gameObject()->SetActive(true);
    Frame();
    ASSERT_TRUE(shown->skeletonGraphic->valid());
    fig = shown;
    EXPECT_EQ(Playing(), "idle01");
    EXPECT_TRUE(shown->isRun);
    EXPECT_NE(shown->skeletonGraphic->skeleton().FindSlot(menuarcher::kBowSlot), nullptr);
}

struct CycleCase {
    const char* name;
    bool isMove;
    float idleSeconds; // before the attack
};

class MenuFigurePhases : public MenuFigureCycle, public ::testing::WithParamInterface<CycleCase> {};

TEST_P(MenuFigurePhases, IdleAttackThenBackToTheCycle) {
    const CycleCase& c = GetParam();
    Make(c.isMove);
    if (c.isMove) {
        EXPECT_FLOAT_EQ(fig->startLocalPosX, -SkeletonGraphicAnimtion::kWalk);
        EXPECT_FALSE(fig->isRun) << "a walker waits off its box until it is walked in";
        // The walk-in is started by hand through the handler that follows a finished walk-out, so
        // the walker enters the cycle at the point where it comes back in.
        fig->OnCompleteTweenEndAnim();
        Seconds(0.5f);
        EXPECT_GT(X(), -400);
        EXPECT_LT(X(), 0);
        EXPECT_EQ(Playing(1), "walk");
        Seconds(0.5f);
        EXPECT_FLOAT_EQ(X(), 0);
        // The position reaches 0 on the last step of the move, and one more frame is allowed
        // before isRun and the walk track are checked.
        Frame();
        EXPECT_TRUE(fig->isRun);
        EXPECT_EQ(Playing(1), "");
    }
    EXPECT_TRUE(fig->isRun);
    EXPECT_EQ(Playing(), "idle01");
    // The switch to the attack is bracketed: 0.1 s before the idle time is up the figure still
    // idles, and 0.1 s after it the attack plays.
    Seconds(c.idleSeconds - 0.1f);
    EXPECT_EQ(Playing(), "idle01");
    Seconds(0.2f);
    EXPECT_EQ(Playing(), "attack");
    EXPECT_FALSE(fig->isRun);
    // The attack began about 0.1 s ago, so this stops about 0.1 s short of kAfterAttack, and the
    // 0.2 s that follow pass it by the same amount.
    Seconds(SkeletonGraphicAnimtion::kAfterAttack - 0.2f); // EndAnim still waiting
    EXPECT_EQ(Playing(), "attack");
    EXPECT_FLOAT_EQ(X(), 0);
    Seconds(0.2f);
    if (!c.isMove) {
        EXPECT_EQ(Playing(), "idle01");
        EXPECT_TRUE(fig->isRun);
        // The idle clock has started again from zero: only about 0.1 s has passed since EndAnim.
        EXPECT_LT(fig->curTime, 0.2f);
        return;
    }
    // Out 400 to the right over a second, then back to the start and in again.
    EXPECT_GT(X(), 0);
    // The walk-out is about 0.1 s old here, so the next checks fall near 0.6 s and 0.9 s of its
    // one second. The one after falls near 1.1 s, when the figure has jumped to the left and is
    // coming in.
    Seconds(0.5f);
    EXPECT_GT(X(), 100);
    EXPECT_LT(X(), 400);
    Seconds(0.3f);
    EXPECT_GT(X(), 300);
    Seconds(0.2f);
    EXPECT_LT(X(), -250) << "snapped back to the start and walking in";
    EXPECT_FALSE(fig->isRun);
    EXPECT_EQ(Playing(), "idle01");
    Seconds(1);
    EXPECT_FLOAT_EQ(X(), 0);
    EXPECT_TRUE(fig->isRun);
}

// The idle times come from the class's own constants, so the test follows them when they change.
// The last argument turns each case's name into its test's name, which GoogleTest allows only
// letters and digits in.
INSTANTIATE_TEST_SUITE_P(Kinds, MenuFigurePhases,
                         ::testing::Values(CycleCase{"Standing", false, SkeletonGraphicAnimtion::kStandingIdle},
                                           CycleCase{"Walker", true, SkeletonGraphicAnimtion::kWalkerIdle}),
                         [](const auto& info) { return std::string(info.param.name); });

// The upgrade cuts in at any phase, stands the figure at x 0 for its celebration, and returns to the
// cycle through EndAnim.
struct UpgradeCase {
    const char* name;
    bool isMove;
    float at; // seconds after the walk-in (walker) or the start
};

class MenuFigureUpgrade : public MenuFigureCycle, public ::testing::WithParamInterface<UpgradeCase> {};

TEST_P(MenuFigureUpgrade, InterruptsAndReturnsThroughEndAnim) {
    const UpgradeCase& c = GetParam();
    Make(c.isMove);
    if (c.isMove) {
        fig->OnCompleteTweenEndAnim();
        // The walk-in takes one second, and the extra 0.1 s lets it finish, so the case's time
        // counts from a walker that is already standing.
        Seconds(1.1f);
    }
    Seconds(c.at);
    fig->OnUpgradeAnim();
    EXPECT_TRUE(fig->isUpgrading);
    // Checked before a frame runs: the upgrade itself puts the figure at 0, and no later step is
    // waited for.
    EXPECT_FLOAT_EQ(X(), 0);
    Frame();
    EXPECT_EQ(Playing(), "update");
    EXPECT_EQ(Playing(1), "");
    // Long enough for a walk-out or walk-in that was not cancelled to move the figure away from 0.
    Seconds(1.5f);
    EXPECT_FLOAT_EQ(X(), 0) << "no move left running";
    EXPECT_TRUE(fig->isUpgrading);
    // That makes about 2.1 s since the upgrade, so the celebration has to end between 1.5 s and
    // 2.1 s. isRun stays false until EndAnim starts the cycle again.
    Seconds(0.6f);
    EXPECT_FALSE(fig->isUpgrading);
    EXPECT_FALSE(fig->isRun);
    EXPECT_EQ(Playing(), "idle01"); // queued after the celebration
    Seconds(SkeletonGraphicAnimtion::kAfterAttack);
    if (c.isMove) {
        EXPECT_GT(X(), 0) << "walking out";
        // Covers a second out, a second in and a little over.
        Seconds(2.2f);
        EXPECT_FLOAT_EQ(X(), 0);
    }
    EXPECT_TRUE(fig->isRun);
}

// The times are plain seconds and the test does not check which phase it cut into. If the idle or
// after-attack constants change, these must move with them for each case to match its name.
INSTANTIATE_TEST_SUITE_P(Phases, MenuFigureUpgrade,
                         ::testing::Values(UpgradeCase{"StandingIdle", false, 1},
                                           UpgradeCase{"StandingAttack", false, 4.5f},
                                           UpgradeCase{"StandingAfterAttack", false, 5.5f},
                                           UpgradeCase{"WalkerIdle", true, 1},
                                           UpgradeCase{"WalkerAttack", true, 2.5f},
                                           UpgradeCase{"WalkerWalkingOut", true, 4.5f},
                                           UpgradeCase{"WalkerWalkingIn", true, 5.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace {

class MenuFigureDraw : public widgettest::WidgetDraw {
  protected:
    void SetUp() override {
        WidgetDraw::SetUp();
        Time::ticks = 0;
        // The card is larger than the figure's box, so anything drawn past the box lands on a flat
        // colour and shows as a changed pixel.
        card = UIImage::Create(canvas->transform(), "card", Anchor::Center, {0, 0}, {420, 320}, Color::Rgb(0x243447))
                   ->transform();
    }
    // The figure's box on the screen (one canvas unit is one pixel here).
    static SDL_Rect BoxOnScreen(Vec2 size) {
        // The box is centred, so a 200 by 240 figure starts 100 pixels left of the middle and 120
        // above it.
        return {static_cast<int>(kW / 2 - size.x / 2), static_cast<int>(kH / 2 - size.y / 2), static_cast<int>(size.x),
                static_cast<int>(size.y)};
    }
    // The right and bottom edges are exclusive: a box at 10 that is 200 wide holds x from 10 to
    // 209, and a margin of 1 widens that to 9 to 210.
    static bool Inside(const SDL_Rect& r, int x, int y, int margin = 0) {
        return x >= r.x - margin && x < r.x + r.w + margin && y >= r.y - margin && y < r.y + r.h + margin;
    }
    static int CountNear(const Image& img, Color c) {
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) n += widgettest::ColorNear(img.GetPixel(x, y), c, 0.02f);
        return n;
    }
    // The pictures are for looking at; no check reads them back.
    static void Keep(const Image& img, const std::string& name) {
        std::filesystem::path dir = std::filesystem::path(QUIVER_BINARY).parent_path() / "shots";
        std::filesystem::create_directories(dir);
        img.SavePng(dir / name);
    }
    Transform* card = nullptr;
};

// Dressed in an outfit and a bow, the figure draws in their colours and nowhere outside its box;
// a walker waiting off its box draws nothing at all.
TEST_F(MenuFigureDraw, DrawsTheOutfitAndBowInsideItsBox) {
    const GameContent& c = GameContent::Get();
    const OutfitTemplate& outfit = c.outfits.Get(4);
    const BowTemplate& bow = c.bows.Get(12);
    // Drawn before the figure exists, so whatever differs later is the figure's doing.
    Image bare = Draw();

    const Vec2 size{200, 240};
    SkeletonGraphicAnimtion* fig = CreateMenuFigure(card, size, false);
    fig->SetSkinAndWeapon(outfit.idAnim, bow.idAnim);
    Frames(2);
    Image dressed = Draw();
    Keep(dressed, "menu_figure_idle.png");

    const SDL_Rect box = BoxOnScreen(size);
    int changed = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            if (bare.GetPixel(x, y) == dressed.GetPixel(x, y)) continue;
            ++changed;
            ASSERT_TRUE(Inside(box, x, y, 1)) << "drawn outside its box at " << x << "," << y;
        }
    // A figure that drew nothing would pass the box check, so it must also change a fair part of
    // the box's 48,000 pixels.
    EXPECT_GT(changed, 2000);
    EXPECT_GT(CountNear(dressed, outfit.skin), 150) << "the outfit's body colour";
    EXPECT_GT(CountNear(dressed, outfit.pieces.front().shapes.front().color), 40) << "its first piece";
    EXPECT_GT(CountNear(dressed, bow.look.bowColor), 30) << "the bow";

    // Mid-attack the arrow is drawn on the string: the arrow's colour shows.
    fig->skeletonGraphic->state().SetAnimation(0, "attack", false);
    // Fifty frames are about 0.83 s into the attack, which was set directly to avoid waiting out
    // the idle time.
    Frames(50);
    Image drawing = Draw();
    Keep(drawing, "menu_figure_attack.png");
    EXPECT_GT(CountNear(drawing, bow.look.arrowColor), 20);

    // The first figure wears the same outfit on the same card, so it is hidden or its colours
    // would be counted as the walker's.
    fig->gameObject()->SetActive(false);
    SkeletonGraphicAnimtion* walker = CreateMenuFigure(card, size, true);
    walker->SetSkinAndWeapon(outfit.idAnim, bow.idAnim);
    Frames(2);
    Image waiting = Draw();
    // Compared with the bare card rather than with zero, since the background may hold pixels near
    // that colour.
    EXPECT_EQ(CountNear(waiting, outfit.skin), CountNear(bare, outfit.skin)) << "clipped by its box";
}

// Walking in (half through the box's left edge) and hopping in the celebration, the figure stays
// clipped to its box.
TEST_F(MenuFigureDraw, WalkingAndCelebratingStayInsideTheBox) {
    Image bare = Draw();
    const Vec2 size{200, 240};
    SkeletonGraphicAnimtion* fig = CreateMenuFigure(card, size, true);
    fig->SetSkinAndWeapon("11", "3");
    fig->OnCompleteTweenEndAnim();
    const SDL_Rect box = BoxOnScreen(size);
    // ASSERT_TRUE returns from the lambda only, so a stray pixel ends this picture's check and the
    // test goes on to the next.
    auto expectInBox = [&](const Image& img, const char* what) {
        int changed = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                if (bare.GetPixel(x, y) == img.GetPixel(x, y)) continue;
                ++changed;
                ASSERT_TRUE(Inside(box, x, y, 1)) << what << " drawn outside its box at " << x << "," << y;
            }
        EXPECT_GT(changed, 500) << what;
    };
    // Forty-five frames are 0.75 s of the one-second walk-in. The 60 that follow bring it to 1.75
    // s, so the upgrade starts from a standing figure.
    Frames(45);
    Image walking = Draw();
    Keep(walking, "menu_figure_walk.png");
    expectInBox(walking, "walking in");
    Frames(60);
    fig->OnUpgradeAnim();
    Frames(22);
    Image hop = Draw();
    Keep(hop, "menu_figure_update.png");
    expectInBox(hop, "hopping");
}

// On a retained renderer an animating figure damages only its own box.
TEST_F(MenuFigureDraw, AnimatingDamagesOnlyItsBox) {
    const Vec2 size{200, 240};
    SkeletonGraphicAnimtion* fig = CreateMenuFigure(card, size, false);
    fig->SetSkinAndWeapon("07", "5");
    renderer->SetRetained(true);
    // One frame is drawn before the loop, so the damage from first showing the figure is not
    // counted against its box.
    Frames(1);
    Draw();
    const SDL_Rect box = BoxOnScreen(size);
    const int tile = Damage::kTile;
    int damagedFrames = 0;
    for (int f = 0; f < 300; ++f) {
        Frame();
        Draw();
        const Damage& d = renderer->damage();
        damagedFrames += !d.rects.empty();
        for (const SDL_Rect& r : d.rects) {
            // Two opposite corners inside are enough for the whole rectangle to be. The last pixel
            // is r.x + r.w - 1, and the damage may reach one tile past the box.
            EXPECT_TRUE(Inside(box, r.x, r.y, tile) && Inside(box, r.x + r.w - 1, r.y + r.h - 1, tile))
                << "frame " << f << ": " << r.x << "," << r.y << " " << r.w << "x" << r.h;
        }
        // Stops at the first bad frame, after listing its rectangles, instead of repeating the
        // failure for the rest of the 300.
        if (HasFailure()) break;
    }
    // Without damage the loop above checks nothing, so over 200 of the 300 frames must have some.
    EXPECT_GT(damagedFrames, 200) << "it animates";
}

} // namespace
