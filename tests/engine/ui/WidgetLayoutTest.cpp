// Canvas scaling and rectangle layout at the resolutions the game meets.
#include <cmath>
#include <string>

#include "engine/draw/Camera.h"
#include "engine/motion/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/WidgetTestSupport.h"

namespace widgettest {
namespace {

// Places elements on canvases in a 1280x720 test world, changes one thing (resolution, parent,
// size, pivot, local position or camera) and compares the resulting screen rectangles with values
// worked out by hand. Screen rectangles count y down from the top left corner while anchored
// positions, pivots and offsets count y up, so a vertical offset changes sign between set-up and
// expectation. After a resolution change the tests call canvas->Layout() before reading; after
// moving or resizing an element some read at once, so those rectangles must be current without a
// layout pass.
class WidgetLayout : public WidgetWorld {};

struct ScaleCase {
    int w, h;
    float match;
    float scale; // render pixels per canvas unit
};

TEST_F(WidgetLayout, AnchoredElementsKeepTheirCornersAtEveryResolution) {
    // Match 0 scales by width / 1280 and match 1 by height / 720; between them the ratios blend as
    // powers, not as an average. At 1600x720 the ratios are 1.25 and 1, so 0.5 gives sqrt(1.25),
    // about 1.118, where an average would give 1.125. At 1920x1080 both ratios are 1.5 and match
    // makes no difference.
    const ScaleCase cases[] = {
        {1280, 720, 0, 1},     {1920, 1080, 0, 1.5f}, {1920, 1080, 1, 1.5f},
        {1600, 720, 0, 1.25f}, {1600, 720, 1, 1},     {1600, 720, 0.5f, std::sqrt(1.25f)},
    };
    Transform* root = canvas->transform();
    auto* topLeft = UIImage::Create(root, "topLeft", Anchor::TopLeft, {20, -20}, {100, 50});
    auto* bottomRight = UIImage::Create(root, "bottomRight", Anchor::BottomRight, {-20, 20}, {100, 50});
    auto* centre = UIImage::Create(root, "centre", Anchor::Center, {0, 0}, {200, 80});
    auto* panel = UIImage::Create(root, "panel", Anchor::Center, {}, {});
    panel->rectTransform()->Stretch(10, 10, 10, 10);
    // A bottom bar spanning the width: anchors across, sizeDelta shrinks it by 40 units.
    auto* bar = UIImage::Create(root, "bar", Anchor::Bottom, {}, {});
    RectTransform* barRt = bar->rectTransform();
    barRt->SetAnchors({0, 0}, {1, 0});
    // With the pivot at the middle of the bottom edge, the 40 units come off evenly, 20 at each
    // end, and the bar stands on the screen's bottom edge.
    barRt->SetPivot({0.5f, 0});
    barRt->SetSizeDelta({-40, 60});
    barRt->SetAnchoredPosition({0, 0});

    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " match " + std::to_string(c.match));
        SetScreen(c.w, c.h);
        canvas->matchWidthOrHeight = c.match;
        // Screen size and match have to be in place first: this call turns them into the scale
        // factor and the canvas size read below.
        canvas->Layout();
        float s = c.scale, W = static_cast<float>(c.w), H = static_cast<float>(c.h);
        EXPECT_NEAR(canvas->scaleFactor(), s, 1e-4f);
        // The canvas size is in units, not pixels: 1600x720 at scale 1.25 is 1280 x 576 units.
        EXPECT_NEAR(canvas->size().x, W / s, 0.01f);
        EXPECT_NEAR(canvas->size().y, H / s, 0.01f);
        ExpectRectNear(topLeft->rectTransform()->ScreenRect(), {20 * s, 20 * s, 100 * s, 50 * s});
        // The anchor preset sets the pivot to the same corner, so the element's own bottom right
        // corner is 20 units in. Its left edge is then 20 + 100 units from the right and its top
        // 20 + 50 from the bottom.
        ExpectRectNear(bottomRight->rectTransform()->ScreenRect(),
                       {W - 120 * s, H - 70 * s, 100 * s, 50 * s});
        ExpectRectNear(centre->rectTransform()->ScreenRect(),
                       {W / 2 - 100 * s, H / 2 - 40 * s, 200 * s, 80 * s});
        ExpectRectNear(panel->rectTransform()->ScreenRect(), {10 * s, 10 * s, W - 20 * s, H - 20 * s});
        ExpectRectNear(barRt->ScreenRect(), {20 * s, H - 60 * s, W - 40 * s, 60 * s});
        // Layout never rewrites what the game set.
        EXPECT_EQ(topLeft->rectTransform()->anchoredPosition(), (Vec2{20, -20}));
        EXPECT_EQ(barRt->anchoredPosition(), (Vec2{0, 0}));
    }
}

