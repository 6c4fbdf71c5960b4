#include <cstring>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include <functional>

#include <gtest/gtest.h>

#include "commands/scroll_bar_event.h"
#include "cli/command_line.h"
#include "core/number_format.h"
#include "core/pixel_math.h"
#include "commands/session_commands.h"
#include "commands/dispatch.h"
#include "effects/geometry.h"
#include "commands/panel_model.h"
#include "effects/seamless.h"
#include "effects/seamless_commands.h"
#include "effects/warp.h"
#include "io/image_files.h"
#include "support/logged_document.h"
#include "support/refused_value.h"
#include "support/cli_run.h"
#include "support/test_support.h"

namespace {

// The caller gives the number of rows, which must not pass the height; a smaller number compares
// only the top part of the columns.
bool SameColumn(const TFastDIB& d, int a, int b, int rows) {
    for (int y = 0; y < rows; ++y)
        if (!(At(d, a, y) == At(d, b, y))) return false;
    return true;
}

// Only the three bytes of each pixel are compared. Padding at the end of a row is left out, as it
// is no part of the picture.
bool SameRow(const TFastDIB& d, int a, int b) {
    return std::memcmp(d.Row(a), d.Row(b), 3 * static_cast<std::size_t>(d.Width())) == 0;
}

// A picture whose pixels differ from their neighbours in every channel and
// repeat no value along a row or column of up to 256.
TFastDIB Busy(int w, int h) {
    TFastDIB d(w, h);
    // The factors of x and y are odd and so share no divisor with 256. A channel therefore comes
    // back to the same value only after 256 steps along a row or column.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) d.PutPixel(y, x, MakePixel((x * 7 + y * 3) & 255, (x * 5 + y * 11) & 255, (x + y * 13) & 255));
    return d;
}

// Reds must lie in 0 to 255. Green runs against red, so one blend tests rounding in both
// directions, while the constant blue must come through unchanged.
TFastDIB Row(std::vector<int> reds) {
    TFastDIB d(static_cast<int>(reds.size()), 1);
    for (int x = 0; x < d.Width(); ++x) d.PutPixel(0, x, MakePixel(reds[x], 255 - reds[x], 7));
    return d;
}

std::vector<int> Reds(const TFastDIB& d, int y = 0) {
    std::vector<int> v;
    for (int x = 0; x < d.Width(); ++x) v.push_back(At(d, x, y).r);
    return v;
}

}  // namespace

// --- StripBlend and Edge Merge ----------------------------------------------

TEST(StripBlend, FadesTheRightStripIntoTheLeftStripReadBackwards) {
    // L = 30, 19, 10 (columns 2, 1, 0), R = 30, 40, 50 (columns 2, 3, 4):
    // 30; 40 + MulDivRound(1, -21, 2) = 40 - 11 (half away from zero); 50 - 40.
    TFastDIB d = Row({10, 19, 30, 40, 50});
    // A strip height of 0 switches the vertical step off, leaving only the blend across.
    StripBlend(d, 3, 0);
    EXPECT_EQ(Reds(d), (std::vector<int>{10, 19, 30, 29, 10}));
    // The other channels follow the same rule: green is 255 - red in the
    // input, so its fade rounds the other way at the half.
    EXPECT_EQ(At(d, 3, 0).g, 215 + MulDivRound(1, 236 - 215, 2));
    // Both strips hold blue 7, so the fade adds a share of zero.
    EXPECT_EQ(At(d, 3, 0).b, 7);
}

TEST(StripBlend, StripsWiderThanHalfReadTheColoursFromBeforeTheBlend) {
    // sw = 4 of 5: L = 40, 30, 20, 10 and R = 20, 30, 40, 50; steps of 3.
    TFastDIB d = Row({10, 20, 30, 40, 50});
    // The two strips share columns 1 to 3, so a blend that read back its own results could mix
    // colours twice. Column 3 takes two thirds of the way from 40 to the old 20: 40 - 13 = 27.
    StripBlend(d, 4, 0);
    EXPECT_EQ(Reds(d), (std::vector<int>{10, 20 + 0, 30 + 0, 40 - 13, 10}));
}

TEST(StripBlend, VerticalStepWorksOnTheRowsOfTheHorizontalResult) {
    TFastDIB d = Busy(5, 5);
    TFastDIB expected = d;
    StripBlend(expected, 3, 0);
    // Rows 2..4 blend toward rows 2, 1, 0 of the horizontal result.
    const TFastDIB mid = expected;
    // Step k = 0 leaves row 2 alone, k = 1 goes half the way and k = 2 gives row 4 the colours of
    // row 0. Reading from the copy keeps rows already written out of later ones.
    for (int k = 0; k < 3; ++k)
        for (int x = 0; x < 5; ++x) {
            const TPixel24 t = At(mid, x, 2 - k), b = At(mid, x, 2 + k);
            auto c = [&](int tv, int bv) { return bv + MulDivRound(k, tv - bv, 2); };
            expected.PutPixel(2 + k, x, MakePixel(c(t.r, b.r), c(t.g, b.g), c(t.b, b.b)));
        }
    StripBlend(d, 3, 3);
    EXPECT_TRUE(SameImage(d, expected));
    EXPECT_TRUE(SameRow(d, 0, 4));
    // The columns still match after the vertical step, because they were equal before it and each
    // row is blended alike in both.
    EXPECT_TRUE(SameColumn(d, 0, 4, 5));
}

