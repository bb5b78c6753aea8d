// Drawing on the real offscreen software renderer: pixel checks that pin behaviour down, plus
// reference images in tests/engine/golden/ (QUIVER_UPDATE_GOLDEN=1 rewrites them).
#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/GoldenSupport.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/draw/Camera.h"
#include "engine/draw/Image.h"
#include "engine/draw/LineRenderer.h"
#include "engine/draw/ParticleSystem.h"
#include "engine/draw/Renderer.h"
#include "engine/draw/SpriteRenderer.h"
#include "engine/draw/TrailRenderer.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// One 60 Hz step, the amount every world.Frame call here advances by, so n frames stand for n/60
// of a second in the timing checks below.
constexpr Ticks kFrame = kTicksPerSecond / 60;
constexpr int kW = 320, kH = 180; // 10 pixels per world unit with the stage's size-9 camera
const Color kBackground = Color::Rgb(0x18202a);

// The tag keeps tests of one process apart and the process id keeps parallel runs apart. The
// directory may already exist without harm; the calling test removes it when done.
fs::path TempDir(const std::string& tag) {
    fs::path p = fs::temp_directory_path() / ("quiver_render_" + tag + "_" + std::to_string(::getpid()));
    fs::create_directories(p);
    return p;
}

using goldentest::ExpectMatchesGolden;

// Plain ints, so expected colours such as (255 + bg.r) / 2 can be computed inside braces without
// narrowing. Alpha is left out of every comparison.
struct Rgb {
    int r, g, b;
};
// Goes through the engine's own colour conversion, so the expected bytes are rounded by ToSdlColor
// and not by a second rule written here.
Rgb Bytes(Color c) {
    SDL_Color k = ToSdlColor(c);
    return {k.r, k.g, k.b};
}
// Reads the first three bytes of the pixel. There is no range check here, so callers must keep x
// and y inside the image.
Rgb At(const Image& img, int x, int y) {
    const uint8_t* p = img.At(x, y);
    return {p[0], p[1], p[2]};
}
// The tolerance applies to each channel separately, and 0 demands an exact match.
bool Near(Rgb a, Rgb b, int tol) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}
std::string Str(Rgb c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}
// The arguments are evaluated again to build the failure message, so they should have no side
// effects. An Rgb{...} literal needs parentheses around it at the call, because the preprocessor
// would otherwise split it at its commas.
#define EXPECT_RGB_NEAR(actual, expected, tol)                                                               \
    EXPECT_TRUE(Near(actual, expected, tol)) << "got " << Str(actual) << ", want " << Str(expected)

// Gives every test its own renderer, cleared and set to world units, so clip, feather or space
// changes made by one test cannot reach the next. A test that wants pixels calls UseScreenSpace
// itself.
class RenderFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        r = Renderer::CreateOffscreen(kW, kH);
        // A fatal failure here leaves SetUp and keeps the test body from running, so nothing goes
        // on to use a null renderer.
        ASSERT_TRUE(r);
        view.viewport = {0, 0, kW, kH};
        view.orthographicSize = 9;
        r->SetCamera(view);
        r->Clear(kBackground);
    }
    // Maps through the fixture's own view, not through a Camera component, so in world tests it
    // holds only while the main camera sits at the origin with the same size. Example: (-12, 5)
    // becomes x = 160 - 120 = 40 and y = 90 - 50 = 40. Floor picks the pixel that contains the
    // point.
    Rgb WorldPixel(const Image& img, Vec2 world) const {
        Vec2 s = view.WorldToScreen(world);
        return At(img, static_cast<int>(std::floor(s.x)), static_cast<int>(std::floor(s.y)));
    }
    std::unique_ptr<Renderer> r;
    CameraView view;
};

// --- primitives ---------------------------------------------------------------------------------

struct ShapeCase {
    const char* name;
    // Takes the colour as an argument so the same shape can be drawn again at half alpha by the
    // blending test.
    std::function<void(Renderer&, Color)> draw;
    Vec2 inside;  // world point that must take the colour
    Vec2 outside; // world point (within the cell) that must stay background
    Color color;
};

// The caller owns the texture and must destroy it while the renderer still exists, since SDL ties
// a texture to the renderer that made it.
SDL_Texture* MakeQuadrantTexture(Renderer& r) {
    // 2x2: red, green on the top row; blue, white below.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_RGBA32);
    auto* px = static_cast<Uint32*>(s->pixels);
    // Pitch is in bytes and may include padding, so the second row starts at px[stride], which
    // need not be px[2].
    int stride = s->pitch / 4;
    px[0] = SDL_MapRGBA(s->format, 255, 0, 0, 255);
    px[1] = SDL_MapRGBA(s->format, 0, 255, 0, 255);
    px[stride] = SDL_MapRGBA(s->format, 0, 0, 255, 255);
    px[stride + 1] = SDL_MapRGBA(s->format, 255, 255, 255, 255);
    SDL_Texture* t = SDL_CreateTextureFromSurface(r.sdl(), s);
    // The texture holds its own copy of the pixels, so the surface can go at once.
    SDL_FreeSurface(s);
    return t;
}

const Color kRed = Color::Rgb(0xe04040), kGreen = Color::Rgb(0x40c060), kBlue = Color::Rgb(0x4080f0),
            kYellow = Color::Rgb(0xf0c030), kWhite = Color::Rgb(0xf0f0f0), kPurple = Color::Rgb(0xa050d0);

