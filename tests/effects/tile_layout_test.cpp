/*
 * Checks the repeated-tile layouts in two ways: by calling the fill and period functions directly,
 * and by running the preview command and reading back the sheet it wrote. Both end in
 * ExpectLayout, which compares an output pixel by pixel with Expected, a formula that works from
 * the pixel's own coordinates. ExpectLayout takes its range from the output it is given, so a
 * wrong size has to be caught separately.
 */
#include "effects/tile_layout.h"

#include <gtest/gtest.h>

#include "io/image_files.h"
#include "support/cli_run.h"
#include "support/test_support.h"

namespace {

// The layouts' definition, pixel by pixel.
TPixel24 Expected(const TFastDIB& p, TileLayout layout, int x, int y) {
    // Integer division gives the tile column c and tile row r, so coordinates must not be
    // negative. For a tile 5 wide, x = 12 lies in column 2 at offset 12 % 5 = 2.
    const int w = p.Width(), h = p.Height(), c = x / w, r = y / h;
    switch (layout) {
        case TileLayout::Grid: return At(p, x % w, y % h);
        // Only odd tile rows shift, and half a width rounds down: with w = 5 the shift is 2, so x
        // = 4 in row 1 reads column (4 + 2) % 5 = 1. The modulo comes after the shift to stay
        // inside the tile.
        case TileLayout::Brick: return At(p, (x + (r % 2 == 1 ? w / 2 : 0)) % w, y % h);
        case TileLayout::HalfDrop: return At(p, x % w, (y + (c % 2 == 1 ? h / 2 : 0)) % h);
    }
    return {};
}

void ExpectLayout(const TFastDIB& picture, TileLayout layout, const TFastDIB& out) {
    // A failed ASSERT leaves only this function, so a bad layout reports its first wrong pixel and
    // the caller goes on.
    for (int y = 0; y < out.Height(); ++y)
        for (int x = 0; x < out.Width(); ++x)
            ASSERT_EQ(At(out, x, y), Expected(picture, layout, x, y)) << TileLayoutName(layout) << " " << x << "," << y;
}

}  // namespace

TEST(TileLayout, EveryPixelFollowsItsLayout) {
    struct Case { int w, h; TileLayout layout; int outW, outH; };
    // On 17 x 13, a 5 x 4 tile leaves 2 columns and 1 row of a cut tile. For 1 x 1 half a tile is
    // 0, so Brick equals Grid, and 2 x 2 stays inside tile (0, 0), where HalfDrop shifts nothing.
    const Case cases[] = {
        {3, 3, TileLayout::Grid, 9, 9},      {3, 3, TileLayout::Brick, 9, 9},
        {3, 3, TileLayout::HalfDrop, 9, 9},  {5, 4, TileLayout::Brick, 17, 13},  // cut last tiles
        {5, 4, TileLayout::HalfDrop, 17, 13}, {1, 1, TileLayout::Brick, 3, 3},
        {4, 5, TileLayout::HalfDrop, 2, 2},   // smaller than one tile
    };
    for (const Case& c : cases) {
        const TFastDIB picture = Gradient(c.w, c.h);
        TFastDIB out(c.outW, c.outH);
        FillTileLayout(picture, out, c.layout);
        ExpectLayout(picture, c.layout, out);
    }
}

// A few pixels by hand, for a 3 x 3 picture: W div 2 = H div 2 = 1.
TEST(TileLayout, BricksShiftOddRowsAndHalfDropsOddColumns) {
    const TFastDIB p = Gradient(3, 3);
    TFastDIB brick(6, 6), drop(6, 6);
    FillTileLayout(p, brick, TileLayout::Brick);
    FillTileLayout(p, drop, TileLayout::HalfDrop);
    EXPECT_EQ(At(brick, 0, 0), At(p, 0, 0));
    EXPECT_EQ(At(brick, 0, 3), At(p, 1, 0));  // second row of tiles: half a tile on
    EXPECT_EQ(At(brick, 2, 4), At(p, 0, 1));
    EXPECT_EQ(At(brick, 5, 5), At(p, 0, 2));
    EXPECT_EQ(At(drop, 3, 0), At(p, 0, 1));   // second column: half a tile down
    EXPECT_EQ(At(drop, 4, 2), At(p, 1, 0));
    EXPECT_EQ(At(drop, 2, 5), At(p, 2, 2));
}

// Laying the period as a plain grid must give the staggered layout. Brick needs two tile rows
// before it repeats, 2 * 3 = 6 high, and HalfDrop two columns, 2 * 5 = 10 wide. The odd sides also
// pin the rounding of the half tile.
TEST(TileLayout, ThePeriodRepeatsAsTheLayout) {
    const TFastDIB p = Gradient(5, 3);
    for (TileLayout layout : {TileLayout::Grid, TileLayout::Brick, TileLayout::HalfDrop}) {
        const TFastDIB period = TileLayoutPeriod(p, layout);
        TFastDIB out(23, 14);
        period.TileTo(out, 0, 0, out.Width(), out.Height());
        ExpectLayout(p, layout, out);
    }
    EXPECT_EQ(TileLayoutPeriod(p, TileLayout::Brick).Height(), 6);
    EXPECT_EQ(TileLayoutPeriod(p, TileLayout::HalfDrop).Width(), 10);
}