TEST(StripBlend, AStripOfOnePixelLeavesItsColumnOrRow) {
    const TFastDIB before = Busy(17, 13);
    TFastDIB d = before;
    // With a strip of one pixel the only step is 0, which takes nothing from the other side. The
    // fade's divisor, the strip size less one, would be 0 here, so this case must not reach a
    // division.
    StripBlend(d, 1, 1);
    EXPECT_TRUE(SameImage(d, before));
    SeamlessEdge(d, 1);
    EXPECT_TRUE(SameImage(d, before));
    TFastDIB small = Busy(16, 16);
    const TFastDIB smallBefore = small;
    EdgeMerge(small, 16);  // strips of one pixel each way
    EXPECT_TRUE(SameImage(small, smallBefore));
}

TEST(EdgeMerge, SixteenthOn256ChangesOnlyTheLastSixteenColumnsAndRows) {
    const TFastDIB before = Busy(256, 256);
    TFastDIB d = before;
    TFastDIB horizontal = before;
    StripBlend(horizontal, 16, 0);
    // Before the vertical step the last column is a copy of the first.
    EXPECT_TRUE(SameColumn(horizontal, 255, 0, 256));
    // 256 / 16 gives strips of 16, from column and row 240 to 255. Step 0 falls on 240 and changes
    // nothing, so the first changed column or row is 241.
    EdgeMerge(d, 16);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            if (x < 241 && y < 241) {
                ASSERT_EQ(At(d, x, y), At(before, x, y)) << x << "," << y;
            }
    // Column 240 and row 240 keep their colours where the other step does not reach.
    EXPECT_TRUE(SameColumn(d, 240, 240, 240));
    for (int y = 0; y < 240; ++y) EXPECT_EQ(At(d, 240, y), At(before, 240, y));
    EXPECT_TRUE(SameRow(d, 255, 0));
    // The horizontal step made these columns equal, and the vertical step has to keep them so down
    // to the last row.
    EXPECT_TRUE(SameColumn(d, 255, 0, 256));
    EXPECT_FALSE(SameImage(d, before));
}

TEST(EdgeMerge, StripsAreTheSizeDividedAndTruncated) {
    struct Case {
        int w, h, divisor, sw, sh;
    } const cases[] = {{256, 100, 4, 64, 25}, {256, 100, 8, 32, 12}, {17, 13, 4, 4, 3}, {17, 13, 16, 1, 0}};
    // 100 / 8 is 12.5 and gives 12. 13 / 16 gives 0, which means no vertical step at all, while 17
    // / 16 gives a strip of one that changes nothing.
    for (const Case& c : cases) {
        TFastDIB d = Busy(c.w, c.h), expected = d;
        StripBlend(expected, c.sw, c.sh);
        EdgeMerge(d, c.divisor);
        EXPECT_TRUE(SameImage(d, expected)) << c.w << "x" << c.h << " 1/" << c.divisor;
    }
    // 256 x 100 by 1/4: column 192 keeps its colours, 193 fades; row 75 keeps, 76 fades.
    const TFastDIB before = Busy(256, 100);
    TFastDIB d = before;
    EdgeMerge(d, 4);
    EXPECT_EQ(At(d, 192, 10), At(before, 192, 10));
    EXPECT_NE(At(d, 193, 10), At(before, 193, 10));
    EXPECT_TRUE(SameRow(d, 75, 75));
    EXPECT_EQ(At(d, 10, 75), At(before, 10, 75));
    EXPECT_NE(At(d, 10, 76), At(before, 10, 76));
    // The last step of the fade takes the whole of the opposite side, so row 99 ends as a copy of
    // row 0.
    EXPECT_TRUE(SameRow(d, 99, 0));
}

// --- Seamless Edge -------------------------------------------------------------

TEST(SeamlessEdge, WidthAboveTheSmallerSideIsHalved) {
    struct Case {
        int w, h, requested, used;
    } const cases[] = {{256, 256, 300, 127}, {256, 256, 255, 255}, {256, 256, 256, 127},
                       {100, 40, 39, 39},    {100, 40, 40, 19},    {1, 1, 5, 0}};
    // A width is kept while it is below the smaller side, such as 255 of 256 or 39 of 40. From the
    // smaller side upward it falls to just under half: 127 for 256, 19 for 40 and 0 for a single
    // pixel.
    for (const Case& c : cases)
        EXPECT_EQ(SeamWidth(c.w, c.h, c.requested), c.used) << c.w << "x" << c.h << " " << c.requested;
    TFastDIB a = Busy(256, 256), b = a;
    // SeamlessEdge applies the same rule itself, so 300 and 127 must give the same picture.
    SeamlessEdge(a, 300);
    SeamlessEdge(b, 127);
    EXPECT_TRUE(SameImage(a, b));
}

