#include <gtest/gtest.h>

#include "effects/tile_preview_model.h"
#include "support/test_support.h"

TEST(TilePreview, SixteenColoursSpacedBy36) {
    const auto& lines = SampleTextLines();
    EXPECT_EQ(lines[0].y, 0);
    EXPECT_EQ(lines[15].y, 540);
    EXPECT_EQ(lines[1].colour, RGBColour(255, 255, 255));
    EXPECT_EQ(lines[6].colour, RGBColour(128, 0, 128));   // purple
    EXPECT_EQ(lines[9].colour, RGBColour(0, 0, 128));     // navy
    EXPECT_EQ(lines[15].colour, RGBColour(192, 192, 192));  // silver
    for (int i = 1; i < 16; ++i) EXPECT_EQ(lines[i].y - lines[i - 1].y, 36);
    EXPECT_EQ(SampleTextRightX(1024, 70), 1024 - 70 - 12);
}

TEST(TilePreview, TilesFromTheTopLeftAndCutTheLastRowAndColumn) {
    // 100 x 100 on 1024 x 768: 11 x 8 copies, the last ones cut.
    const TFastDIB picture = Gradient(100, 100);
    TFastDIB canvas(1024, 768);
    RenderTilePreview(picture, canvas, QFont());
    // Below the sample text every pixel is the tile's.
    for (int y = 600; y < 768; y += 7)
        for (int x = 0; x < 1024; x += 5)
            ASSERT_EQ(canvas.PixelAt(y, x), picture.PixelAt(y % 100, x % 100)) << x << "," << y;
    EXPECT_EQ(canvas.PixelAt(767, 1023), picture.PixelAt(67, 23));
    EXPECT_EQ(canvas.PixelAt(700, 1000), picture.PixelAt(0, 0));
    // Between the two columns too.
    EXPECT_EQ(canvas.PixelAt(10, 600), picture.PixelAt(10, 0));
}

TEST(TilePreview, WritesTheSampleTextOverTheTiles) {
    const TFastDIB white = Flat(64, 64, MakePixel(255, 255, 255));
    TFastDIB canvas(800, 600);
    RenderTilePreview(white, canvas, QFont());
    // The first line is black, on the left (large) and on the right (small).
    auto darkIn = [&](int x0, int x1, int y0, int y1) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (canvas.PixelAt(y, x).r < 128) return true;
        return false;
    };
    EXPECT_TRUE(darkIn(8, 300, 0, 36));
    EXPECT_TRUE(darkIn(500, 800 - 12, 0, 36));
    EXPECT_FALSE(darkIn(0, 8, 0, 600));        // left of the text
    EXPECT_FALSE(darkIn(0, 800, 585, 600));    // below the last line
    // The white second line does not show on white; the aqua third line does.
    bool aqua = false;
    for (int y = 72; y < 108 && !aqua; ++y)
        for (int x = 8; x < 300; ++x)
            if (canvas.PixelAt(y, x).r < 128 && canvas.PixelAt(y, x).g > 200) aqua = true;
    EXPECT_TRUE(aqua);
}

TEST(ZoomedTile, SizesAtEveryZoomAndNearestNeighbourWhenLarger) {
    const TFastDIB tile = Gradient(12, 8);
    const std::pair<int, int> sizes[] = {{1, 1}, {2, 1}, {3, 2}, {4, 2}, {6, 4}, {12, 8}, {24, 16}, {36, 24}, {48, 32}};
    for (std::size_t i = 0; i < kPreviewZooms.size(); ++i) {
        const TFastDIB z = ZoomedTile(tile, kPreviewZooms[i]);
        EXPECT_EQ(z.Width(), sizes[i].first) << i;
        EXPECT_EQ(z.Height(), sizes[i].second) << i;
    }
    EXPECT_TRUE(SameImage(ZoomedTile(tile, {1, 1}), tile));
    const TFastDIB twice = ZoomedTile(tile, {2, 1});
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 24; ++x) ASSERT_EQ(twice.PixelAt(y, x), tile.PixelAt(y / 2, x / 2)) << x << "," << y;
}