TEST(TileLayout, NamesReadBack) {
    for (TileLayout layout : {TileLayout::Grid, TileLayout::Brick, TileLayout::HalfDrop})
        EXPECT_EQ(ParseTileLayout(TileLayoutName(layout)), layout);
    EXPECT_EQ(ParseTileLayout("Half-Drop"), TileLayout::HalfDrop);
    EXPECT_EQ(ParseTileLayout("bricks"), std::nullopt);
}

TEST(PreviewCommand, WritesTheRepeatedPicture) {
    const std::string folder = TempFolder();
    const TFastDIB p = Gradient(5, 4);
    ASSERT_TRUE(SaveImageFile(folder + "/tile.bmp", p, nullptr));
    struct Case { std::vector<std::string> options; TileLayout layout; int columns, rows; };
    const Case cases[] = {
        {{}, TileLayout::Grid, 3, 3},
        {{"--layout", "brick"}, TileLayout::Brick, 3, 3},
        {{"--layout", "half-drop", "--tiles", "4x2"}, TileLayout::HalfDrop, 4, 2},
        {{"--tiles", "1x5", "--layout", "grid"}, TileLayout::Grid, 1, 5},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"preview"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.push_back(folder + "/tile.bmp");
        args.push_back(folder + "/sheet.bmp");
        const CliRun r = Cli(args);
        ASSERT_EQ(r.status, 0) << r.err;
        TFastDIB sheet;
        ASSERT_TRUE(LoadImageFile(folder + "/sheet.bmp", sheet, nullptr));
        ASSERT_EQ(sheet.Width(), 5 * c.columns);
        ASSERT_EQ(sheet.Height(), 4 * c.rows);
        ExpectLayout(p, c.layout, sheet);
    }
}

TEST(PreviewCommand, RefusesBadOptionsAndInput) {
    const std::string folder = TempFolder();
    ASSERT_TRUE(SaveImageFile(folder + "/tile.bmp", Gradient(3, 3), nullptr));
    const std::string in = folder + "/tile.bmp", out = folder + "/out.bmp";
    struct Case { std::vector<std::string> args; int status; std::string message; };
    // Status 2 marks a command line that is refused, status 1 a file that cannot be read or
    // written. The large case is 100000 * 3 = 300000 pixels wide and is turned down on writing.
    const Case cases[] = {
        {{"preview", "--layout", "diagonal", in, out}, 2, "--layout takes grid, brick or half-drop"},
        {{"preview", "--tiles", "0x3", in, out}, 2, "--tiles needs CxR"},
        {{"preview", "--tiles", "three", in, out}, 2, "--tiles needs CxR"},
        {{"preview", in}, 2, "preview needs INPUT and OUTPUT"},
        {{"preview", "--bogus", in, out}, 2, "unknown option --bogus"},
        {{"preview", "--quality", "101", in, out}, 2, "--quality takes a whole number from 0 to 100"},
        {{"preview", folder + "/missing.bmp", out}, 1, ""},
        {{"preview", "--tiles", "100000x1", in, out}, 1, "Cannot write \"" + out + "\": The picture is too large: 300000 x 3"},
        // The output's name is checked before the input is read.
        {{"preview", in, folder + "/sheet.tga"}, 2, "reads TGA files but does not write them"},
        {{"preview", folder + "/missing.bmp", folder + "/sheet"}, 2, "the name has no extension"},
    };
    for (const Case& c : cases) {
        const CliRun r = Cli(c.args);
        EXPECT_EQ(r.status, c.status) << c.args[1];
        // An empty message is found in any text, so the missing-file case rests on the status and
        // on the check that something was reported.
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_FALSE(r.err.empty());
    }
    TFastDIB untouched;
    EXPECT_FALSE(LoadImageFile(out, untouched, nullptr));  // nothing was written
}

// A sheet for the web: WebP at quality 100 keeps every pixel.
TEST(PreviewCommand, WritesLosslessWebpAtQualityHundred) {
    const std::string folder = TempFolder();
    const TFastDIB p = Gradient(5, 4);
    ASSERT_TRUE(SaveImageFile(folder + "/tile.bmp", p, nullptr));
    const CliRun r = Cli({"preview", "--quality", "100", "--tiles", "2x1", folder + "/tile.bmp", folder + "/s.webp"});
    ASSERT_EQ(r.status, 0) << r.err;
    // A WebP file starts with a 12-byte RIFF header, so the first chunk's name is at offset 12;
    // VP8L is the lossless kind.
    EXPECT_EQ(ReadFile(folder + "/s.webp").substr(12, 4), "VP8L") << "lossless";
    TFastDIB sheet;
    ASSERT_TRUE(LoadImageFile(folder + "/s.webp", sheet, nullptr));
    ASSERT_EQ(sheet.Width(), 10);
    ExpectLayout(p, TileLayout::Grid, sheet);
}