TEST(SeamlessEdge, BlendsAllFourEdgesSoOppositeEdgesMatch) {
    // A width of 12 is the largest kept for 13 rows. Its strips overlap in the middle, and the
    // edges must match even then.
    for (int w : {2, 4, 12}) {
        TFastDIB d = Busy(17, 13);
        SeamlessEdge(d, w);
        EXPECT_TRUE(SameColumn(d, 0, 16, 13)) << w;
        EXPECT_TRUE(SameRow(d, 0, 12)) << w;
    }
    // Equal to the two passes spelt out.
    TFastDIB d = Busy(17, 13), expected = d;
    // The first pass changes the right and bottom edges. Mirroring both ways brings the left and
    // top edges to that place for the second pass, and mirroring again restores the orientation.
    StripBlend(expected, 4, 4);
    ReverseColumns(expected);
    expected.ReverseRows();
    StripBlend(expected, 4, 4);
    ReverseColumns(expected);
    expected.ReverseRows();
    SeamlessEdge(d, 4);
    EXPECT_TRUE(SameImage(d, expected));
}

// --- Four-way flip ---------------------------------------------------------------

TEST(FourWayFlip, MirrorsIntoFourQuadrants) {
    const TFastDIB before = Busy(5, 5);
    TFastDIB d = before;
    ASSERT_TRUE(FourWayFlip(d));
    ASSERT_EQ(d.Width(), 10);
    ASSERT_EQ(d.Height(), 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            // Column 5 reads 9 - 5 = 4 and column 9 reads 0. The two middle columns are therefore
            // equal, as are the first and the last, and the same holds for rows.
            const int sx = x < 5 ? x : 9 - x, sy = y < 5 ? y : 9 - y;
            ASSERT_EQ(At(d, x, y), At(before, sx, sy)) << x << "," << y;
        }
}

TEST(FourWayFlip, DoublesA256PictureAndTilesSeamlessly) {
    const TFastDIB before = Busy(256, 256);
    TFastDIB d = before;
    ASSERT_TRUE(FourWayFlip(d));
    ASSERT_EQ(d.Width(), 512);
    ASSERT_EQ(d.Height(), 512);
    // The bottom right corner is mirrored both ways, so it shows the source's top left pixel.
    EXPECT_EQ(At(d, 511, 511), At(before, 0, 0));
    EXPECT_EQ(At(d, 256, 0), At(before, 255, 0));
    EXPECT_EQ(At(d, 0, 256), At(before, 0, 255));
    EXPECT_TRUE(SameColumn(d, 0, 511, 512));
    EXPECT_TRUE(SameRow(d, 0, 511));
    // 17 x 13 (odd width, padded rows) too.
    TFastDIB odd = Busy(17, 13);
    ASSERT_TRUE(FourWayFlip(odd));
    // The result is 34 x 26, so the last column is 33 and the last row 25.
    EXPECT_TRUE(SameColumn(odd, 0, 33, 26));
    EXPECT_TRUE(SameRow(odd, 0, 25));
}

// --- RotateWrapped and Rotate Seamless ----------------------------------------

TEST(RotateWrapped, AngleZeroReproducesTheSource) {
    const TFastDIB source = Busy(17, 13);
    // The target is given its size beforehand; RotateWrapped fills it and does not choose a size.
    TFastDIB target(17, 13);
    RotateWrapped(source, target, 8, 6, 0);
    EXPECT_TRUE(SameImage(source, target));
    TFastDIB other(17, 13);
    // At angle 0 the centre cancels out, so an off-centre point must give the same picture.
    RotateWrapped(source, other, 3, 11, 0);
    EXPECT_TRUE(SameImage(source, other));
}

TEST(RotateWrapped, QuarterTurnMovesWholePixelsWithWrap) {
    // u = cx + (y - cy), v = cy - (x - cx): whole positions up to float error.
    const TFastDIB source = Busy(6, 6);
    TFastDIB target(6, 6);
    RotateWrapped(source, target, 3, 3, 90);
    // With the centre at 3, u = 3 + (y - 3) = y and v = 3 - (x - 3) = 6 - x. Column 0 asks for row
    // 6, one past the end, which wraps to row 0.
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
            ASSERT_EQ(At(target, x, y), At(source, WrapIndex(y, 6), WrapIndex(6 - x, 6))) << x << "," << y;
}

TEST(RotateWrapped, ALargerTargetCentresTheSourceByTheOffset) {
    // ox = (4 - 2) div 2 = 1: with whole positions (angle 0) target column
    // x reads source column x - 1, wrapped.
    TFastDIB source(2, 1);
    source.PutPixel(0, 0, MakePixel(10, 0, 0));
    source.PutPixel(0, 1, MakePixel(21, 0, 0));
    TFastDIB target(4, 1);
    RotateWrapped(source, target, 0, 0, 0);
    // Column 0 reads source column -1, which wraps to column 1 and its red of 21.
    EXPECT_EQ(Reds(target), (std::vector<int>{21, 10, 21, 10}));
}