std::vector<ShapeCase> SheetCases() {
    // A 4x3 grid of cells 8 units wide and 5 tall, centred at x = -12, -4, 4, 12 and y = 5, 0, -5.
    static const Vec2 kPentagon[] = {{12, 7}, {10.1f, 5.6f}, {10.8f, 3.4f}, {13.2f, 3.4f}, {13.9f, 5.6f}};
    // Static, like the pentagon, because the lambdas run after this function has returned and use
    // both arrays without capturing them.
    static const Vec2 kZigzag[] = {{-15, -6}, {-13, -4}, {-11, -6}, {-9, -4}};
    return {
        {"circle",
         [](Renderer& r, Color c) {
             // The outside point is 2.5 from the centre, half a unit past the radius of 2.
             r.Circle({-12, 5}, 2, c);
         },
         {-12, 5},
         {-9.5f, 5},
         kRed},
        {"ring",
         [](Renderer& r, Color c) {
             // The inside point is 1.8 from the centre, so the stroke has to straddle the given
             // radius; the outside point is the middle of the hole.
             r.Ring({-4, 5}, 1.8f, 0.5f, c);
         },
         {-2.2f, 5},
         {-4, 5},
         kGreen},
        {"capsule",
         [](Renderer& r, Color c) {
             // The inside point is the midpoint of the segment. The outside point is about 2.2
             // units from the segment's line, well past the 0.8 radius.
             r.Capsule({2, 4}, {6, 6}, 0.8f, c);
         },
         {4, 5},
         {2, 6.5f},
         kBlue},
        {"polygon", [](Renderer& r, Color c) { r.Polygon(kPentagon, c); }, {12, 5}, {10, 7}, kYellow},
        {"arc round",
         [](Renderer& r, Color c) {
             r.Arc({-12, 0}, 2, -60, 60, 0.4f, c, LineCap::Round);
         },
         {-10, 0},
         {-12, 0},
         kWhite},
        {"arc butt",
         [](Renderer& r, Color c) {
             // The sweep from 30 to 210 degrees passes 90, the top of the circle in y-up world
             // space, and misses 270, the bottom. The two sample points therefore also pin down
             // the direction in which angles grow.
             r.Arc({-4, 0}, 2, 30, 210, 0.4f, c, LineCap::Butt);
         },
         {-4, 2},
         {-4, -2},
         kPurple},
        {"rounded rect",
         [](Renderer& r, Color c) {
             // The outside point is within the 5 x 3 box but in its cut corner: the corner arc is
             // centred at (2.3, 0.7), and (1.6, 1.4) is about 0.99 from it, more than the 0.8
             // radius.
             r.RoundedRect({1.5f, -1.5f, 5, 3}, 0.8f, c);
         },
         {4, 0},
         {1.6f, 1.4f},
         kGreen},
        {"gradient",
         [](Renderer& r, Color c) {
             // Both ends get the same colour so that one expected value fits the whole rectangle.
             // The sheet test draws this cell again with two different colours.
             r.GradientRect({9.5f, -2, 5, 4}, c, c);
         },
         {12, 0},
         {15, 0},
         kBlue},
        {"polyline",
         [](Renderer& r, Color c) { r.Polyline(kZigzag, 0.4f, c, false, LineCap::Round); },
         {-13, -4.1f},
         {-13, -6},
         kYellow},
        {"stroke",
         [](Renderer& r, Color c) {
             // The three arrays run in parallel, one width and one colour per point. The sample
             // near the thick end is covered, while the point one unit above it is beyond even
             // half of the full 1.2 width.
             const Vec2 p[] = {{-7, -5}, {-1, -5}};
             const float w[] = {0.1f, 1.2f};
             const Color k[] = {c, c};
             r.Stroke(p, w, k);
         },
         {-1.5f, -5},
         {-1.5f, -4},
         kRed},
        {"clipped circle",
         [](Renderer& r, Color c) {
             // Clip rectangles are in pixels even while shapes are drawn in world units. The
             // circle spans x 10..14 and only its right half survives, so (11, -5) is inside the
             // circle and still background.
             r.PushClipRect({280, 120, 20, 60}); // pixels: x 280..300 is world x 12..14
             r.Circle({12, -5}, 2, c);
             // Without the pop, anything drawn after this shape on the same renderer would stay
             // confined to the clip.
             r.PopClipRect();
         },
         {13, -5},
         {11, -5},
         kWhite},
    };
}

// Draws in whatever space the renderer is in, so the world camera must be active, and it does not
// clear first.
void DrawSheet(Renderer& r) {
    for (const ShapeCase& c : SheetCases()) c.draw(r, c.color);
}

TEST_F(RenderFixture, RenderPrimitivesCoverTheirInsideAndNothingOutside) {
    for (const ShapeCase& c : SheetCases()) {
        SCOPED_TRACE(c.name);
        // Each shape gets a clean frame, so a stray pixel can only come from the shape named in
        // the trace.
        r->Clear(kBackground);
        c.draw(*r, c.color);
        Image img = r->Capture();
        EXPECT_RGB_NEAR(WorldPixel(img, c.inside), Bytes(c.color), 1);
        EXPECT_RGB_NEAR(WorldPixel(img, c.outside), Bytes(kBackground), 0);
    }
}

TEST_F(RenderFixture, RenderPrimitivesSheetMatchesReference) {
    DrawSheet(*r);
    // The gradient's own cell with two colours, and a textured quad in both spaces.
    r->GradientRect({9.5f, -2, 5, 4}, kBlue, kYellow);
    SDL_Texture* tex = MakeQuadrantTexture(*r);
    // Fills the one cell the shape list leaves free, centred at (4, -5).
    r->TexturedQuad(tex, {2, -7, 4, 4});
    // Has to follow the world-space draws, because the coordinates after it are read as pixels
    // from the top left.
    r->UseScreenSpace();
    r->TexturedQuad(tex, {4, 4, 16, 16}, Color(1, 1, 1, 0.5f));
    Image img = r->Capture();
    ExpectMatchesGolden(img, "primitives");
    // Destroyed only after the capture, so the draws that use it have been carried out by then.
    SDL_DestroyTexture(tex);
}

TEST_F(RenderFixture, RenderTexturedQuadKeepsTheImageUprightInBothSpaces) {
    SDL_Texture* tex = MakeQuadrantTexture(*r);
    // Covers pixels 120..200 by 50..130, so each texel becomes a 40-pixel block. The samples at
    // (±2, ±2) land in block centres, where neighbouring texels cannot bleed in.
    r->TexturedQuad(tex, {-4, -4, 8, 8}); // world: y up
    r->UseScreenSpace();
    r->TexturedQuad(tex, {0, 0, 40, 40}); // screen: y down
    r->TexturedQuad(tex, {280, 0, 40, 40}, Color(1, 1, 1, 0.5f));
    Image img = r->Capture();
    // The red quadrant is top left on screen either way.
    EXPECT_RGB_NEAR(WorldPixel(img, {-2, 2}), (Rgb{255, 0, 0}), 2);
    EXPECT_RGB_NEAR(WorldPixel(img, {-2, -2}), (Rgb{0, 0, 255}), 2);
    // The 40-pixel quad gives each texel 20 pixels, so (10, 10) and (30, 30) are again block
    // centres.
    EXPECT_RGB_NEAR(At(img, 10, 10), (Rgb{255, 0, 0}), 2);
    EXPECT_RGB_NEAR(At(img, 30, 30), (Rgb{255, 255, 255}), 2);
    // Half alpha blends over the background.
    Rgb bg = Bytes(kBackground);
    // Worked out with the background (24, 32, 42): red is (255 + 24) / 2 = 139, green 16 and blue
    // 21.
    EXPECT_RGB_NEAR(At(img, 290, 10), (Rgb{(255 + bg.r) / 2, bg.g / 2, bg.b / 2}), 3);
    SDL_DestroyTexture(tex);
}

