// Interface text on the offscreen renderer: the four languages, colour tags, rims, alignment,
// wrapping, and the cache of rendered strings.
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "engine/ui/WidgetDrawTestSupport.h"

namespace widgettest {
namespace {

const Color kBack = Color::Rgb(0x203040);

// Bounding box of the pixels that differ from the background, in a region.
struct Ink {
    int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;
    bool any() const { return x1 >= 0; }
};
Ink InkIn(const Image& img, Rect region, Color back = kBack) {
    Ink ink;
    for (int y = static_cast<int>(region.y); y < static_cast<int>(region.y + region.h); ++y)
        for (int x = static_cast<int>(region.x); x < static_cast<int>(region.x + region.w); ++x)
            if (!ColorNear(img.GetPixel(x, y), back, 0.08f)) {
                ink.x0 = std::min(ink.x0, x);
                ink.y0 = std::min(ink.y0, y);
                ink.x1 = std::max(ink.x1, x);
                ink.y1 = std::max(ink.y1, y);
            }
    return ink;
}
// Pixels in a region close to a colour.
int CountNear(const Image& img, Rect region, Color c, float tol) {
    int n = 0;
    for (int y = static_cast<int>(region.y); y < static_cast<int>(region.y + region.h); ++y)
        for (int x = static_cast<int>(region.x); x < static_cast<int>(region.x + region.w); ++x)
            n += ColorNear(img.GetPixel(x, y), c, tol);
    return n;
}

class TextDraw : public WidgetDraw {
  protected:
    void SetUp() override {
        WidgetDraw::SetUp();
        TextCache::ReleaseAll();
    }
    void TearDown() override {
        TextCache::ReleaseAll();
        WidgetDraw::TearDown();
    }
    // A 400x60 box centred on the canvas: pixels 120..520 x 150..210.
    UIText* Box(const char* text, TextAnchor align = TextAnchor::MiddleCenter, float size = 28) {
        UIText* t = UIText::Create(canvas->transform(), "text", text, size, Anchor::Center, {}, {400, 60});
        t->alignment = align;
        return t;
    }
};

TEST_F(TextDraw, AlignmentPlacesTheInkInsideTheRect) {
    UIText* t = Box("Level 12");
    const Rect box{120, 150, 400, 60};
    struct Case {
        TextAnchor align;
        const char* name;
    } const cases[] = {{TextAnchor::UpperLeft, "upper left"},   {TextAnchor::MiddleCenter, "middle centre"},
                       {TextAnchor::LowerRight, "lower right"}, {TextAnchor::MiddleLeft, "middle left"},
                       {TextAnchor::UpperRight, "upper right"}, {TextAnchor::LowerCenter, "lower centre"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        t->alignment = c.align;
        Ink ink = InkIn(Draw(), {0, 0, kW, kH});
        ASSERT_TRUE(ink.any());
        EXPECT_GE(ink.x0, box.x);
        EXPECT_LE(ink.x1, box.x + box.w);
        EXPECT_GE(ink.y0, box.y - 2);
        EXPECT_LE(ink.y1, box.y + box.h + 2);
        int col = static_cast<int>(c.align) % 3, row = static_cast<int>(c.align) / 3;
        float mid = (ink.x0 + ink.x1) / 2.0f, midY = (ink.y0 + ink.y1) / 2.0f;
        if (col == 0) {
            EXPECT_LT(ink.x0, box.x + 6);
        }
        if (col == 1) {
            EXPECT_NEAR(mid, box.x + box.w / 2, 4);
        }
        if (col == 2) {
            EXPECT_GT(ink.x1, box.x + box.w - 6);
        }
        if (row == 0) {
            EXPECT_LT(midY, box.y + box.h / 2 - 4);
        }
        if (row == 1) {
            EXPECT_NEAR(midY, box.y + box.h / 2, 5);
        }
        if (row == 2) {
            EXPECT_GT(midY, box.y + box.h / 2 + 4);
        }
    }
}

TEST_F(TextDraw, LongTextWrapsInsideItsWidthInEveryLanguage) {
    const char* samples[] = {
        "Shoot the boss in the head to win the level", "Попади боссу в голову, чтобы пройти уровень",
        "Triff den Boss am Kopf, um das Level zu gewinnen", "射中首领的头部即可赢得本关卡的胜利"};
    UIText* t = Box("", TextAnchor::UpperLeft, 24);
    t->rectTransform()->SetSizeDelta({240, 200}); // pixels 200..440 x 80..280
    for (const char* s : samples) {
        SCOPED_TRACE(s);
        t->text = s;
        Ink ink = InkIn(Draw(), {0, 0, kW, kH});
        EXPECT_GE(ink.x0, 200);
        EXPECT_LE(ink.x1, 440);
        EXPECT_GT(ink.y1 - ink.y0, 50) << "two lines at least";
        EXPECT_GT(t->preferredHeight(), 50);
        // Unwrapped, the same text runs far wider than the box.
        t->horizontalOverflow = HorizontalWrap::Overflow;
        EXPECT_GT(t->preferredWidth(), 300);
        t->horizontalOverflow = HorizontalWrap::Wrap;
    }
}

TEST_F(TextDraw, ColourTagsAndTheTextColourReachThePixels) {
    UIText* t = Box("Kill 5 <color=red>(2/5)</color>", TextAnchor::MiddleLeft, 40);
    t->color = {1, 1, 1, 1};
    Image img = Draw();
    const Rect box{120, 150, 400, 60};
    Color red = Color::Rgb(0xff3b30), green = Color::Rgb(0x34c759);
    int redPx = CountNear(img, box, red, 0.1f), whitePx = CountNear(img, box, {1, 1, 1, 1}, 0.1f);
    EXPECT_GT(redPx, 40);
    EXPECT_GT(whitePx, 40);
    // The tagged part comes after the plain part.
    int firstRed = kW, lastWhite = -1;
    for (int y = 150; y < 210; ++y)
        for (int x = 120; x < 520; ++x) {
            Color c = img.GetPixel(x, y);
            if (ColorNear(c, red, 0.1f)) firstRed = std::min(firstRed, x);
            if (ColorNear(c, {1, 1, 1, 1}, 0.1f)) lastWhite = std::max(lastWhite, x);
        }
    EXPECT_LT(lastWhite, firstRed);

    // Hex and green tags; the rest of the text takes the widget's colour.
    t->text = "<color=green>Done</color> <color=#3080ff>Blue</color> rest";
    t->color = Color::Rgb(0xffd60a);
    img = Draw();
    EXPECT_GT(CountNear(img, box, green, 0.1f), 40);
    EXPECT_GT(CountNear(img, box, Color::Rgb(0x3080ff), 0.1f), 40);
    EXPECT_GT(CountNear(img, box, Color::Rgb(0xffd60a), 0.1f), 40);
    // A widget fading out takes its tagged colours with it.
    t->color = t->color.WithAlpha(0);
    EXPECT_FALSE(InkIn(Draw(), box).any());
}

TEST_F(TextDraw, CacheRendersAStringOnceAndReusesIt) {
    UIText* t = Box("Gold 1500");
    Draw();
    TextCache& cache = TextCache::For(*renderer);
    TextCache::Stats first = cache.stats();
    EXPECT_EQ(first.misses, 1u);
    for (int i = 0; i < 5; ++i) Draw();
    EXPECT_EQ(cache.stats().misses, 1u);
    EXPECT_EQ(cache.stats().hits, first.hits + 5);

    // Colour and fades of untagged text reuse the same picture.
    t->color = {1, 0.2f, 0.2f, 0.5f};
    Image faded = Draw();
    EXPECT_EQ(cache.stats().misses, 1u);
    EXPECT_TRUE(InkIn(faded, {120, 150, 400, 60}).any());

    // A new number is a new picture; going back to the old one finds it again.
    t->text = "Gold 1600";
    Draw();
    EXPECT_EQ(cache.stats().misses, 2u);
    t->text = "Gold 1500";
    Draw();
    EXPECT_EQ(cache.stats().misses, 2u);
    EXPECT_EQ(cache.entryCount(), 2u);

    // A bounded cache drops the least recently used pictures first.
    cache.maxEntries = 2;
    t->text = "Gold 1700"; // evicts 1600
    Draw();
    t->text = "Gold 1500";
    Draw();
    EXPECT_EQ(cache.stats().misses, 3u);
    t->text = "Gold 1600";
    Draw();
    EXPECT_EQ(cache.stats().misses, 4u);
    EXPECT_EQ(cache.entryCount(), 2u);
    EXPECT_GE(cache.stats().evictions, 2u);
}

TEST_F(TextDraw, TextScalingInRendersAHandfulOfPictures) {
    UIText* t = Box("HEADSHOT!", TextAnchor::MiddleCenter, 40);
    TextCache& cache = TextCache::For(*renderer);
    // A pop-up text growing from nothing to full size over 30 frames.
    for (int i = 1; i <= 30; ++i) {
        t->transform()->SetLocalScale({i / 30.0f, i / 30.0f, 1});
        Draw();
    }
    for (int i = 0; i < 5; ++i) Draw();
    // About one picture per 20 % of growth, not one per frame.
    EXPECT_LE(cache.stats().misses, 16u);
    // Once it holds still it is drawn from a picture of its own size: the same pixels as a text
    // that was never animated.
    Image settled = Draw();
    TextCache::ReleaseAll();
    UIText* still = Box("HEADSHOT!", TextAnchor::MiddleCenter, 40);
    t->gameObject()->SetActive(false);
    Image fresh = Draw();
    (void)still;
    EXPECT_EQ(CompareImages(settled, fresh, 0).differing, 0);
}

// --- reference image ----------------------------------------------------------------------------

TEST_F(TextDraw, FourLanguagesWithTagsAndRimsMatchReference) {
    Transform* root = canvas->transform();
    UIImage* panel =
        UIImage::Create(root, "panel", Anchor::Center, {0, 44}, {600, 236}, Color::Rgb(0xf6f0e4));
    panel->cornerRadius = 16;
    const char* lines[] = {
        "Kill 5 enemies <color=red>(2/5)</color>",
        "Убей 5 врагов <color=green>(5/5)</color>",
        "Größter Bogen: Übung, Fuß <color=#2f7fd8>+100</color>",
        "击败 5 个敌人 <color=red>(2/5)</color>",
    };
    for (int i = 0; i < 4; ++i) {
        UIText* t = UIText::Create(panel->transform(), "line", lines[i], 30, Anchor::TopLeft,
                                   {24, -12 - i * 54.0f}, {552, 50}, Color::Rgb(0x3a2c22));
        t->alignment = TextAnchor::MiddleLeft;
    }
    // Over the stage: white with a dark rim, and a wrapped, right-aligned note with a shadow.
    UIImage* sky = UIImage::Create(root, "sky", Anchor::Bottom, {0, 0}, {640, 90}, Color::Rgb(0x8fd0f0));
    sky->cornerRadius = 0;
    UIText* rim = UIText::Create(sky->transform(), "rim", "HEADSHOT! <color=red>爆头!</color>", 40,
                                 Anchor::Left, {20, 0}, {330, 80}, {1, 1, 1, 1});
    rim->bold = true;
    rim->horizontalOverflow = HorizontalWrap::Overflow;
    rim->outline = 3;
    rim->alignment = TextAnchor::MiddleLeft;
    UIText* note = UIText::Create(sky->transform(), "note", "Дважды урон за выстрел в голову", 20,
                                  Anchor::Right, {-20, 0}, {250, 80}, Color::Rgb(0xffd60a));
    note->alignment = TextAnchor::MiddleRight;
    note->shadow = 2;
    note->outline = 1;
    Image img = Draw();
    ExpectMatchesWidgetGolden(img, "text_languages");
}

} // namespace
} // namespace widgettest