TEST(RotateSeamless, KeepsTheSizeAndWorksOnTheReducedTile) {
    // A tile of side f turned by 45 degrees repeats every f times the square root of 2 along the
    // axes. 256 divided by that root is 181.02, and 181 gives a period of 255.97, close enough to
    // fit the old size.
    EXPECT_EQ(ReducedTileSide(256), 181);
    EXPECT_EQ(ReducedTileSide(2), 1);
    TFastDIB d = Busy(256, 256);
    ASSERT_TRUE(RotateSeamless(d));
    EXPECT_EQ(d.Width(), 256);
    EXPECT_EQ(d.Height(), 256);

    // Spelt out: reduce, tile 2 x 2 shifted by half a tile, turn, cut out.
    const TFastDIB source = Busy(20, 20);
    const int f = ReducedTileSide(20);  // 14
    TFastDIB reduced;
    ASSERT_TRUE(SmoothResizeTo(source, reduced, f, f, false));
    TFastDIB doubled(2 * f, 2 * f);
    // The shift of f / 2 = 7 puts the tile's own edges away from the middle of the doubled
    // picture, and the remainder by f repeats the tile in all four quarters.
    for (int y = 0; y < 2 * f; ++y)
        for (int x = 0; x < 2 * f; ++x) doubled.PutPixel(y, x, At(reduced, (x + f / 2) % f, (y + f / 2) % f));
    TFastDIB turned(2 * f, 2 * f);
    // The turn is about (14, 14), the middle of the 28 x 28 picture, so the cut that follows can
    // be taken evenly from all sides.
    RotateWrapped(doubled, turned, f, f, 45);
    TFastDIB expected(20, 20);
    // The cut starts at (28 - 20) / 2 = 4 in both directions, leaving a margin of 4 on each side.
    turned.PaintRectTo(expected, 0, 0, 20, 20, (2 * f - 20) / 2, (2 * f - 20) / 2);
    TFastDIB got = source;
    ASSERT_TRUE(RotateSeamless(got));
    EXPECT_TRUE(SameImage(got, expected));
}

TEST(RotateSeamless, AFlatPictureStaysFlat) {
    TFastDIB d = Flat(64, 64, MakePixel(200, 100, 50));
    // Resizing and turning both mix neighbouring pixels, and mixing equal colours must give that
    // colour back. A rounding drift of even 1 would fail here.
    ASSERT_TRUE(RotateSeamless(d));
    EXPECT_TRUE(SameImage(d, Flat(64, 64, MakePixel(200, 100, 50))));
}

TEST(RotateSeamless, RefusesAPictureThatIsNotSquareOrEmpty) {
    EXPECT_EQ(RotateSeamlessError(200, 100), "Image must be square.  ReSize and try again.");
    // An empty picture has equal sides, so the test for a square alone would let it pass.
    EXPECT_TRUE(RotateSeamlessError(0, 0).has_value());
    EXPECT_FALSE(RotateSeamlessError(1, 1).has_value());
    EXPECT_FALSE(RotateSeamlessError(2, 2).has_value());
    // A single pixel stays as it is.
    TFastDIB one = Busy(1, 1);
    const TFastDIB single = one;
    // Divided by the square root of 2, a side of 1 leaves no whole pixel, so this size cannot go
    // through the reduced tile.
    EXPECT_TRUE(RotateSeamless(one));
    EXPECT_TRUE(SameImage(one, single));
    for (auto [w, h] : {std::pair{200, 100}, std::pair{1, 2}}) {
        const TFastDIB before = Busy(w, h);
        TFastDIB d = before;
        // A refusal returns false and has to come before the first change to the picture.
        EXPECT_FALSE(RotateSeamless(d));
        EXPECT_TRUE(SameImage(d, before));
    }
    TFastDIB two = Busy(2, 2);
    // This is the smallest size that goes through the reduction, with a tile of a single pixel.
    EXPECT_TRUE(RotateSeamless(two));
    EXPECT_EQ(two.Width(), 2);
}

// --- Scrolling ---------------------------------------------------------------------

TEST(WrapShift, MovesUpAndLeftWithWrapForAnyAmount) {
    const TFastDIB before = Busy(17, 13);
    const std::int64_t big = std::numeric_limits<std::int64_t>::max();
    // 18 and 27 are one more than a multiple of 17 and 13, and -35 and -40 one less. -big - 1 is
    // the lowest 64-bit value, whose opposite does not fit, so a shift must not be negated before
    // it is reduced.
    const std::pair<std::int64_t, std::int64_t> shifts[] = {
        {0, 0}, {1, 0}, {0, 1}, {-1, -1}, {5, 7}, {17, 13}, {18, 27}, {-35, -40}, {big, -big}, {-big - 1, big}};
    for (auto [dx, dy] : shifts) {
        TFastDIB d = before;
        WrapShift(d, dx, dy);
        for (int y = 0; y < 13; ++y)
            for (int x = 0; x < 17; ++x) {
                // The shift is reduced before x is added, so the sum cannot overflow. C++
                // remainders keep the sign, hence the second step: for x = 0 and dx = -1, -1 + 17
                // = 16.
                const int sx = static_cast<int>(((x + dx % 17) % 17 + 17) % 17);
                const int sy = static_cast<int>(((y + dy % 13) % 13 + 13) % 13);
                ASSERT_EQ(At(d, x, y), At(before, sx, sy)) << dx << "," << dy << " at " << x << "," << y;
            }
    }
}

TEST(WrapShift, LeavesTheRowPaddingAlone) {
    TFastDIB d = Busy(17, 13);
    // 17 pixels take 51 bytes and rows are filled up to 52, so byte 51 is the padding.
    ASSERT_EQ(d.RowPadding(), 1);
    // Each row gets its own mark, so a padding byte carried along with a moved row would be
    // noticed.
    for (int y = 0; y < 13; ++y) d.Row(y)[51] = static_cast<std::uint8_t>(0xA0 + y);
    WrapShift(d, 3, 0);
    ScrollColumns(d, 9);
    for (int y = 0; y < 13; ++y) EXPECT_EQ(d.Row(y)[51], 0xA0 + y) << y;
    WrapShift(d, 3, 4);  // rows move, the padding bytes stay with their place
    WrapShift(d, 0, -6);
    for (int y = 0; y < 13; ++y) EXPECT_EQ(d.Row(y)[51], 0xA0 + y) << y;
}