TEST_F(RenderFixture, RenderClipRectsNestByIntersectionAndEmptyClipsDrawNothing) {
    r->UseScreenSpace();
    r->PushClipRect({0, 0, 100, 100});
    // The two squares overlap in x and y 50..100, so the effective clip is 50 pixels wide although
    // 100 was asked for.
    r->PushClipRect({50, 50, 100, 100});
    EXPECT_EQ(r->clipRect().x, 50);
    EXPECT_EQ(r->clipRect().w, 50);
    // Asks for the whole frame on purpose: whatever stays unpainted was held back by the clip
    // alone.
    r->FillRect({0, 0, kW, kH}, kRed);
    r->PopClipRect();
    // Zero width has to mean that nothing is drawn. If an empty clip were taken for no clip, the
    // green fill would cover the frame and the samples below would fail.
    r->PushClipRect({200, 0, 0, 50});
    r->FillRect({0, 0, kW, kH}, kGreen);
    r->PopClipRect();
    r->PopClipRect();
    // Both pushes have been popped, so the clip is the full 320-pixel frame again.
    EXPECT_EQ(r->clipRect().w, kW);
    Image img = r->Capture();
    EXPECT_RGB_NEAR(At(img, 75, 75), Bytes(kRed), 0);
    // Lies in the outer clip only, whereas (120, 75) lies in the inner request only. Both staying
    // background shows that the clips were intersected and that neither simply replaced the other.
    EXPECT_RGB_NEAR(At(img, 25, 25), Bytes(kBackground), 0);
    EXPECT_RGB_NEAR(At(img, 120, 75), Bytes(kBackground), 0);
    EXPECT_RGB_NEAR(At(img, 200, 10), Bytes(kBackground), 0);
}

// --- soft edges ---------------------------------------------------------------------------------

// Red channel along the row through a red circle's centre, background red being 0x18.
std::vector<int> RedAcross(const Image& img, int y) {
    std::vector<int> out;
    // Covers the full width, so the index into the result is the pixel's x.
    for (int x = 0; x < img.width(); ++x) out.push_back(At(img, x, y).r);
    return out;
}

TEST_F(RenderFixture, RenderSoftEdgeFadesOverAboutOnePixel) {
    r->UseScreenSpace();
    // Centred on the middle of pixel (160, 90), so row 90 runs exactly through the centre. The
    // right edge falls at 160.5 + 30.25 = 190.75.
    r->Circle({160.5f, 90.5f}, 30.25f, Color(1, 0, 0, 1));
    Image img = r->Capture();
    std::vector<int> row = RedAcross(img, 90);
    int bg = Bytes(kBackground).r, partial = 0;
    for (int x = 160; x < kW; ++x) {
        // Counts pixels strictly between background and full red; walking from the centre to the
        // right meets one edge only.
        if (row[x] > bg && row[x] < 255) ++partial;
        if (x > 160) {
            EXPECT_LE(row[x], row[x - 1]) << "the edge must fall off monotonically at x=" << x;
        }
    }
    // Pixel centre 190.5 is 30 from the centre: 0.25 inside the edge, so about three quarters red.
    EXPECT_EQ(partial, 1);
    // With a one-pixel ramp centred on the edge, 0.25 inside gives a coverage of 0.75, hence 24 +
    // 231 * 0.75, about 197.
    EXPECT_NEAR(row[190], bg + (255 - bg) * 0.75, 12);
    EXPECT_EQ(row[189], 255);
    EXPECT_EQ(row[191], bg);
}

TEST_F(RenderFixture, RenderSoftEdgeCanBeTurnedOff) {
    r->UseScreenSpace();
    r->SetFeather(0);
    r->Circle({160, 90}, 30.3f, Color(1, 0, 0, 1));
    Image img = r->Capture();
    int bg = Bytes(kBackground).r;
    // Scans the whole row, so both edges of the circle must jump straight from background to full
    // red.
    for (int v : RedAcross(img, 90)) EXPECT_TRUE(v == bg || v == 255) << v;
}

TEST_F(RenderFixture, RenderSoftEdgeHairlinesFadeInsteadOfFattening) {
    r->UseScreenSpace();
    // A y ending in .5 is the centre of a pixel row. The 3-pixel line then covers rows 79 to 81
    // completely, and the thin one stays within row 40.
    const Vec2 thin[] = {{10, 40.5f}, {310, 40.5f}}, wide[] = {{10, 80.5f}, {310, 80.5f}};
    r->Polyline(thin, 0.3f, Color(1, 0, 0, 1));
    r->Polyline(wide, 3.0f, Color(1, 0, 0, 1));
    Image img = r->Capture();
    int bg = Bytes(kBackground).r;
    int thinPeak = 0, widePeak = 0;
    // Takes the brightest pixel of a band, so the check does not depend on which row carries the
    // line. The column x = 160 is far from both line ends.
    for (int y = 30; y < 50; ++y) thinPeak = std::max(thinPeak, At(img, 160, y).r);
    for (int y = 70; y < 90; ++y) widePeak = std::max(widePeak, At(img, 160, y).r);
    EXPECT_GT(thinPeak, bg + 40); // visible
    // Coverage of 0.3 would give about 24 + 231 * 0.3 = 93, comfortably between the two limits.
    EXPECT_LT(thinPeak, 200);     // but faint, as a third of a pixel should be
    EXPECT_EQ(widePeak, 255);
}

TEST_F(RenderFixture, RenderSoftEdgeLeavesNoHolesAndBlendsEachPixelOnce) {
    // Interior = pixels whose 3x3 neighbourhood the hard-edged shape fills. The fringe must not open
    // holes there, and a translucent shape must blend every one of them exactly once.
    for (const ShapeCase& c : SheetCases()) {
        SCOPED_TRACE(c.name);
        // Feather is renderer state that outlasts a draw, so each render sets it again along with
        // a fresh background.
        auto render = [&](float feather, Color color) {
            r->SetFeather(feather);
            r->Clear(kBackground);
            c.draw(*r, color);
            return r->Capture();
        };
        // The hard render decides which pixels are interior, the soft one is searched for holes,
        // and the half-transparent one for pixels blended more than once.
        Image hard = render(0, c.color), soft = render(1, c.color), half = render(1, c.color.WithAlpha(0.5f));
        Rgb want = Bytes(c.color), bg = Bytes(kBackground);
        // Example for the circle's red channel: 224 over 24 blends to 124. A second blend would
        // give 174, far outside the tolerance of 2.
        Rgb blended{(want.r + bg.r) / 2, (want.g + bg.g) / 2, (want.b + bg.b) / 2};
        int interior = 0, holes = 0, seams = 0;
        // Starts at 1 and stops one short of the far edge, so the 3x3 neighbourhood never leaves
        // the image.
        for (int y = 1; y < kH - 1; ++y)
            for (int x = 1; x < kW - 1; ++x) {
                // Also serves as the exit condition of both inner loops, which end at the first
                // neighbour that is not filled.
                bool inside = true;
                for (int j = -1; j <= 1 && inside; ++j)
                    for (int i = -1; i <= 1 && inside; ++i) inside = Near(At(hard, x + i, y + j), want, 1);
                if (!inside) continue;
                ++interior;
                if (!Near(At(soft, x, y), want, 1)) ++holes;
                if (!Near(At(half, x, y), blended, 2)) ++seams;
            }
        // Anywhere, a pixel far fainter than its neighbours on both axes is a hole.
        auto ink = [&](int x, int y) {
            // Strength of a pixel, taken as its largest channel distance from the background, so
            // it works for every shape colour.
            Rgb p = At(soft, x, y);
            return std::max({std::abs(p.r - bg.r), std::abs(p.g - bg.g), std::abs(p.b - bg.b)});
        };
        for (int y = 1; y < kH - 1; ++y)
            for (int x = 1; x < kW - 1; ++x) {
                int v = ink(x, y);
                // Needs the stronger neighbour on all four sides. An ordinary outline pixel has
                // background on at least one side, which brings the minimum down and keeps it from
                // counting.
                if (v + 64 < std::min(ink(x - 1, y), ink(x + 1, y)) &&
                    v + 64 < std::min(ink(x, y - 1), ink(x, y + 1)))
                    ++holes;
            }
        // Keeps the interior checks from passing on nothing: with no interior pixels, no seam
        // could ever be counted.
        EXPECT_GT(interior, 20);
        EXPECT_EQ(holes, 0);
        EXPECT_EQ(seams, 0);
    }
}

