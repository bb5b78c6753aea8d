/*
 * Checks font lookup, colour tags, text measuring and rendering with whatever supported font the
 * machine has installed. Results are judged by properties such as family name, amount of ink or
 * line height, since exact pixels would differ between fonts. The fonts are opened once for the
 * suite, and the tests then draw or measure through them.
 */
#include <gtest/gtest.h>

#include <SDL_image.h>

#include "engine/draw/Font.h"

using namespace engine;

namespace {

class FontTest : public ::testing::Test {
  protected:
    // Runs once before the first test of the suite, not before each one, so the tests share the
    // opened fonts.
    static void SetUpTestSuite() {
        std::string err;
        ASSERT_TRUE(Fonts::Init(err)) << err;
    }
    // Fraction of pixels with any ink.
    static double Coverage(SDL_Surface* s) {
        int ink = 0;
        for (int y = 0; y < s->h; ++y) {
            // Rows are stepped by pitch because a surface may pad them beyond w * 4 bytes. The
            // fourth byte of each pixel is read as its alpha.
            auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
            for (int x = 0; x < s->w; ++x) ink += row[x * 4 + 3] > 0;
        }
        return static_cast<double>(ink) / (s->w * s->h);
    }
};

TEST_F(FontTest, TheChineseFaceOfTheCollectionIsTheOneOpened) {
    TTF_Font* f = Fonts::Get(24);
    ASSERT_NE(f, nullptr);
    const std::string family = TTF_FontFaceFamilyName(f);
    // The expected family depends on which font file was found. A collection holds several faces
    // in one file, so the path alone cannot show that the right one was opened; the family name
    // can.
    if (Fonts::path().find("NotoSansCJK") != std::string::npos) {
        EXPECT_EQ(family, "Noto Sans CJK SC");
    } else {
        EXPECT_EQ(family, "WenQuanYi Micro Hei");
    }
    // Chinese, Cyrillic and Latin all have glyphs in it.
    for (Uint32 cp : {0x4E2Du, 0x0416u, 0x0041u}) EXPECT_TRUE(TTF_GlyphIsProvided32(f, cp)) << cp;
}

TEST_F(FontTest, FontconfigFindsTheFamilyItWasAskedForOrNothing) {
    std::string path;
    int index = -1;
    if (!FontconfigMatch("Noto Sans CJK SC", path, index)) GTEST_SKIP() << "no fontconfig or no Noto CJK";
    EXPECT_NE(path.find("NotoSansCJK"), std::string::npos) << path;
    // In a .ttc collection the wanted face is expected at index 2, while a file with a single face
    // has just index 0.
    EXPECT_EQ(index, path.find(".ttc") != std::string::npos ? 2 : 0) << path;
    std::string other = "unchanged";
    // Fontconfig itself answers an unknown family with its nearest substitute, so a result has to
    // be checked against the name asked for. On failure the path passed in must stay as it was.
    EXPECT_FALSE(FontconfigMatch("No Such Family Anywhere", other, index));
    EXPECT_EQ(other, "unchanged");
}

TEST_F(FontTest, ColorTagsSplitIntoRuns) {
    Color white{1, 1, 1, 1};
    auto runs = ParseColorTags("Kill 5 enemies<color=red>(2/5)</color>", white);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].text, "Kill 5 enemies");
    EXPECT_EQ(runs[0].color, white);
    EXPECT_EQ(runs[1].text, "(2/5)");
    // Bounds are used instead of an exact value, so the named red may be any clearly red shade.
    EXPECT_GT(runs[1].color.r, 0.9f);
    EXPECT_LT(runs[1].color.g, 0.5f);

    auto hex = ParseColorTags("a<color=#00ff00>b</color>c", white);
    // The text before, inside and after the tag makes three runs: "a", "b" and "c".
    ASSERT_EQ(hex.size(), 3u);
    EXPECT_EQ(hex[1].color, Color::Rgb(0x00ff00));

    // Broken tags stay visible rather than swallowing text.
    EXPECT_EQ(StripColorTags("x<color=mauve>y</color>"), "x<color=mauve>y</color>");
    EXPECT_EQ(StripColorTags("x<color=red>y"), "x<color=red>y");
    EXPECT_EQ(StripColorTags("<color=green>(1/1)</color>"), "(1/1)");
}

TEST_F(FontTest, EveryLanguageRendersInk) {
    const char* samples[] = {"Play", "Играть", "Spielen öäüß", "开始游戏"};
    TextStyle style;
    style.size = 32;
    for (const char* s : samples) {
        SDL_Surface* surf = RenderTextSurface(s, style);
        ASSERT_NE(surf, nullptr) << s;
        EXPECT_GT(surf->w, 30) << s;
        // Almost no ink would mean that nothing was drawn, and nearly full coverage would mean a
        // solid block instead of letters.
        double c = Coverage(surf);
        EXPECT_GT(c, 0.05) << s;
        EXPECT_LT(c, 0.9) << s;
        SDL_FreeSurface(surf);
    }
}

TEST_F(FontTest, WrappingBreaksLongTextIntoLines) {
    TextStyle style;
    style.size = 24;
    Vec2 one = MeasureText("Shoot the boss to win the level", style);
    // Half the width of the unwrapped line, so the same text needs at least two lines.
    style.wrapWidth = static_cast<int>(one.x / 2);
    Vec2 wrapped = MeasureText("Shoot the boss to win the level", style);
    EXPECT_LE(wrapped.x, style.wrapWidth + 1);
    // A factor of 1.8 asks for a second line while leaving room for line spacing that is not
    // exactly double.
    EXPECT_GT(wrapped.y, one.y * 1.8f);
    // Chinese has no spaces: it wraps between characters.
    Vec2 zh = MeasureText("射中敌人的头部可以造成双倍伤害", style);
    EXPECT_LE(zh.x, style.wrapWidth + 1);
    EXPECT_GT(zh.y, one.y * 1.8f);
}

TEST_F(FontTest, OutlineDarkensTheRim) {
    TextStyle style;
    style.size = 40;
    style.outline = 2;
    SDL_Surface* s = RenderTextSurface("O", style);
    ASSERT_NE(s, nullptr);
    // Somewhere on the rim there is an opaque dark pixel, and inside a light one.
    bool dark = false, light = false;
    for (int y = 0; y < s->h; ++y) {
        auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < s->w; ++x) {
            const uint8_t* p = row + x * 4;
            // High alpha leaves out the soft, half-transparent edge pixels, whose colour says
            // little about outline or fill.
            if (p[3] > 200 && p[0] < 40) dark = true;
            if (p[3] > 200 && p[0] > 220) light = true;
        }
    }
    EXPECT_TRUE(dark);
    EXPECT_TRUE(light);
    // The caller owns the rendered surface and has to free it, here after the last look at its
    // pixels.
    SDL_FreeSurface(s);
}

} // namespace