TEST(ScrollColumns, PositiveMovesRightAndTheWidthGivesThePictureBack) {
    const TFastDIB five = Busy(5, 5);
    TFastDIB d = five;
    ScrollColumns(d, 2);
    for (int x = 0; x < 5; ++x) EXPECT_EQ(At(d, x, 3), At(five, (x + 3) % 5, 3)) << x;  // old (x - 2) mod 5
    ScrollColumns(d, -2);
    EXPECT_TRUE(SameImage(d, five));
    const TFastDIB before = Busy(17, 13);
    // Zero and whole multiples of the width in either direction must bring each column back to its
    // place.
    for (std::int64_t n : {0, 17, -17, 34}) {
        TFastDIB e = before;
        ScrollColumns(e, n);
        EXPECT_TRUE(SameImage(e, before)) << n;
    }
    // Amounts past the width are taken modulo the width.
    TFastDIB a = before, b = before;
    // 17 * 3 + 4 = 55, which leaves 4 after division by 17.
    ScrollColumns(a, 17 * 3 + 4);
    ScrollColumns(b, 4);
    EXPECT_TRUE(SameImage(a, b));
    // WrapShift counts leftward as positive and ScrollColumns rightward, so equal amounts cancel.
    WrapShift(b, 4, 0);
    EXPECT_TRUE(SameImage(b, before));
}

// --- Swizzle ------------------------------------------------------------------------

TEST(Swizzle, KeepsTheSizeAndTakesEverySecondPixelOfTheFlip) {
    const TFastDIB before = Busy(5, 5);
    TFastDIB d = before;
    ASSERT_TRUE(Swizzle(d, 0));  // no wave: only the flip and the reduction
    ASSERT_EQ(d.Width(), 5);
    ASSERT_EQ(d.Height(), 5);
    // The flip is 10 wide and every second column is kept. Columns 0 to 4 show source columns 0,
    // 2, 4, 3 and 1, so each source column appears once.
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x) {
            const int fx = 2 * x, fy = 2 * y;
            ASSERT_EQ(At(d, x, y), At(before, fx < 5 ? fx : 9 - fx, fy < 5 ? fy : 9 - fy)) << x << "," << y;
        }
}

TEST(Swizzle, RunsThePeakWaveFirst) {
    // Besides 64, a negative height and one far above the picture's own height must follow the
    // same path.
    for (int h : {64, -3, 1000}) {
        TFastDIB d = Busy(17, 13), expected = d;
        // The order matters: the wave runs on the picture at its own size, before the flip mirrors
        // it and the reduction drops pixels.
        ASSERT_TRUE(SineWaveUD(expected, h, 16.0f, true, true));
        ASSERT_TRUE(FourWayFlip(expected));
        TFastDIB reduced(17, 13);
        // The 34 x 26 flip is brought back to 17 x 13 by StretchTo, which must be the same
        // reduction Swizzle uses or single pixels would differ.
        expected.StretchTo(reduced, 0, 0, 17, 13);
        ASSERT_TRUE(Swizzle(d, h));
        EXPECT_TRUE(SameImage(d, reduced)) << h;
    }
    TFastDIB column = Busy(1, 6), before = column;  // one column: no peaks, no wave
    ASSERT_TRUE(Swizzle(column, 50));
    TFastDIB flipped = before;
    ASSERT_TRUE(FourWayFlip(flipped));
    TFastDIB expected(1, 6);
    flipped.StretchTo(expected, 0, 0, 1, 6);
    EXPECT_TRUE(SameImage(column, expected));
}

// --- The commands on the working document --------------------------------------

TEST(EdgeMergeCommand, MergesLogsAndUndoes) {
    struct Case {
        int divisor;
        const char* line;
    } const cases[] = {{16, "Edge Merge 1/16\r\n"}, {8, "Edge Merge 1/8\r\n"}, {4, "Edge Merge 1/4\r\n"}};
    for (const Case& c : cases) {
        LoggedDocument f(Busy(64, 48));
        f.doc.CurrentEffect = 18;
        f.doc.EffectLogName = "Twist";
        const TFastDIB before = f.doc.WorkImage;
        TFastDIB expected = before;
        EdgeMerge(expected, c.divisor);
        ASSERT_TRUE(RunRowNamed(f.doc, c.divisor == 16 ? "N1161" : c.divisor == 8 ? "N181" : "N141"));
        EXPECT_TRUE(SameImage(f.doc.WorkImage, expected));
        EXPECT_TRUE(SameImage(f.doc.Display, expected));
        EXPECT_EQ(f.host.busyCalls, (std::vector<bool>{true, false}));
        // The choice of effect stays, so a later Apply logs the right name.
        EXPECT_EQ(f.doc.CurrentEffect, 18);
        EXPECT_EQ(f.doc.EffectLogName, "Twist");
        EXPECT_EQ(f.doc.Undo.UndoCount(), 1);
        RunRowNamed(f.doc, "UnDo1");
        EXPECT_TRUE(SameImage(f.doc.WorkImage, before));
        EXPECT_EQ(f.LogText(), std::string(c.line) + "UnDo\r\n");
    }
}