TEST_F(RenderFixture, RenderTranslucentShapesBlendEachPixelOnce) {
    // A fan and its fringe share edges; a pixel drawn twice would show as a seam.
    r->Circle({0, 0}, 6, Color(1, 1, 1, 0.5f));
    Image img = r->Capture();
    Rgb centre = WorldPixel(img, {0, 0});
    for (int y = 45; y < 135; ++y)
        for (int x = 115; x < 205; ++x) {
            // Measured from the pixel's centre to the circle's centre at (160, 90).
            float dx = x + 0.5f - 160, dy = y + 0.5f - 90;
            // Stops 2 pixels short of the rim, where the soft edge fades legitimately. The scanned
            // square needs this test, since its corners are about 64 pixels out.
            if (dx * dx + dy * dy > 58 * 58) continue;
            if (!Near(At(img, x, y), centre, 0)) { // NOLINT
                ADD_FAILURE() << "seam at (" << x << "," << y << "): " << Str(At(img, x, y)) << " vs "
                              << Str(centre);
                // One report is enough; a real seam would otherwise produce a failure for each of
                // its pixels.
                return;
            }
        }
}

// Box-filtered to a quarter of the size, so edge conventions stop mattering and placement shows.
Image Shrink4(const Image& img) {
    // Sizes that are not multiples of 4 lose their remainder at the right and bottom. The 320 x
    // 180 frame divides evenly into 80 x 45 blocks.
    Image out(img.width() / 4, img.height() / 4);
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x)
            for (int k = 0; k < 3; ++k) {
                int sum = 0;
                for (int j = 0; j < 4; ++j)
                    for (int i = 0; i < 4; ++i) sum += img.At(x * 4 + i, y * 4 + j)[k];
                // Sixteen samples sum to at most 4080, so the mean always fits a byte; the
                // division rounds down.
                out.At(x, y)[k] = static_cast<uint8_t>(sum / 16);
            }
    return out;
}

TEST_F(RenderFixture, RenderSpanRasterizerAgreesWithSdlGeometry) {
    // The same sheet through SDL's own triangles. SDL's software path snaps vertices to whole pixels,
    // so edges differ; shapes, colours and placement must not.
    DrawSheet(*r);
    Image ours = r->Capture();
    // From here on the same calls go through SDL's geometry path, so the frame must be cleared
    // before the sheet is drawn again.
    r->SetSpanRasterizer(false);
    r->Clear(kBackground);
    DrawSheet(*r);
    Image sdl = r->Capture();
    // If 4 of a block's 16 pixels are off by the full 255, its mean moves by just under 64, which
    // stays within the tolerance.
    ImageDiff d = CompareImages(Shrink4(ours), Shrink4(sdl), 64); // a block a quarter off still passes
    // One percent of 3600 blocks is 36, so a few rough spots along outlines pass while a shifted
    // or missing shape does not.
    EXPECT_LT(d.fraction(), 0.01) << d.differing << " blocks differ, max delta " << d.maxChannelDelta
                                  << " first at (" << d.firstX << "," << d.firstY << ")";
}

// --- sorting and the world ----------------------------------------------------------------------

class RenderWorldFixture : public RenderFixture {
  protected:
    // The object belongs to the world. The returned component pointer is good only until its
    // object is destroyed.
    SpriteRenderer* Box(const char* name, Vec2 pos, Color c, int order, const char* layer = "Default") {
        GameObject* o = world.CreateObject(name);
        o->transform()->SetLocalPosition(pos);
        auto* s = o->AddComponent<SpriteRenderer>(Shape::Box({4, 4}), c);
        s->sortingOrder = order;
        s->SetSortingLayer(layer);
        return s;
    }
    Camera* MainCamera() {
        GameObject* o = world.CreateObject("Main Camera");
        // Camera::main() is expected to prefer this tag. Position and size are left at their
        // defaults, which WorldPixel relies on to match the fixture's view.
        o->tag = "MainCamera";
        auto* cam = o->AddComponent<Camera>();
        // Makes untouched pixels of a RenderWorld frame equal kBackground, the colour the tests
        // compare against.
        cam->backgroundColor = kBackground;
        return cam;
    }
    // Declared in the derived class, so it is destroyed before the renderer of the base fixture.
    World world;
};

TEST_F(RenderWorldFixture, RenderSortingLayersThenOrderThenCreation) {
    MainCamera();
    // Made first and with a low order, so only its layer can put it above the green box. Likewise
    // order 5 is created before order 1, so creation order cannot explain that result either.
    Box("ui low order", {-6, 0}, kRed, -50, "UI");
    Box("default high order", {-5, 0}, kGreen, 100);
    Box("order 5", {2, 0}, kBlue, 5);
    Box("order 1", {3, 0}, kYellow, 1);
    Box("first", {10, 0}, kWhite, 0);
    Box("second", {11, 0}, kPurple, 0);
    RenderWorld(world, *r);
    Image img = r->Capture();
    // Every sample lies between the two positions of an overlapping pair, where both boxes cover
    // the pixel and the one drawn last shows.
    EXPECT_RGB_NEAR(WorldPixel(img, {-5.5f, 0}), Bytes(kRed), 0);    // UI over Default
    EXPECT_RGB_NEAR(WorldPixel(img, {2.5f, 0}), Bytes(kBlue), 0);    // order 5 over order 1
    EXPECT_RGB_NEAR(WorldPixel(img, {10.5f, 0}), Bytes(kPurple), 0); // equal keys: made later on top
    ExpectMatchesGolden(img, "sorting");
}

