// The icon drawn by the game's renderer: a rounded square with soft edges on a transparent ground,
// stored with plain (not premultiplied) colour at every size the desktop asks for.
#include <gtest/gtest.h>

#include "app/Icon.h"

namespace {

TEST(Icon, EverySizeIsARoundedSquareWithSoftEdgesOnTransparency) {
    for (int size : {16, 32, 48, 64, 128, 256, 512}) {
        SCOPED_TRACE(size);
        engine::Image icon = app::RenderIcon(size);
        ASSERT_EQ(icon.width(), size);
        ASSERT_EQ(icon.height(), size);
        ASSERT_EQ(icon.format(), engine::Image::Format::RGBA);
        EXPECT_EQ(icon.At(0, 0)[3], 0) << "the corner is outside the rounded square";
        EXPECT_EQ(icon.At(size - 1, size - 1)[3], 0);
        EXPECT_EQ(icon.At(size / 2, size / 2)[3], 255);
        // Along the top edge, between the corners' curves: some pixel is partly covered.
        bool soft = false;
        for (int y = 0; y < size / 8 + 1; ++y)
            soft = soft || (icon.At(size / 2, y)[3] > 0 && icon.At(size / 2, y)[3] < 255);
        EXPECT_TRUE(soft) << "the rim has no soft edge";
    }
    EXPECT_TRUE(app::RenderIcon(8).empty());
    EXPECT_TRUE(app::RenderIcon(4096).empty());
}

TEST(Icon, APartlyCoveredRimPixelKeepsTheSkysColourInsteadOfGoingDark) {
    // Drawn onto transparent black, a rim pixel's colour comes out scaled by its coverage; stored
    // like that, every desktop would show the icon with a dark fringe.
    engine::Image icon = app::RenderIcon(256);
    const uint8_t* inside = icon.At(128, 20); // the sky near the top
    for (int y = 0; y < 20; ++y) {
        const uint8_t* p = icon.At(128, y);
        if (p[3] == 0 || p[3] == 255) continue;
        SCOPED_TRACE(y);
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(p[c], inside[c], 24) << "channel " << c << ", alpha " << int(p[3]);
    }
}

} // namespace