TEST(EdgeMergeCommand, RefusesAPictureSmallerThanTheDivisorBothWays) {
    LoggedDocument f(Busy(10, 12));
    // 10 / 16 and 12 / 16 are both 0, so there is no strip either way and the command refuses
    // instead of logging a merge that did nothing.
    EXPECT_FALSE(EdgeMergeCommand(f.doc, 16));
    ASSERT_EQ(f.host.errors.size(), 1u);
    EXPECT_NE(f.host.errors[0].find("10 x 12"), std::string::npos) << f.host.errors[0];
    EXPECT_NE(f.host.errors[0].find("at least 16"), std::string::npos) << f.host.errors[0];
    // A divisor of 3 would give strips of 3 and 4 pixels here, so the refusal comes from the
    // divisor and not from the size.
    EXPECT_FALSE(EdgeMergeCommand(f.doc, 3));
    EXPECT_EQ(f.doc.Undo.UndoCount(), 0);
    EXPECT_EQ(f.LogText(), "");
    // Wide enough one way: that way blends, the other has no strip.
    LoggedDocument g(Busy(40, 12));
    // 40 / 16 gives a strip of 2 columns, while 12 / 16 gives no rows. One usable direction is
    // enough for the command to run.
    EXPECT_TRUE(EdgeMergeCommand(g.doc, 16));
    EXPECT_TRUE(SameColumn(g.doc.WorkImage, 0, 39, 12));
}

TEST(FourWayFlipCommand, DoublesTheDisplayLogsAndUndoes) {
    LoggedDocument f(Busy(17, 13));
    const TFastDIB before = f.doc.WorkImage;
    ASSERT_TRUE(RunRowNamed(f.doc, "N4WayFlip1"));
    EXPECT_EQ(f.doc.WorkImage.Width(), 34);
    EXPECT_EQ(f.doc.Display.Height(), 26);
    EXPECT_EQ(f.host.status[0], "Width: 34");
    EXPECT_EQ(f.host.status[1], "Height: 26");
    RunRowNamed(f.doc, "UnDo1");
    EXPECT_TRUE(SameImage(f.doc.WorkImage, before));
    EXPECT_EQ(f.LogText(), "4 Way Flip\r\nUnDo\r\n");
}

TEST(SeamlessRoutines, MenuCommandsRunThemAndLogTheirLines) {
    struct Case {
        int effect;
        const char* line;
    } const cases[] = {{27, "VornSwizzle, SwizzleWidth 64\r\n"},
                       {63, "Seamless Edge, Amount 16\r\n"},
                       {44, "Rotate Seamless\r\n"}};
    for (const Case& c : cases) {
        LoggedDocument f(Busy(40, 40));
        const TFastDIB before = f.doc.WorkImage;
        TFastDIB expected = before;
        if (c.effect == 27) Swizzle(expected, 64);
        if (c.effect == 63) SeamlessEdge(expected, 16);
        if (c.effect == 44) RotateSeamless(expected);
        EXPECT_EQ(RunMenuCommand(f.doc, f.panel, c.effect), EffectOutcome::Done) << c.effect;
        EXPECT_TRUE(SameImage(f.doc.WorkImage, expected)) << c.effect;
        EXPECT_EQ(f.doc.WorkImage.Width(), 40) << c.effect;
        EXPECT_EQ(f.doc.CurrentEffect, c.effect);
        EXPECT_EQ(f.doc.Undo.UndoCount(), 1) << c.effect;
        EXPECT_EQ(f.host.busyCalls, (std::vector<bool>{true, false})) << c.effect;
        RunRowNamed(f.doc, "UnDo1");
        EXPECT_TRUE(SameImage(f.doc.WorkImage, before)) << c.effect;
        EXPECT_EQ(f.LogText(), std::string(c.line) + "UnDo\r\n");
    }
}

TEST(SeamlessRoutines, ApplyReadsTheFieldFirst) {
    LoggedDocument f(Busy(30, 30));
    ChooseEffectFromTree(f.doc, f.panel, "Seamless Edge");
    f.panel.eAmtMain.text = "5";
    TFastDIB expected = f.doc.WorkImage;
    SeamlessEdge(expected, 5);
    EXPECT_EQ(Apply(f.doc, f.panel), EffectOutcome::Done);
    EXPECT_EQ(f.doc.Params.EffectVals[63], 5);
    EXPECT_TRUE(SameImage(f.doc.WorkImage, expected));
    EXPECT_EQ(f.LogText(), "Seamless Edge, Amount 5\r\n");
}