TEST_F(RenderWorldFixture, RenderAddedSortingLayerDrawsAboveTheOthers) {
    MainCamera();
    // Layers are registered by name for the whole process, and adding a known name returns its
    // existing id.
    int top = SortingLayers::Add("RenderTestTop");
    EXPECT_EQ(SortingLayers::Add("RenderTestTop"), top);
    // Holds only if nothing in the process has added another layer after UI before this test runs.
    EXPECT_EQ(SortingLayers::NameToID("UI") + 1, top);
    Box("ui", {0, 0}, kRed, 1000, "UI");
    // The orders are set against the layers, 1000 below and -1000 above, so only the layer can
    // bring green to the top.
    Box("top", {1, 0}, kGreen, -1000, "RenderTestTop");
    // Placed away from the sampled pixel at (0.5, 0), so it cannot affect the colour check.
    Box("typo", {5, 5}, kBlue, 0, "Nope"); // falls back to Default
    RenderWorld(world, *r);
    Image img = r->Capture();
    EXPECT_RGB_NEAR(WorldPixel(img, {0.5f, 0}), Bytes(kGreen), 0);
}

TEST_F(RenderWorldFixture, RenderOnlyActiveAndEnabledRenderablesDraw) {
    MainCamera();
    SpriteRenderer* hidden = Box("hidden", {-8, 0}, kRed, 0);
    SpriteRenderer* disabled = Box("disabled", {0, 0}, kGreen, 0);
    Box("shown", {8, 0}, kBlue, 0);
    // Two separate switches: this one turns off the whole object, the next only the component.
    // Either must be enough to hide the box.
    hidden->gameObject()->SetActive(false);
    disabled->SetEnabled(false);
    RenderWorld(world, *r);
    Image img = r->Capture();
    EXPECT_RGB_NEAR(WorldPixel(img, {-8, 0}), Bytes(kBackground), 0);
    EXPECT_RGB_NEAR(WorldPixel(img, {0, 0}), Bytes(kBackground), 0);
    EXPECT_RGB_NEAR(WorldPixel(img, {8, 0}), Bytes(kBlue), 0);

    // A renderable that goes away leaves the service's list.
    int before = world.Service<RenderService>().renderableCount();
    world.Destroy(disabled->gameObject());
    // The count is read only after a frame has run, which gives the destruction time to take
    // effect. The disabled pointer must not be used after this.
    world.Frame(kFrame);
    EXPECT_EQ(world.Service<RenderService>().renderableCount(), before - 1);
}

TEST_F(RenderWorldFixture, RenderMirroredSpritesPointTheOtherWay) {
    MainCamera();
    // An arrowhead pointing +x, drawn plain, with x scale -1, with flipX, and under a mirrored parent.
    const std::vector<Vec2> head = {{-1, -1}, {1.5f, 0}, {-1, 1}};
    // Returns the sprite so that each variant can be mirrored in its own way; without a parent the
    // object stands at the root.
    auto make = [&](Vec2 pos, Transform* parent = nullptr) {
        GameObject* o = world.CreateObject("head", parent);
        o->transform()->SetLocalPosition(pos);
        return o->AddComponent<SpriteRenderer>(Shape::Polygon(head), kYellow);
    };
    make({-12, 4});
    // The tip moves from x = -2.5 to -5.5 and the back edge from -5 to -3. That is why -2.8, which
    // the plain arrow would cover, must show background.
    make({-4, 4})->transform()->SetLocalScale({-1, 1, 1});
    make({4, 4})->flipX = true;
    GameObject* parent = world.CreateObject("mirror");
    parent->transform()->SetLocalPosition({4, -4});
    parent->transform()->SetLocalScale({-1, 1, 1});
    // The parent at x = 4 with scale -1 maps local 4 to 4 - 4 = 0. The arrow then spans -1.5 to 1,
    // leaving 1.2 empty.
    make({4, 0}, parent->transform()); // lands at x = 0 and points -x
    RenderWorld(world, *r);
    Image img = r->Capture();
    EXPECT_RGB_NEAR(WorldPixel(img, {-11, 4}), Bytes(kYellow), 0); // tip to the right
    EXPECT_RGB_NEAR(WorldPixel(img, {-5, 4}), Bytes(kYellow), 0);  // tip to the left
    EXPECT_RGB_NEAR(WorldPixel(img, {-2.8f, 4}), Bytes(kBackground), 0);
    EXPECT_RGB_NEAR(WorldPixel(img, {3, 4}), Bytes(kYellow), 0);
    EXPECT_RGB_NEAR(WorldPixel(img, {-1, -4}), Bytes(kYellow), 0);
    EXPECT_RGB_NEAR(WorldPixel(img, {1.2f, -4}), Bytes(kBackground), 0);
    ExpectMatchesGolden(img, "mirror");
}

TEST_F(RenderWorldFixture, RenderWorldUsesTheMainCameraAndItsBackground) {
    Camera* other = MainCamera();
    // Made first but without the tag, so Camera::main() has to choose by tag and not by age. Its
    // red background would give a wrong choice away.
    other->gameObject()->tag = "Untagged";
    other->backgroundColor = kRed;
    Camera* cam = MainCamera();
    cam->backgroundColor = kGreen;
    cam->transform()->SetLocalPosition({20, 0, -10});
    EXPECT_EQ(Camera::main(), cam);
    Box("at 20", {20, 0}, kBlue, 0);
    RenderWorld(world, *r);
    Image img = r->Capture();
    // With the camera at x = 20, the box there lands in the middle of the frame. The check uses
    // raw pixels because WorldPixel still assumes a camera at the origin.
    EXPECT_RGB_NEAR(At(img, kW / 2, kH / 2), Bytes(kBlue), 0);
    EXPECT_RGB_NEAR(At(img, 5, 5), Bytes(kGreen), 0);
    cam->SetEnabled(false);
    EXPECT_EQ(Camera::main(), other); // any enabled camera beats none
}

// --- camera -------------------------------------------------------------------------------------

TEST(RenderCamera, WorldAndScreenRoundTrip) {
    struct Case {
        Vec2 position;
        float size;
        Rect viewport;
    };
    const Case cases[] = {
        {{0, 0}, 9, {0, 0, 1280, 720}},
        {{3.5f, -2}, 9, {0, 0, 1280, 720}},
        {{-40, 12}, 4.5f, {0, 0, 800, 600}},
        {{0, 0}, 9, {640, 0, 640, 720}}, // right half of a split screen
    };
    for (const Case& c : cases) {
        CameraView v{c.position, c.size, c.viewport};
        // Includes points far outside the view, so the mapping must not clamp to the viewport.
        for (Vec2 w : {Vec2{0, 0}, Vec2{7.25f, -3}, Vec2{-16, 9}, Vec2{100, -50}}) {
            Vec2 back = v.ScreenToWorld(v.WorldToScreen(w));
            EXPECT_NEAR(back.x, w.x, 1e-3f);
            EXPECT_NEAR(back.y, w.y, 1e-3f);
        }
        // The camera's position sits at the viewport's centre; half the height up is the top edge.
        Vec2 centre = v.WorldToScreen(c.position);
        EXPECT_FLOAT_EQ(centre.x, c.viewport.x + c.viewport.w / 2);
        EXPECT_FLOAT_EQ(centre.y, c.viewport.y + c.viewport.h / 2);
        EXPECT_NEAR(v.WorldToScreen(c.position + Vec2{0, c.size}).y, c.viewport.y, 1e-3f);
        // The matrix form must agree with the direct function, since either may be used to place
        // the same point.
        Affine m = v.WorldToScreenMatrix();
        Vec2 p = m.Apply({1, 2}), q = v.WorldToScreen({1, 2});
        EXPECT_NEAR(p.x, q.x, 1e-3f);
        EXPECT_NEAR(p.y, q.y, 1e-3f);
    }
}

