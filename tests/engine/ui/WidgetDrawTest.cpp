// Images, fills, buttons and canvas groups as the offscreen renderer draws them.
#include "engine/draw/Camera.h"
#include "engine/draw/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "engine/ui/WidgetDrawTestSupport.h"

namespace widgettest {
namespace {

// Builds small widget scenes on a 640x360 canvas, renders them offscreen and checks the captured
// pixels. The WidgetPixels tests sample single points, where the expected colour can be worked out
// by hand, while the last two tests compare a whole scene with a stored reference image. Draw only
// clears, renders and captures, so a state that a component applies during its tick, such as a
// button's disabled or pressed look, needs a Frame call before it. Canvas (0, 0) lands on pixel
// (320, 180), and the pixel ranges below follow from that.
const Color kBack = Color::Rgb(0x203040);
const Color kInk = Color::Rgb(0xf0c030);

// Holds the two helpers that the sampling tests share. They must agree on the square's place:
// Inked hard-codes the top left corner (220, 80) and the side of 200 that Square produces.
class WidgetPixels : public WidgetDraw {
  protected:
    // A square-cornered 200x200 image centred at canvas (0, 0): pixels 220..420 x 80..280.
    UIImage* Square(FillMethod method, float amount, FillOrigin origin,
                    ImageShape shape = ImageShape::RoundedRect) {
        UIImage* img = UIImage::Create(canvas->transform(), "fill", Anchor::Center, {0, 0}, {200, 200}, kInk);
        // Points as close to the corner as (0.02, 0.02) are expected to be inked, which rounding
        // would cut away.
        img->cornerRadius = 0;
        img->shape = shape;
        img->SetFill(method, amount, origin);
        return img;
    }
    // Whether the pixel at a fraction (fx, fy) of the square (y down from its top) took the ink.
    static bool Inked(const Image& img, float fx, float fy) {
        // The cast drops the fraction, so (0.5, 0.5) reads pixel (320, 180). Fractions must stay
        // below 1, since 1 gives x = 420, the first pixel past the square.
        Color c = img.GetPixel(220 + static_cast<int>(fx * 200), 80 + static_cast<int>(fy * 200));
        // The match allows 0.03 per channel and ignores alpha. Ink and background differ by about
        // 0.8 in red, so the two cannot be confused.
        return ColorNear(c, kInk);
    }
};

struct FillCase {
    const char* name;
    FillMethod method;
    FillOrigin origin;
    float amount;
    // Points (fractions of the square, y down) that must be inked and that must stay background.
    std::vector<Vec2> in, out;
};

TEST_F(WidgetPixels, FillAmountsCoverTheRightPart) {
    // Points sit close on both sides of the expected edge. A fill of 0.25 from the left ends at x
    // = 0.25, so 0.23 is in and 0.27 is out. For the radial cases the angle decides: 0.625 sweeps
    // 225 degrees, so (0.3, 0.9) at about 207 is in and (0.1, 0.6) at about 256 is out. The sliver
    // case sweeps about 349 degrees and leaves (0.49, 0.02), at about 359, bare.
    const FillCase cases[] = {
        {"horizontal from the left",
         FillMethod::Horizontal,
         FillOrigin::Left,
         0.25f,
         {{0.05f, 0.5f}, {0.23f, 0.1f}},
         {{0.27f, 0.5f}, {0.9f, 0.5f}}},
        {"horizontal from the right",
         FillMethod::Horizontal,
         FillOrigin::Right,
         0.25f,
         {{0.95f, 0.5f}, {0.77f, 0.9f}},
         {{0.73f, 0.5f}, {0.1f, 0.5f}}},
        {"vertical from the bottom",
         FillMethod::Vertical,
         FillOrigin::Bottom,
         0.4f,
         {{0.5f, 0.95f}, {0.1f, 0.62f}},
         {{0.5f, 0.58f}, {0.5f, 0.1f}}},
        {"vertical from the top",
         FillMethod::Vertical,
         FillOrigin::Top,
         0.4f,
         {{0.5f, 0.05f}, {0.9f, 0.38f}},
         {{0.5f, 0.42f}, {0.5f, 0.9f}}},
        // Clockwise from twelve o'clock.
        {"radial a quarter",
         FillMethod::Radial360,
         FillOrigin::Top,
         0.25f,
         {{0.6f, 0.1f}, {0.9f, 0.4f}},
         {{0.4f, 0.1f}, {0.9f, 0.6f}, {0.1f, 0.9f}}},
        {"radial five eighths",
         FillMethod::Radial360,
         FillOrigin::Top,
         0.625f,
         {{0.6f, 0.1f}, {0.9f, 0.6f}, {0.4f, 0.9f}, {0.3f, 0.9f}},
         {{0.1f, 0.6f}, {0.1f, 0.4f}, {0.4f, 0.1f}}},
        {"radial all but a sliver",
         FillMethod::Radial360,
         FillOrigin::Top,
         0.97f,
         {{0.1f, 0.3f}, {0.35f, 0.05f}},
         {{0.49f, 0.02f}}},
        {"empty", FillMethod::Horizontal, FillOrigin::Left, 0, {}, {{0.02f, 0.5f}, {0.5f, 0.5f}}},
        {"over full",
         FillMethod::Radial360,
         FillOrigin::Top,
         1.5f,
         {{0.02f, 0.02f}, {0.49f, 0.02f}, {0.98f, 0.98f}},
         {}},
    };
    // One image serves every case, so SetFill must also replace what the case before it left
    // behind. The full fill given here is overwritten before the first draw.
    UIImage* img = Square(FillMethod::Horizontal, 1, FillOrigin::Left);
    for (const FillCase& c : cases) {
        SCOPED_TRACE(c.name);
        img->SetFill(c.method, c.amount, c.origin);
        Image shot = Draw();
        for (Vec2 p : c.in) EXPECT_TRUE(Inked(shot, p.x, p.y)) << "at " << p.x << ", " << p.y;
        for (Vec2 p : c.out) EXPECT_FALSE(Inked(shot, p.x, p.y)) << "at " << p.x << ", " << p.y;
    }
}

TEST_F(WidgetPixels, ShapeAndEllipseImagesFillToo) {
    // A vector picture (two boxes) cut by a horizontal fill, and a circle filled radially.
    UIImage* pic = Square(FillMethod::Horizontal, 0.5f, FillOrigin::Left, ImageShape::Shapes);
    // Parts use a unit square centred on the image with y up, so the boxes cover 0.05 to 0.45 and
    // 0.55 to 0.95 from the top. Their white is multiplied by the image's colour, which is why
    // they show as ink.
    pic->shapes = {{Shape::Box({1, 0.4f}, {0, 0.25f}), {1, 1, 1, 1}},
                   {Shape::Box({1, 0.4f}, {0, -0.25f}), {1, 1, 1, 1}}};
    Image shot = Draw();
    EXPECT_TRUE(Inked(shot, 0.25f, 0.25f));
    EXPECT_TRUE(Inked(shot, 0.25f, 0.75f));
    EXPECT_FALSE(Inked(shot, 0.25f, 0.5f)) << "the gap between the boxes";
    EXPECT_FALSE(Inked(shot, 0.75f, 0.25f)) << "past the fill";

    // The boxes stay set on the image. The inked point (0.75, 0.5) below lies in the gap between
    // them, so it shows that the ellipse is drawn in their place.
    pic->shape = ImageShape::Ellipse;
    pic->SetFill(FillMethod::Radial360, 0.5f, FillOrigin::Top);
    shot = Draw();
    EXPECT_TRUE(Inked(shot, 0.75f, 0.5f));
    EXPECT_FALSE(Inked(shot, 0.25f, 0.5f));
    // This point is at 45 degrees, inside the swept right half, but about 0.66 from the centre
    // against a radius of 0.5. Only the circle's outline keeps it bare.
    EXPECT_FALSE(Inked(shot, 0.97f, 0.03f)) << "outside the circle";
}

TEST_F(WidgetPixels, TranslucentFillsBlendEachPixelOnce) {
    // Cuts through rounded corners leave sliver edges; none may blend a pixel twice.
    UIImage* img =
        UIImage::Create(canvas->transform(), "dial", Anchor::Center, {0, 0}, {76, 76}, {1, 1, 1, 0.6f});
    img->cornerRadius = 14;
    // White at 0.6 over black gives 153, and 2 more are allowed for rounding, making 155. A pixel
    // blended twice would reach 1 - 0.4 * 0.4 = 0.84, about 214, far above the limit.
    const int limit = static_cast<int>(0.6f * 255 + 0.5f) + 2;
    for (ImageShape shape : {ImageShape::RoundedRect, ImageShape::Ellipse}) {
        img->shape = shape;
        // Amounts run from 0.025 to 0.975 and leave out empty and full, which have no cut. Every
        // third one is horizontal, the rest radial.
        for (int i = 1; i < 40; ++i) {
            float amount = i / 40.0f;
            FillMethod method = i % 3 == 0 ? FillMethod::Horizontal : FillMethod::Radial360;
            img->SetFill(method, amount, FillOrigin::Top);
            // Over black, the red channel of a white image is a direct measure of how much was
            // blended in.
            Image shot = Draw({0, 0, 0, 1});
            int brightest = 0;
            // The image covers 282..358 x 142..218, so the scan takes in a margin of 12 pixels on
            // each side.
            for (int y = 130; y < 230; ++y)
                for (int x = 270; x < 370; ++x)
                    brightest = std::max(brightest, static_cast<int>(shot.At(x, y)[0]));
            // Smoothed edges may be darker than the body, so only an upper limit applies.
            EXPECT_LE(brightest, limit)
                << "fill " << amount << (shape == ImageShape::Ellipse ? " ellipse" : "");
        }
    }
}

TEST_F(WidgetPixels, GroupAlphaAndTintsMultiplyIntoTheColour) {
    UIImage* img = Square(FillMethod::Horizontal, 1, FillOrigin::Left);
    img->type = ImageType::Simple;
    // With a white image over black, the pixel read back is the product of the group's alpha and
    // the tint.
    img->color = {1, 1, 1, 1};
    // The group sits on the canvas's own object and reaches the image as its descendant.
    auto* group = canvas->gameObject()->AddComponent<CanvasGroup>();
    group->SetAlpha(0.5f);
    Image shot = Draw({0, 0, 0, 1});
    EXPECT_COLOR_NEAR(shot.GetPixel(320, 180), (Color{0.5f, 0.5f, 0.5f}));
    // A disabled button's look tints the image without touching the game's colour.
    auto* b = img->gameObject()->AddComponent<Button>();
    b->interactable = false;
    group->SetAlpha(1);
    // Gives the button a tick to put its disabled colour on the image as a tint; Draw alone would
    // not run it.
    Frame();
    shot = Draw({0, 0, 0, 1});
    // The disabled colour may be translucent, and blending it over black leaves each channel
    // multiplied by its alpha.
    Color d = b->disabledColor;
    EXPECT_COLOR_NEAR(shot.GetPixel(320, 180), (Color{d.r * d.a, d.g * d.a, d.b * d.a}));
    EXPECT_EQ(img->color, (Color{1, 1, 1, 1}));
    // Zero alpha and hidden objects draw nothing at all.
    group->SetAlpha(0);
    // Draws over kBack this time, so that an image wrongly drawn in black would show up.
    shot = Draw(kBack);
    EXPECT_COLOR_NEAR(shot.GetPixel(320, 180), kBack);
}

TEST_F(WidgetPixels, WorldSpaceCanvasDrawsOverTheStageWhereTheCameraSeesIt) {
    GameObject* camObj = world.CreateObject("Main Camera");
    camObj->tag = "MainCamera";
    camObj->AddComponent<Camera>()->orthographicSize = 9; // 20 pixels per unit at 360 high
    // A stage sprite made first, on the default layer, under where the number will be.
    GameObject* ground = world.CreateObject("ground");
    // Covers pixels 260..380 x 140..220 around the world's origin, so it reaches past the chip on
    // every side.
    ground->AddComponent<SpriteRenderer>(Shape::Box({6, 4}), Color::Rgb(0x40c060));
    // 100 canvas units at a scale of 0.01 make one world unit, which is 20 pixels here.
    Canvas* numbers = Canvas::CreateWorldSpace(world, "Numbers", {100, 100}, 0.01f);
    numbers->transform()->SetPosition({2, 1, 0});
    UIImage* chip = UIImage::Create(numbers->transform(), "chip", Anchor::Center, {}, {100, 100}, kInk);
    chip->cornerRadius = 0;
    Image shot = Draw();
    // One world unit square around (2, 1): pixels 350..370 x 150..170.
    EXPECT_COLOR_NEAR(shot.GetPixel(360, 160), kInk);
    EXPECT_COLOR_NEAR(shot.GetPixel(352, 152), kInk);
    // This point and the next lie 4 pixels outside the chip but still on the ground sprite. Green
    // here fixes the chip's size, and ink at the points above shows the canvas is drawn over the
    // sprite.
    EXPECT_COLOR_NEAR(shot.GetPixel(374, 160), Color::Rgb(0x40c060));
    EXPECT_COLOR_NEAR(shot.GetPixel(360, 174), Color::Rgb(0x40c060));
}

TEST_F(WidgetPixels, WorldSpaceCanvasUnderAStageObjectMovesWithIt) {
    GameObject* camObj = world.CreateObject("Main Camera");
    camObj->tag = "MainCamera";
    camObj->AddComponent<Camera>()->orthographicSize = 9;
    GameObject* fighter = world.CreateObject("fighter");
    fighter->transform()->SetPosition({1, 1, 0});
    Canvas* numbers = Canvas::CreateWorldSpace(world, "Numbers", {100, 100}, 0.01f);
    // With false the canvas keeps its local values, including the 0.01 scale, instead of its world
    // placement. The local position set next is then an offset from the fighter: (1, 1) + (1, 0) =
    // (2, 1).
    numbers->transform()->SetParent(fighter->transform(), false);
    numbers->transform()->SetLocalPosition({1, 0, 0});
    UIImage* chip = UIImage::Create(numbers->transform(), "chip", Anchor::Center, {}, {100, 100}, kInk);
    chip->cornerRadius = 0;
    Image shot = Draw();
    // If the parent were ignored the chip would be centred at world (1, 0), pixels 330..350 x
    // 170..190, and would miss this point.
    EXPECT_COLOR_NEAR(shot.GetPixel(360, 160), kInk); // world (2, 1)
}

// --- reference images ---------------------------------------------------------------------------

UIImage* Panel(Transform* parent, const char* name, Vec2 pos, Vec2 size, Color fill, Color border) {
    UIImage* p = UIImage::Create(parent, name, Anchor::Center, pos, size, fill);
    p->cornerRadius = 18;
    p->borderWidth = 3;
    p->borderColor = border;
    return p;
}

// Returns the text so that callers can go on to set its outline or alignment.
UIText* Label(Transform* parent, const char* name, const char* text, float size, Anchor a, Vec2 pos, Vec2 box,
              Color c) {
    UIText* t = UIText::Create(parent, name, text, size, a, pos, box, c);
    t->bold = true;
    return t;
}

TEST_F(WidgetDraw, PanelWithButtonsMatchesReference) {
    Transform* root = canvas->transform();
    // Created first, so the panel made after it is drawn on top. It starts with no size and gets
    // the canvas's from Stretch.
    UIImage* dim = UIImage::Create(root, "dim", Anchor::Center, {}, {});
    dim->rectTransform()->Stretch();
    dim->cornerRadius = 0;
    dim->color = {0, 0, 0, 0.35f};
    UIImage* panel = Panel(root, "panel", {0, -10}, {460, 300}, Color::Rgb(0xf6f0e4), Color::Rgb(0x5a4636));
    Transform* pt = panel->transform();
    UIImage* ribbon = UIImage::Create(pt, "ribbon", Anchor::Top, {0, 22}, {280, 56}, Color::Rgb(0xe0573a));
    // Half the ribbon's height of 56, which makes its ends full half circles. The switch track and
    // the strip below follow the same rule.
    ribbon->cornerRadius = 28;
    ribbon->borderWidth = 3;
    ribbon->borderColor = Color::Rgb(0x8c2f1e);
    UIText* title =
        Label(ribbon->transform(), "title", "SETTINGS", 30, Anchor::Center, {}, {260, 50}, {1, 1, 1, 1});
    title->outline = 2;
    title->outlineColor = Color::Rgb(0x6a2012);

    struct Btn {
        const char* name;
        const char* label;
        Vec2 pos;
        Color color;
    } const buttons[] = {{"play", "Play", {-140, -50}, Color::Rgb(0x39a852)},
                         {"shop", "Shop", {0, -50}, Color::Rgb(0x2f7fd8)},
                         {"locked", "Locked", {140, -50}, Color::Rgb(0x39a852)}};
    // Kept because later steps pick buttons by index: 1 gets the badge and the press, 2 is
    // disabled.
    Button* made[3] = {};
    for (int i = 0; i < 3; ++i) {
        made[i] = Button::Create(pt, buttons[i].name, Anchor::Center, buttons[i].pos, {120, 56},
                                 buttons[i].color, buttons[i].label, 26);
        made[i]->gameObject()->GetComponent<UIImage>()->cornerRadius = 16;
        made[i]->gameObject()->GetComponent<UIImage>()->borderWidth = 2;
        made[i]->gameObject()->GetComponent<UIImage>()->borderColor = {0, 0, 0, 0.35f};
    }
    // This button has the same green as "play", so the difference between them in the reference
    // comes from the disabled look.
    made[2]->interactable = false;

    // A switch row: an icon from vector parts, a label and a round badge with a count.
    UIImage* icon = UIImage::Create(pt, "icon", Anchor::Left, {40, 40}, {64, 64}, Color::Rgb(0x5a4636));
    icon->shape = ImageShape::Shapes;
    // Coordinates are fractions of the 64-unit icon: the teeth reach from 0.3 to 0.5, or 19.2 to
    // 32 units from its centre.
    icon->shapes = {
        {Shape::Ring(0.3f, 0.14f), {1, 1, 1, 1}},
        {Shape::Circle(0.1f), {1, 1, 1, 1}},
        {Shape::Polygon({{-0.08f, 0.5f}, {0.08f, 0.5f}, {0.08f, 0.3f}, {-0.08f, 0.3f}}), {1, 1, 1, 1}},
        {Shape::Polygon({{-0.08f, -0.5f}, {0.08f, -0.5f}, {0.08f, -0.3f}, {-0.08f, -0.3f}}), {1, 1, 1, 1}},
        {Shape::Polygon({{0.5f, -0.08f}, {0.5f, 0.08f}, {0.3f, 0.08f}, {0.3f, -0.08f}}), {1, 1, 1, 1}},
        {Shape::Polygon({{-0.5f, -0.08f}, {-0.5f, 0.08f}, {-0.3f, 0.08f}, {-0.3f, -0.08f}}), {1, 1, 1, 1}}};
    Label(pt, "musicLabel", "Music", 26, Anchor::Left, {120, 40}, {160, 40}, Color::Rgb(0x3a2c22))
        ->alignment = TextAnchor::MiddleLeft;
    UIImage* track = UIImage::Create(pt, "switch", Anchor::Right, {-40, 40}, {96, 44}, Color::Rgb(0x39a852));
    track->cornerRadius = 22;
    UIImage::Create(track->transform(), "knob", Anchor::Right, {-4, 0}, {36, 36}, {1, 1, 1, 1})->shape =
        ImageShape::Ellipse;
    UIImage* badge = UIImage::Create(made[1]->transform(), "badge", Anchor::TopRight, {10, 10}, {30, 30},
                                     Color::Rgb(0xe53935));
    badge->shape = ImageShape::Ellipse;
    badge->borderWidth = 2;
    badge->borderColor = {1, 1, 1, 1};
    Label(badge->transform(), "count", "3", 18, Anchor::Center, {}, {30, 30}, {1, 1, 1, 1});

    // A faded strip: a canvas group at half opacity over two images.
    UIImage* strip = UIImage::Create(pt, "strip", Anchor::Bottom, {0, 18}, {400, 30}, Color::Rgb(0x5a4636));
    strip->cornerRadius = 15;
    // The group also fades the dot added below, because that is a child of the strip.
    strip->gameObject()->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    UIImage::Create(strip->transform(), "dot", Anchor::Left, {10, 0}, {20, 20}, {1, 1, 1, 1})->shape =
        ImageShape::Ellipse;

    Frame();
    // The shop button held down shows its pressed look.
    Vec2 shop = made[1]->rectTransform()->screenPosition();
    Input::PressDown(0, shop);
    // The press takes effect in this frame. Without it the shop button would be drawn in its
    // normal look.
    Frame();
    // Fatal, so that a missed press stops the test before the image is compared with the reference
    // or written over it.
    ASSERT_TRUE(made[1]->isPressed());
    Image img = Draw();
    ExpectMatchesWidgetGolden(img, "widgets_panel");
}

TEST_F(WidgetDraw, FillMethodsMatchReference) {
    Transform* root = canvas->transform();
    const float amounts[] = {0, 0.3f, 0.7f, 1};
    for (int i = 0; i < 4; ++i) {
        float y = 130 - i * 40.0f;
        UIImage* frame =
            UIImage::Create(root, "frame", Anchor::Left, {30, y}, {250, 28}, Color::Rgb(0x101820));
        frame->cornerRadius = 14;
        frame->borderWidth = 2;
        frame->borderColor = Color::Rgb(0x8898a8);
        // Leaves 4 units of the frame visible on each side of the bar.
        UIImage* bar =
            UIImage::Create(frame->transform(), "bar", Anchor::Center, {}, {242, 20}, Color::Rgb(0x4cc05a));
        bar->cornerRadius = 10;
        // Odd rows fill from the right, so the partial fills 0.3 and 0.7 show one of each side.
        bar->SetFill(FillMethod::Horizontal, amounts[i], i % 2 ? FillOrigin::Right : FillOrigin::Left);
    }
    for (int i = 0; i < 4; ++i) {
        UIImage* well = UIImage::Create(root, "well", Anchor::Bottom, {-10 + i * 40.0f, 30}, {30, 144},
                                        Color::Rgb(0x101820));
        well->cornerRadius = 10;
        UIImage* col =
            UIImage::Create(well->transform(), "column", Anchor::Center, {}, {22, 136}, Color::Rgb(0x3a8ee6));
        col->cornerRadius = 8;
        // Maps the amounts to 0.1, 0.37, 0.73 and 1, so even the lowest column shows some fill.
        col->SetFill(FillMethod::Vertical, amounts[i] * 0.9f + 0.1f,
                     i % 2 ? FillOrigin::Top : FillOrigin::Bottom);
    }
    const float radial[] = {0.125f, 0.4f, 0.6f, 0.9f};
    for (int i = 0; i < 4; ++i) {
        // Lays the dials out two by two: i % 2 picks the column and the whole-number division i /
        // 2 the row. For i = 3 the position is (-20, -90).
        Vec2 pos{-120 + (i % 2) * 100.0f, 10 - (i / 2) * 100.0f};
        UIImage* back = UIImage::Create(root, "dial", Anchor::Right, pos, {84, 84}, Color::Rgb(0x101820));
        back->shape = ImageShape::Ellipse;
        UIImage* dial =
            UIImage::Create(back->transform(), "fill", Anchor::Center, {}, {76, 76}, Color::Rgb(0xf0a830));
        // The top row is round, the bottom row rounded squares, so the radial cut is recorded on
        // both outlines.
        dial->shape = i < 2 ? ImageShape::Ellipse : ImageShape::RoundedRect;
        dial->cornerRadius = 14;
        dial->SetFill(FillMethod::Radial360, radial[i], FillOrigin::Top);
        // A translucent one shows the two halves meet without a seam.
        if (i == 3) dial->color = dial->color.WithAlpha(0.6f);
    }
    Image img = Draw();
    ExpectMatchesWidgetGolden(img, "widgets_fills");
}

} // namespace
} // namespace widgettest
