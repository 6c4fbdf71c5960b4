#include <gtest/gtest.h>

#include "effects/tile_preview_keys.h"
#include "support/test_support.h"

TEST(TilePreviewKeys, TheLineNamesWhatIsShownAndWhatMShowsNext) {
    EXPECT_EQ(TilePreviewKeysText(PreviewShows::Picture), "Showing: the picture   (key: M Make Seamless, to compare)");
    EXPECT_EQ(TilePreviewKeysText(PreviewShows::MakeSeamless), "Showing: Make Seamless   (key: M Quilt Seamless)");
    EXPECT_EQ(TilePreviewKeysText(PreviewShows::QuiltSeamless),
              "Showing: Quilt Seamless   (key: M the picture as it is)");
    EXPECT_NE(TilePreviewKeysText(PreviewShows::MakeSeamlessRefused).find("not enough memory"), std::string::npos);
    EXPECT_NE(TilePreviewKeysText(PreviewShows::QuiltSeamlessRefused).find("too small for Quilt Seamless"),
              std::string::npos);
}

TEST(TilePreviewKeys, MCyclesThePictureMakeSeamlessAndQuiltSeamless) {
    const std::pair<PreviewShows, PreviewShows> steps[] = {
        {PreviewShows::Picture, PreviewShows::MakeSeamless},
        {PreviewShows::MakeSeamless, PreviewShows::QuiltSeamless},
        {PreviewShows::MakeSeamlessRefused, PreviewShows::QuiltSeamless},
        {PreviewShows::QuiltSeamless, PreviewShows::Picture},
        {PreviewShows::QuiltSeamlessRefused, PreviewShows::Picture},
    };
    for (const auto& [from, to] : steps) EXPECT_EQ(NextPreviewShows(from), to) << static_cast<int>(from);
}

TEST(TilePreviewKeys, WrittenWhiteOverBlackAtTheBottomLeftOnly) {
    const TPixel24 grey = MakePixel(128, 128, 128);
    // Mid grey differs from both white and black, so the text and its backing both show. The
    // bounds allow y from 262 and x from 8, and blended edge pixels may take values in between.
    TFastDIB canvas = Flat(400, 300, grey);
    RenderPreviewKeys(canvas, QFont(), TilePreviewKeysText(PreviewShows::Picture));
    bool white = false, black = false;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x) {
            const TPixel24 p = canvas.PixelAt(y, x);
            if (p == grey) continue;
            EXPECT_GE(y, 300 - 8 - 30) << x << "," << y;  // one line above the margin
            EXPECT_GE(x, 8) << x << "," << y;
            white |= p.r > 200;
            black |= p.r < 60;
        }
    EXPECT_TRUE(white);
    EXPECT_TRUE(black);
}