TEST(RenderCamera, StageAtSixteenByNineShowsThirtyTwoUnitsAcross) {
    World world;
    GameObject* o = world.CreateObject("Main Camera");
    o->tag = "MainCamera";
    auto* cam = o->AddComponent<Camera>();
    // The screen size is global to the process, so it is saved here and restored at the end. The
    // checks in between are non-fatal, so a failure still reaches the restore.
    int w = Screen::width, h = Screen::height;
    Screen::width = 1280;
    Screen::height = 720;
    EXPECT_NEAR(cam->aspect(), 16.0f / 9.0f, 1e-5f);
    // Half the height is 9 units, so half the width is 9 * 1280 / 720 = 16.
    Vec3 right = cam->ScreenToWorldPoint({1280, 0, 0});
    EXPECT_NEAR(right.x, 16, 1e-3f);
    EXPECT_NEAR(right.y, 9, 1e-3f); // screen y is down: row 0 is the top of the stage
    Vec3 s = cam->WorldToScreenPoint({-16, -9, 5});
    EXPECT_NEAR(s.x, 0, 1e-3f);
    EXPECT_NEAR(s.y, 720, 1e-3f);
    // Depth is carried through unchanged.
    EXPECT_EQ(s.z, 5);
    Screen::width = w;
    Screen::height = h;
}

// --- lines and trails ---------------------------------------------------------------------------

TEST_F(RenderWorldFixture, RenderLineInLocalSpaceFollowsItsObject) {
    MainCamera();
    GameObject* o = world.CreateObject("string");
    o->transform()->SetLocalPosition({5, 0});
    auto* line = o->AddComponent<LineRenderer>();
    // The two points are now offsets from the object, so the line runs vertically through x = 5.
    line->useWorldSpace = false;
    line->SetWidth(0.4f);
    line->SetColor(kWhite);
    line->SetPositionCount(2);
    line->SetPosition(0, {0, 3, 0});
    line->SetPosition(1, {0, -3, 0});
    o->transform()->SetLocalScale({3, 1, 1}); // width stays in world units
    RenderWorld(world, *r);
    Image img = r->Capture();
    EXPECT_RGB_NEAR(WorldPixel(img, {5, 0}), Bytes(kWhite), 0);
    // The half width is 0.2, so the line ends at 5.2. Had the x scale of 3 widened it, it would
    // reach 5.6 and cover this pixel.
    EXPECT_RGB_NEAR(WorldPixel(img, {5.35f, 0}), Bytes(kBackground), 0);
    EXPECT_RGB_NEAR(WorldPixel(img, {0, 0}), Bytes(kBackground), 0);

    line->useWorldSpace = true; // the same points now mean the world's origin
    // The renderer is reused, so the old line at x = 5 has to be cleared by RenderWorld itself for
    // the last check to hold.
    RenderWorld(world, *r);
    img = r->Capture();
    EXPECT_RGB_NEAR(WorldPixel(img, {0, 0}), Bytes(kWhite), 0);
    EXPECT_RGB_NEAR(WorldPixel(img, {5, 0}), Bytes(kBackground), 0);
}

class RenderTrail : public RenderWorldFixture {
  protected:
    void SetUp() override {
        // This override replaces the base SetUp, so the renderer exists only because of this call.
        RenderWorldFixture::SetUp();
        // The clock is global, so it is reset to give every trail test the same starting time.
        Time::ticks = 0;
        MainCamera();
        mover = world.CreateObject("arrow");
        mover->transform()->SetLocalPosition({-12, 0});
        trail = mover->AddComponent<TrailRenderer>(64);
        trail->time = 0.5f;
        // Smaller than any moving step used below, so each moving frame may record a point while a
        // parked object records none.
        trail->minVertexDistance = 0.05f;
        trail->startWidth = 1.0f;
        trail->endWidth = 0.2f;
        trail->startColor = Color(1, 1, 1, 1);
        trail->endColor = Color(1, 1, 1, 0);
    }
    // Moves first and then runs the frame, so the trail sees the new position within the same
    // step.
    void Fly(int frames, Vec2 perFrame) {
        for (int i = 0; i < frames; ++i) {
            mover->transform()->SetLocalPosition(mover->transform()->localPosition() + Vec3(perFrame));
            world.Frame(kFrame);
        }
    }
    GameObject* mover = nullptr;
    TrailRenderer* trail = nullptr;
};

TEST_F(RenderTrail, FadesFromTheObjectToTheTail) {
    Fly(30, {0.6f, 0}); // half a second at 36 units/s: from -12 to +6
    RenderWorld(world, *r);
    Image img = r->Capture();
    // Brightness falls off from the head (x = 6) towards the tail.
    int prev = 256, samples = 0;
    // Goes from 5.5 down to -10.5 in steps of 2, nine samples in all.
    for (float x = 5.5f; x > -12; x -= 2) {
        int v = WorldPixel(img, {x, 0}).r;
        EXPECT_LE(v, prev) << "at x=" << x;
        prev = v;
        ++samples;
    }
    EXPECT_GT(WorldPixel(img, {5.5f, 0}).r, 200);
    EXPECT_LT(WorldPixel(img, {-10, 0}).r, 80);
    EXPECT_GT(samples, 5);
    ExpectMatchesGolden(img, "trail");
}

TEST_F(RenderTrail, PointsExpireAfterTheirTimeAndClearEmptiesAtOnce) {
    Fly(10, {0.5f, 0});
    int recorded = trail->positionCount();
    EXPECT_GE(recorded, 9);
    // The first point is taken after the first move, at -12 + 0.5, not at the starting position.
    EXPECT_NEAR(trail->GetPosition(0).x, -11.5f, 1e-4f); // oldest first
    // Forty frames are 0.67 s, longer than the trail time of 0.5 s.
    Fly(40, {0, 0});                                     // parked: no new points, old ones age out
    // Allows one leftover point, which may remain at the object itself.
    EXPECT_LE(trail->positionCount(), 1);
    Fly(5, {0.5f, 0});
    EXPECT_GT(trail->positionCount(), 0);
    trail->Clear();
    EXPECT_EQ(trail->positionCount(), 0);
    // Moving with emitting off must add nothing, so the trail stays as empty as Clear left it.
    trail->emitting = false;
    Fly(5, {0.5f, 0});
    EXPECT_EQ(trail->positionCount(), 0);
}