TEST(SeamlessRoutines, RefusalsChangeNothingAndOnlyRotateSeamlessLogs) {
    {
        // The menu command still records itself: its line, then the message.
        LoggedDocument f(Busy(200, 100));
        EXPECT_EQ(RunMenuCommand(f.doc, f.panel, 44), EffectOutcome::Cancelled);
        EXPECT_EQ(f.host.errors, (std::vector<std::string>{"Image must be square.  ReSize and try again."}));
        EXPECT_EQ(f.doc.CurrentEffect, 44);  // still chosen, as the menu does
        EXPECT_EQ(f.doc.Undo.UndoCount(), 0);
        EXPECT_TRUE(f.host.busyCalls.empty());
        EXPECT_EQ(f.LogText(), "Rotate Seamless\r\n");
    }
    for (int width : {0, -5}) {
        LoggedDocument f(Busy(30, 30));
        f.doc.Params.EffectVals[63] = width;
        const DocumentState before(f);
        EXPECT_EQ(RunMenuCommand(f.doc, f.panel, 63), EffectOutcome::Cancelled);
        ASSERT_EQ(f.host.errors.size(), 1u);
        EXPECT_NE(f.host.errors[0].find("Width of Seam " + std::to_string(width)), std::string::npos);
        EXPECT_NE(f.host.errors[0].find("Range: 1"), std::string::npos);
        ExpectUnchanged(f, before, "width " + std::to_string(width));
        EXPECT_TRUE(SameImage(f.doc.WorkImage, before.picture));
        EXPECT_EQ(f.doc.Undo.UndoCount(), 0);
        EXPECT_EQ(f.LogText(), "");
    }
}

TEST(ScrollStep, ScrollsByTheStoredAmountAndLogsEachDirection) {
    struct Case {
        ScrollDirection direction;
        std::int64_t dx, dy;  // the WrapShift it equals
        const char* line;
        bool busy;
    } const cases[] = {{ScrollDirection::Right, -5, 0, "Scroll Right 5\r\n", true},
                       {ScrollDirection::Left, 5, 0, "Scroll Left 5\r\n", true},
                       {ScrollDirection::Down, 0, -5, "Scroll Down 5\r\n", false},
                       {ScrollDirection::Up, 0, 5, "Scroll Up 5\r\n", false}};
    for (const Case& c : cases) {
        LoggedDocument f(Busy(17, 13));
        f.doc.Params.EffectVals[45] = 5;
        const TFastDIB before = f.doc.WorkImage;
        TFastDIB expected = before;
        WrapShift(expected, c.dx, c.dy);
        ScrollAndLog(f.doc, c.direction);
        EXPECT_TRUE(SameImage(f.doc.WorkImage, expected)) << c.line;
        EXPECT_TRUE(SameImage(f.doc.Display, expected)) << c.line;
        EXPECT_EQ(f.host.busyCalls.empty(), !c.busy) << c.line;
        EXPECT_EQ(f.doc.Undo.UndoCount(), 1);
        RunRowNamed(f.doc, "UnDo1");
        EXPECT_TRUE(SameImage(f.doc.WorkImage, before));
        EXPECT_EQ(f.LogText(), std::string(c.line) + "UnDo\r\n");
    }
}

TEST(ScrollStep, NegativeAndOversizedAmountsAreWellDefined) {
    LoggedDocument f(Busy(17, 13));
    const TFastDIB before = f.doc.WorkImage;
    f.doc.Params.EffectVals[45] = -3;
    ScrollAndLog(f.doc, ScrollDirection::Right);  // three to the left
    TFastDIB expected = before;
    WrapShift(expected, 3, 0);
    EXPECT_TRUE(SameImage(f.doc.WorkImage, expected));
    f.doc.Params.EffectVals[45] = 13 * 2 + 1;
    ScrollAndLog(f.doc, ScrollDirection::Down);  // the height modulo: one row down
    WrapShift(expected, 0, -1);
    EXPECT_TRUE(SameImage(f.doc.WorkImage, expected));
    f.doc.Params.EffectVals[45] = std::numeric_limits<std::int32_t>::min();
    ScrollAndLog(f.doc, ScrollDirection::Left);
    ScrollAndLog(f.doc, ScrollDirection::Up);
    EXPECT_EQ(f.LogText(), "Scroll Right -3\r\nScroll Down 27\r\nScroll Left -2147483648\r\nScroll Up -2147483648\r\n");
}

TEST(ScrollBarEvent, OneScrollPerPositionChangeAndNoneAtTheSamePosition) {
    LoggedDocument f(Busy(256, 64));
    f.doc.CurrentEffect = 45;
    f.panel.ConfigurePanel(45, "Scroll");
    f.panel.eAmtMain.text = "64";
    const TFastDIB before = f.doc.WorkImage;
    // The caller keeps the last position of each bar, and ScrollBarEvent updates it. Only the
    // direction comes from comparing positions; the distance comes from the field.
    int lastLR = 0, lastUD = 0;
    // The right arrow (position 1) moves 64 columns right; the left arrow back.
    EXPECT_TRUE(ScrollBarEvent(f.doc, f.panel, ScrollBarKind::LR, 1, lastLR));
    EXPECT_EQ(lastLR, 1);
    EXPECT_EQ(f.panel.sbLR.position, 1);
    EXPECT_EQ(At(f.doc.WorkImage, 64, 5), At(before, 0, 5));
    EXPECT_TRUE(ScrollBarEvent(f.doc, f.panel, ScrollBarKind::LR, 0, lastLR));
    EXPECT_TRUE(SameImage(f.doc.WorkImage, before));
    // A track click (16) scrolls once by the amount; an unchanged position not at all.
    EXPECT_TRUE(ScrollBarEvent(f.doc, f.panel, ScrollBarKind::LR, 16, lastLR));
    // The call before recorded 16, so this one finds no change: it returns false and adds neither
    // an undo step nor a log line.
    EXPECT_FALSE(ScrollBarEvent(f.doc, f.panel, ScrollBarKind::LR, 16, lastLR));
    TFastDIB expected = before;
    ScrollColumns(expected, 64);
    EXPECT_TRUE(SameImage(f.doc.WorkImage, expected));
    // Vertical: greater scrolls down, smaller up.
    EXPECT_TRUE(ScrollBarEvent(f.doc, f.panel, ScrollBarKind::UD, -16, lastUD));
    WrapShift(expected, 0, 64);
    EXPECT_TRUE(SameImage(f.doc.WorkImage, expected));  // 64 of 64 rows: unchanged
    f.panel.eAmtMain.text = "10";
    // -15 is greater than the recorded -16, so this scrolls down although the position itself is
    // negative.
    EXPECT_TRUE(ScrollBarEvent(f.doc, f.panel, ScrollBarKind::UD, -15, lastUD));
    WrapShift(expected, 0, -10);
    EXPECT_TRUE(SameImage(f.doc.WorkImage, expected));
    EXPECT_EQ(f.doc.Params.EffectVals[45], 10);
    // Six calls were made, but the one at an unchanged position left no step.
    EXPECT_EQ(f.doc.Undo.UndoCount(), 5);
    EXPECT_EQ(f.LogText(), "Scroll Right 64\r\nScroll Left 64\r\nScroll Right 64\r\nScroll Up 64\r\nScroll Down 10\r\n");
}

