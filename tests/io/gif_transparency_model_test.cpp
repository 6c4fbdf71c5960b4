/*
 * Checks the swatch grid of the transparency chooser: where each index lies, which index a click
 * selects, and what colour a swatch shows.
 */
#include <gtest/gtest.h>

#include "io/gif_transparency_model.h"

// Swatches are 16 pixels wide with a gap of 1, so the pitch is 17 from the corner (6, 4). Index
// 255 is column 15, row 15: 6 + 15 * 17 = 261 and 4 + 15 * 17 = 259.
TEST(GifTransparencyModel, SwatchesSixteenToARow) {
    using M = GifTransparencyModel;
    struct Case {
        int i, left, top;
    };
    for (Case c : {Case{0, 6, 4}, Case{1, 23, 4}, Case{15, 261, 4}, Case{16, 6, 21}, Case{255, 261, 259}}) {
        const auto r = M::SwatchRect(c.i);
        EXPECT_EQ(r.left, c.left) << c.i;
        EXPECT_EQ(r.top, c.top) << c.i;
        EXPECT_EQ(r.width, 16);
        EXPECT_EQ(r.height, 16);
        EXPECT_LE(r.left + r.width, M::kClientWidth);
        EXPECT_LE(r.top + r.height, M::kClientHeight);
    }
}

// Click returns the previous choice, not the new one. It returns 256 both when nothing was chosen
// before and when the point misses, and a miss keeps the current choice.
TEST(GifTransparencyModel, ClickingChoosesTheSwatchUnderThePoint) {
    GifTransparencyModel m;
    EXPECT_EQ(m.ChosenIndex(), 256);
    EXPECT_EQ(m.TransparentIndex(), 0) << "yes before any click makes index 0 transparent";
    EXPECT_EQ(m.Click(6, 4), 256);  // no previous choice
    EXPECT_EQ(m.ChosenIndex(), 0);
    EXPECT_EQ(m.Click(23 + 15, 21 + 15), 0);  // swatch 17's far corner
    EXPECT_EQ(m.ChosenIndex(), 17);
    EXPECT_EQ(m.Click(261, 259), 17);
    EXPECT_EQ(m.ChosenIndex(), 255);
    EXPECT_EQ(m.TransparentIndex(), 255);
    // Gaps and margins name no swatch.
    for (auto [x, y] : {std::pair{22, 10}, std::pair{10, 20}, std::pair{3, 10}, std::pair{10, 1}, std::pair{300, 10},
                        std::pair{10, 290}}) {
        EXPECT_EQ(m.Click(x, y), 256) << x << "," << y;
        EXPECT_EQ(m.ChosenIndex(), 255) << x << "," << y;
    }
}

TEST(GifTransparencyModel, SwatchesPastTheTableShowEntryZero) {
    GifTransparencyModel m;
    EXPECT_EQ(m.SwatchColour(5), MakePixel(0, 0, 0));
    m.SetColourTable({MakePixel(1, 2, 3), MakePixel(4, 5, 6)});
    EXPECT_EQ(m.SwatchColour(1), MakePixel(4, 5, 6));
    EXPECT_EQ(m.SwatchColour(2), MakePixel(1, 2, 3));
    EXPECT_EQ(m.SwatchColour(255), MakePixel(1, 2, 3));
}