TEST_F(RenderTrail, StorageNeverGrowsPastItsCapacity) {
    // Far longer than the 200 frames, about 3.3 s, so points can only disappear for lack of room.
    trail->time = 100;
    // Each step is about 0.11 long, above the minimum distance, so about 200 points compete for 64
    // places.
    Fly(200, {0.1f, 0.05f});
    EXPECT_EQ(trail->positionCount(), trail->capacity());
    // The newest point is last and matches the object, so a full trail gives up its oldest points
    // and goes on recording.
    EXPECT_NEAR(trail->GetPosition(trail->capacity() - 1).x, mover->transform()->position().x, 1e-3f);
}

// --- particles ----------------------------------------------------------------------------------

class RenderParticles : public RenderWorldFixture {
  protected:
    // Builds a repeatable one-shot effect: a fixed seed and a single burst of 30 at time 0, with
    // no steady rate.
    ParticleSystem* Make(int capacity = 64) {
        GameObject* o = world.CreateObject("effect");
        auto* ps = o->AddComponent<ParticleSystem>(capacity);
        ps->SetSeed(7);
        ps->looping = false;
        ps->duration = 0.2f;
        ps->rateOverTime = 0;
        ps->bursts = {{0, 30}};
        // Lies between 29/60 = 0.483 and 30/60 = 0.5, so expiry never hangs on rounding at a frame
        // boundary.
        ps->startLifetime = 0.49f;
        // Two values give a range to pick from, while a single number, as for the size, fixes the
        // value.
        ps->startSpeed = {2, 4};
        ps->startSize = 0.5f;
        ps->shape = EmitShape::Circle;
        return ps;
    }
};

TEST_F(RenderParticles, BurstLivesItsLifetimeThenThePoolIsReused) {
    ParticleSystem* ps = Make();
    EXPECT_TRUE(ps->isPlaying()); // plays on awake
    world.Frame(kFrame);
    EXPECT_EQ(ps->particleCount(), 30);
    const ParticleSystem::Particle* storage = ps->particles();
    for (int i = 0; i < 28; ++i) world.Frame(kFrame); // 29 frames: aged 28/60 s, short of 0.49
    EXPECT_EQ(ps->particleCount(), 30);
    // Two frames are needed: the first brings the age to 29/60, still below 0.49, and the second
    // to 30/60.
    world.Frame(kFrame);
    world.Frame(kFrame);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying()); // a one-shot ends with its last particle

    ps->Play();
    world.Frame(kFrame);
    EXPECT_EQ(ps->particleCount(), 30);
    EXPECT_EQ(ps->particles(), storage); // the same pool, no new storage
    // There are 30 alive and 64 places, so only 34 of the 100 can be added.
    ps->Emit(100);
    EXPECT_EQ(ps->particleCount(), ps->capacity()); // overflow is dropped
    EXPECT_EQ(ps->particles(), storage);
}

TEST_F(RenderParticles, RateLoopingStopAndClear) {
    ParticleSystem* ps = Make(256);
    ps->bursts.clear();
    ps->looping = true;
    ps->duration = 0.25f;
    ps->rateOverTime = 60;
    // Outlives the whole test, so the count only reflects how many were emitted.
    ps->startLifetime = 10;
    // One second covers four loops of 0.25 s, so the rate of 60 must carry on across the restarts.
    for (int i = 0; i < 60; ++i) world.Frame(kFrame);
    EXPECT_NEAR(ps->particleCount(), 60, 1);
    EXPECT_TRUE(ps->isEmitting());
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    // Ten more frames would add about ten particles if emission continued, well outside the
    // tolerance of 1.
    for (int i = 0; i < 10; ++i) world.Frame(kFrame);
    EXPECT_NEAR(ps->particleCount(), 60, 1); // stopped emitting, still alive
    ps->Clear();
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(RenderParticles, GravityAndStartRangesShapeTheMotion) {
    ParticleSystem* ps = Make();
    ps->gravityModifier = 1;
    ps->shape = EmitShape::Cone;
    ps->shapeDirection = 0;
    // A cone with no spread pointing along 0 degrees sends every particle along +x, so the
    // sideways speed is exactly the start speed.
    ps->shapeAngle = 0;
    ps->startSpeed = 3;
    ps->startRotation = {10, 20};
    world.Frame(kFrame);
    for (int i = 0; i < 12; ++i) world.Frame(kFrame);
    // Fatal, because the loop below would pass without checking anything if there were no
    // particles.
    ASSERT_EQ(ps->particleCount(), 30);
    for (int i = 0; i < ps->particleCount(); ++i) {
        const auto& p = ps->particles()[i];
        EXPECT_NEAR(p.velocity.x, 3, 1e-4f);
        // Speed grows with the particle's own age: after the twelve further frames, 0.2 s, it is
        // about -1.96.
        EXPECT_NEAR(p.velocity.y, -9.81f * p.age, 1e-3f);
        EXPECT_GE(p.rotation, 10);
        EXPECT_LE(p.rotation, 20);
    }
}

TEST_F(RenderParticles, WorldSpaceParticlesStayBehindAMovingEmitter) {
    ParticleSystem* local = Make();
    ParticleSystem* inWorld = Make();
    inWorld->simulationSpace = SimulationSpace::World;
    for (ParticleSystem* ps : {local, inWorld}) {
        // Without speed, only the emitter's movement can change where a particle appears.
        ps->startSpeed = 0;
        ps->gameObject()->transform()->SetLocalPosition({2, 0});
    }
    world.Frame(kFrame);
    // Moved after the burst has been emitted, so the two simulation spaces now have to give
    // different places.
    for (ParticleSystem* ps : {local, inWorld}) ps->gameObject()->transform()->SetLocalPosition({8, 0});
    world.Frame(kFrame);
    // Local particles are stored relative to the emitter and need its matrix, while world-space
    // ones are stored in world coordinates already.
    Vec2 l = local->transform()->LocalToWorld().Apply(local->particles()[0].position);
    Vec2 w = inWorld->particles()[0].position;
    EXPECT_NEAR(l.x, 8, 1e-4f);
    EXPECT_NEAR(w.x, 2, 1e-4f);
}

TEST_F(RenderParticles, PlayOnAwakeIsReadAfterTheBuilderIsDone) {
    // Made in code: AddComponent enables it before playOnAwake can be turned off.
    ParticleSystem* waiting = Make();
    waiting->playOnAwake = false;
    ParticleSystem* eager = Make();
    // Checked before any frame has run, so isPlaying must already take playOnAwake into account.
    EXPECT_TRUE(eager->isPlaying());
    EXPECT_FALSE(waiting->isPlaying());
    world.Frame(kFrame);
    EXPECT_EQ(waiting->particleCount(), 0);
    EXPECT_EQ(eager->particleCount(), 30);
    // An explicit Play starts the effect even though playOnAwake is off.
    waiting->Play();
    world.Frame(kFrame);
    EXPECT_EQ(waiting->particleCount(), 30);
}

TEST_F(RenderParticles, SameSeedSameEffectAndItDraws) {
    MainCamera();
    ParticleSystem* a = Make();
    ParticleSystem* b = Make();
    a->colorOverLifetime = true;
    a->colorStart = Color(1, 0.6f, 0.2f, 1);
    a->colorEnd = Color(1, 0.1f, 0.1f, 0);
    a->sizeOverLifetime = true;
    a->transform()->SetLocalPosition({-5, 0});
    b->look = ParticleLook::Square;
    // Only b picks a random rotation, yet its positions must equal those of a, so that choice must
    // not disturb the numbers used for motion.
    b->startRotation = {0, 90};
    b->transform()->SetLocalPosition({5, 0});
    for (ParticleSystem* ps : {a, b}) ps->startSpeed = {6, 10};
    for (int i = 0; i < 15; ++i) world.Frame(kFrame);
    ASSERT_EQ(a->particleCount(), b->particleCount());
    for (int i = 0; i < a->particleCount(); ++i) {
        // Compared exactly. The stored positions are relative to each emitter, so placing the two
        // at -5 and 5 makes no difference.
        EXPECT_EQ(a->particles()[i].position, b->particles()[i].position);
    }
    RenderWorld(world, *r);
    Image img = r->Capture();
    ExpectMatchesGolden(img, "particles");
}

// --- images -------------------------------------------------------------------------------------

TEST(RenderImage, PngRoundTripInBothFormats) {
    fs::path dir = TempDir("png");
    // Unequal odd sides would expose swapped axes, and an RGB row of 21 bytes would expose any
    // assumption of 4-byte row alignment.
    Image rgb(7, 5, Image::Format::RGB);
    Image rgba(7, 5, Image::Format::RGBA);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) {
            // The divisors make red, green and alpha each run from 0 to 1 over the image.
            Color c(x / 6.0f, y / 4.0f, 0.5f, (x + y) / 10.0f);
            rgb.SetPixel(x, y, c);
            rgba.SetPixel(x, y, c);
        }
    ASSERT_TRUE(rgb.SavePng(dir / "rgb.png"));
    ASSERT_TRUE(rgba.SavePng(dir / "rgba.png"));
    // The temporary file must be gone once a save has succeeded.
    EXPECT_FALSE(fs::exists(dir / "rgb.png.tmp"));
    auto back = Image::LoadPng(dir / "rgb.png");
    auto backA = Image::LoadPng(dir / "rgba.png", Image::Format::RGBA);
    // Fatal, since both results are dereferenced next.
    ASSERT_TRUE(back && backA);
    EXPECT_EQ(back->pixels(), rgb.pixels());
    EXPECT_EQ(backA->pixels(), rgba.pixels());
    fs::remove_all(dir);
}