TEST_F(WidgetLayout, ChildrenFollowAParentThatResizesOrMoves) {
    auto* panel = UIImage::Create(canvas->transform(), "panel", Anchor::Center, {0, 0}, {400, 200});
    auto* corner = UIImage::Create(panel->transform(), "corner", Anchor::TopRight, {-10, -10}, {40, 40});
    // The panel's right edge is at 640 + 200 = 840 and its top at 360 - 100 = 260; the 40 unit
    // corner, 10 in from both, starts at (790, 270).
    ExpectRectNear(corner->rectTransform()->ScreenRect(), {640 + 200 - 50, 360 - 100 + 10, 40, 40});

    panel->rectTransform()->SetSizeDelta({600, 300});
    panel->rectTransform()->SetAnchoredPosition({100, 50}); // y up: 50 units higher on the screen
    // Read with no Layout or frame in between: the child has to follow its parent's setters at
    // once. The panel's right edge is now 1040 and its top 160, which puts the corner at (990,
    // 170).
    ExpectRectNear(corner->rectTransform()->ScreenRect(), {740 + 300 - 50, 310 - 150 + 10, 40, 40});
    EXPECT_EQ(corner->rectTransform()->anchoredPosition(), (Vec2{-10, -10}));
}

TEST_F(WidgetLayout, PivotPlacesTheRectAroundTheAnchoredPoint) {
    auto* img = UIImage::Create(canvas->transform(), "img", Anchor::Center, {0, 0}, {100, 40});
    RectTransform* rt = img->rectTransform();
    // Changing the pivot keeps the anchored position and shifts the rectangle instead: its left
    // edge goes from 590 to 640.
    rt->SetPivot({0, 1}); // top-left corner on the canvas centre
    ExpectRectNear(rt->ScreenRect(), {640, 360, 100, 40});
    EXPECT_EQ(rt->anchoredPosition(), (Vec2{0, 0}));
    // rect() is measured from the pivot with y up, so a pivot on the top edge puts the bottom at
    // -40. The offsets below match it because the anchors are a single point and the anchored
    // position is zero.
    ExpectRectNear(rt->rect(), {0, -40, 100, 40});
    EXPECT_EQ(rt->offsetMin(), (Vec2{0, -40}));
    EXPECT_EQ(rt->offsetMax(), (Vec2{100, 0}));
}

TEST_F(WidgetLayout, DirectMovesAndTweensBecomeTheAnchoredPosition) {
    auto* img = UIImage::Create(canvas->transform(), "img", Anchor::BottomLeft, {50, 50}, {20, 20});
    RectTransform* rt = img->rectTransform();
    // Something moving the Transform itself (an animator curve, a tween of the local position).
    Vec3 lp = img->transform()->localPosition();
    img->transform()->SetLocalPosition({lp.x + 30, lp.y, 0});
    EXPECT_EQ(rt->anchoredPosition(), (Vec2{80, 50}));
    // ... and the new position survives a resolution change.
    SetScreen(1920, 1080);
    canvas->Layout();
    // The bottom left corner is the pivot, so the top edge is 50 + 20 = 70 units above the
    // screen's bottom: 1080 - 105 = 975 pixels.
    ExpectRectNear(rt->ScreenRect(), {80 * 1.5f, 1080 - 70 * 1.5f, 30, 30});

    TweenAnchorPosX(rt, 200, 0.5f);
    // 30 frames of a sixtieth of a second are exactly the tween's half second; fewer would read it
    // before its end.
    Frames(30);
    EXPECT_NEAR(rt->anchoredPosition().x, 200, 1e-3f);
    ExpectRectNear(rt->ScreenRect(), {200 * 1.5f, 1080 - 70 * 1.5f, 30, 30}, 0.01f);
}