TEST(ScrollBarEvent, ABadAmountChangesNothingNotEvenTheRecordedPosition) {
    LoggedDocument f(Busy(17, 13));
    f.panel.eAmtMain.text = "six";
    f.doc.Params.EffectVals[45] = 4;
    const TFastDIB before = f.doc.WorkImage;
    int last = 3;
    // Position 4 differs from the recorded 3, so only the unreadable amount can stop the scroll.
    EXPECT_FALSE(ScrollBarEvent(f.doc, f.panel, ScrollBarKind::LR, 4, last));
    // Keeping the old position lets the same move still count as a change once the amount is
    // corrected.
    EXPECT_EQ(last, 3);
    EXPECT_EQ(f.doc.Params.EffectVals[45], 4);
    EXPECT_EQ(f.host.errors, (std::vector<std::string>{InvalidIntegerMessage("six")}));
    EXPECT_TRUE(SameImage(f.doc.WorkImage, before));
    EXPECT_EQ(f.doc.Undo.UndoCount(), 0);
    EXPECT_EQ(f.LogText(), "");
}

// --- The command line ---------------------------------------------------------

namespace {

// A failed load is reported here but does not end the test, so the caller goes on with whatever
// the picture holds.
TFastDIB Loaded(const std::string& path) {
    TFastDIB d;
    std::string error;
    EXPECT_TRUE(LoadImageFile(path, d, &error)) << error;
    return d;
}

}  // namespace

TEST(SeamlessCommandLine, NamedCommandsRunTheMenuCommandsWithTheirLines) {
    const std::string dir = TempFolder();
    const std::string in = dir + "/in.bmp", out = dir + "/out.bmp", log = dir + "/log.txt";
    const TFastDIB source = Busy(17, 13);
    ASSERT_TRUE(SaveImageFile(in, source, nullptr));
    const CliRun r = Cli({"apply", in, out, "edge-merge-16", "edge-merge-8", "edge-merge-4", "four-way-flip", "scroll",
                          "--scroll", "5,-3", "--log", log});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(LoggedLines(log),
              "Edge Merge 1/16\r\nEdge Merge 1/8\r\nEdge Merge 1/4\r\n4 Way Flip\r\nScroll Right 5\r\nScroll Up 3\r\n");
    TFastDIB expected = source;
    EdgeMerge(expected, 16);
    EdgeMerge(expected, 8);
    EdgeMerge(expected, 4);
    ASSERT_TRUE(FourWayFlip(expected));
    ScrollColumns(expected, 5);
    WrapShift(expected, 0, 3);
    EXPECT_TRUE(SameImage(Loaded(out), expected));
    // The listing of named commands names them.
    const CliRun list = Cli({"commands"});
    EXPECT_NE(list.out.find("\nfour-way-flip\t"), std::string::npos);
    EXPECT_NE(list.out.find("\nscroll\t"), std::string::npos);
}

TEST(SeamlessCommandLine, RefusalsFailTheRunWithAMessage) {
    const std::string dir = TempFolder();
    struct Case {
        std::vector<std::string> args;
        const char* message;
        int status = 1;
    } const cases[] = {
        {{"apply", "black:8x8", dir + "/o.bmp", "edge-merge-16"}, "8 x 8"},
        // Without its option the command is a usage error.
        {{"apply", "black:8x8", dir + "/o.bmp", "scroll"}, "--scroll DX,DY", 2},
        {{"apply", "black:8x8", dir + "/o.bmp", "scroll", "--scroll", "5"}, "--scroll DX,DY"},
        {{"apply", "black:8x8", dir + "/o.bmp", "scroll", "--scroll", "x,1"}, "--scroll DX,DY"},
        {{"apply", "black:8x8", dir + "/o.bmp", "scroll", "--scroll", "-2147483648,0"}, "--scroll DX,DY"},
        {{"apply", "black:8x4", dir + "/o.bmp", "Rotate Seamless"}, "Image must be square"},
    };
    for (const Case& c : cases) {
            const CliRun r = Cli(c.args);
        EXPECT_EQ(r.status, c.status) << c.message;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}