TEST(RenderImage, LoadRefusesWhatIsNotASaneImage) {
    fs::path dir = TempDir("bad");
    std::string err;
    EXPECT_FALSE(Image::LoadPng(dir / "missing.png", Image::Format::RGB, 8192, &err));
    {
        std::FILE* f = std::fopen((dir / "text.png").c_str(), "wb");
        std::fputs("definitely not a png, just text", f);
        // Closing writes the buffered text out before the loader opens the file.
        std::fclose(f);
    }
    EXPECT_FALSE(Image::LoadPng(dir / "text.png", Image::Format::RGB, 8192, &err));
    EXPECT_NE(err.find("not a PNG"), std::string::npos);
    {
        // A valid signature and header claiming 100000 x 100000 pixels: refused before decoding.
        const unsigned char head[] = {0x89, 'P', 'N',  'G',  '\r', '\n', 0x1a, '\n', 0,    0,
                                      0,    13,  'I',  'H',  'D',  'R',  0,    1,    0x86, 0xa0,
                                      0,    1,   0x86, 0xa0, 8,    2,    0,    0,    0};
        std::FILE* f = std::fopen((dir / "huge.png").c_str(), "wb");
        // The bytes 00 01 86 a0 are 100000 in big-endian order. The file ends right after the
        // header fields, so the size has to be rejected from them alone, against the limit of
        // 8192.
        std::fwrite(head, 1, sizeof head, f);
        std::fclose(f);
    }
    EXPECT_FALSE(Image::LoadPng(dir / "huge.png", Image::Format::RGB, 8192, &err));
    EXPECT_NE(err.find("over the limit"), std::string::npos);
    fs::remove_all(dir);
}

TEST(RenderImage, ComparisonCountsPixelsBeyondTheTolerance) {
    Image a(10, 10), b(10, 10);
    a.Fill(Color(0.5f, 0.5f, 0.5f));
    b.Fill(Color(0.5f, 0.5f, 0.5f));
    b.At(3, 4)[1] += 5;  // within tolerance 8
    // Starting from mid grey, adding 30 cannot wrap around the byte.
    b.At(6, 7)[2] += 30; // beyond
    ImageDiff d = CompareImages(a, b, 8);
    EXPECT_EQ(d.differing, 1);
    EXPECT_EQ(d.maxChannelDelta, 30);
    EXPECT_EQ(d.firstX, 6);
    EXPECT_EQ(d.firstY, 7);
    // One pixel in 100 is exactly the allowed 0.01, so the limit itself still passes.
    EXPECT_TRUE(ImagesMatch(a, b, 8, 0.01));
    EXPECT_FALSE(ImagesMatch(a, b, 8, 0.0));
    std::string why;
    // A difference in size fails even when every pixel is allowed to differ.
    EXPECT_FALSE(ImagesMatch(a, Image(10, 11), 8, 1.0, &why));
    EXPECT_NE(why.find("sizes differ"), std::string::npos);
}

TEST_F(RenderFixture, RenderCaptureReadsTheFrameAsRgb) {
    r->Clear(Color::Rgb(0x102030));
    r->UseScreenSpace();
    r->FillRect({0, 0, 10, 10}, Color::Rgb(0xff8000));
    Image img = r->Capture();
    ASSERT_EQ(img.width(), kW);
    ASSERT_EQ(img.height(), kH);
    EXPECT_EQ(img.format(), Image::Format::RGB);
    // Three different channel values, so swapped red and blue bytes could not go unnoticed.
    EXPECT_RGB_NEAR(At(img, 5, 5), (Rgb{255, 128, 0}), 0);
    EXPECT_RGB_NEAR(At(img, 50, 50), (Rgb{0x10, 0x20, 0x30}), 0);
}

} // namespace