TEST_F(WidgetLayout, ReparentingKeepsTheScreenPlaceOrTheLocalOne) {
    auto* a = UIImage::Create(canvas->transform(), "a", Anchor::TopLeft, {100, -100}, {200, 200});
    auto* b = UIImage::Create(canvas->transform(), "b", Anchor::BottomRight, {-100, 100}, {200, 200});
    auto* item = UIImage::Create(a->transform(), "item", Anchor::Center, {10, 0}, {20, 20});
    Rect before = item->rectTransform()->ScreenRect();

    // The item's centre is at (210, 200) on the screen and b's at (1080, 520), so to stay in place
    // its anchored position has to go from (10, 0) to (-870, 320).
    item->transform()->SetParent(b->transform(), true);
    ExpectRectNear(item->rectTransform()->ScreenRect(), before);
    canvas->Layout();
    // Checked again after a layout pass, so the place has to come from the converted anchored
    // position and not just from a transform that the next layout would overwrite.
    ExpectRectNear(item->rectTransform()->ScreenRect(), before);

    // Without keeping the world place, the local position stays and the anchored one follows.
    item->transform()->SetParent(a->transform(), false);
    // Taken after the move back to a, so that the next move starts from a known local position
    // under the old parent.
    Vec3 local = item->transform()->localPosition();
    item->transform()->SetParent(b->transform(), false);
    canvas->Layout();
    EXPECT_EQ(item->transform()->localPosition(), local);
    Vec2 want = b->rectTransform()->LocalToScreen(local.xy());
    EXPECT_NEAR(item->rectTransform()->screenPosition().x, want.x, 0.01f);
    EXPECT_NEAR(item->rectTransform()->screenPosition().y, want.y, 0.01f);
    // b's pivot is its bottom right corner, its centre 100 units left of and above it.
    EXPECT_EQ(item->rectTransform()->anchoredPosition(), (local.xy() - Vec2{-100, 100}));
}

TEST_F(WidgetLayout, CanvasAddedToAPlainObjectStillLaysOutItsElements) {
    GameObject* root = world.CreateObject("Menu");
    root->AddComponent<Canvas>()->sortingOrder = 1;
    // The canvas has to bring its own RectTransform, as the plain object had none and the
    // children's anchors are resolved against it.
    ASSERT_NE(root->GetComponent<RectTransform>(), nullptr);
    auto* corner = UIImage::Create(root->transform(), "corner", Anchor::BottomRight, {-10, 10}, {50, 50});
    ExpectRectNear(corner->rectTransform()->ScreenRect(), {1280 - 60, 720 - 60, 50, 50});
}

TEST_F(WidgetLayout, WorldSpaceCanvasFollowsTheCamera) {
    GameObject* camObj = world.CreateObject("Main Camera");
    camObj->tag = "MainCamera";
    auto* cam = camObj->AddComponent<Camera>();
    cam->orthographicSize = 9; // 40 pixels per unit at 720 pixels high
    Frame();
    // Damage numbers: a canvas of 100x100 units at a hundredth of a world unit each.
    Canvas* numbers = Canvas::CreateWorldSpace(world, "Numbers", {100, 100}, 0.01f);
    numbers->transform()->SetPosition({2, 3, 0});
    auto* label = UIImage::Create(numbers->transform(), "label", Anchor::Center, {0, 0}, {100, 50});
    // 1 x 0.5 world units centred on (2, 3): 40 x 20 pixels around (720, 240).
    ExpectRectNear(label->rectTransform()->ScreenRect(), {700, 230, 40, 20}, 0.05f);
    EXPECT_FALSE(numbers->acceptsTouches);
    // The camera moving moves the numbers on the screen.
    camObj->transform()->SetPosition({1, 0, 0});
    // One unit to the right for the camera is 40 pixels to the left for the label, from 700 to
    // 660.
    ExpectRectNear(label->rectTransform()->ScreenRect(), {660, 230, 40, 20}, 0.05f);
}

TEST_F(WidgetLayout, ScreenPositionRoundTripsThroughTheCanvasScale) {
    SetScreen(1600, 720);
    canvas->matchWidthOrHeight = 0;
    canvas->Layout();
    auto* panel = UIImage::Create(canvas->transform(), "panel", Anchor::Left, {50, 0}, {300, 300});
    auto* dot = UIImage::Create(panel->transform(), "dot", Anchor::Center, {}, {10, 10});
    // The position has to be taken back through the scale of 1.25 and the parent's place: the
    // panel's centre is at (250, 360) pixels, so the dot ends 120 units right of it and 208 above.
    dot->rectTransform()->SetScreenPosition({400, 100});
    EXPECT_NEAR(dot->rectTransform()->screenPosition().x, 400, 0.01f);
    EXPECT_NEAR(dot->rectTransform()->screenPosition().y, 100, 0.01f);
    EXPECT_TRUE(dot->rectTransform()->ContainsScreenPoint({400, 100}));
    EXPECT_FALSE(dot->rectTransform()->ContainsScreenPoint({410, 100})); // 10 units = 12.5 px wide
}

} // namespace
} // namespace widgettest
