#include <cmath>
#include <cstring>
#include <functional>
#include <numbers>
#include <sstream>
#include <vector>

#include <gtest/gtest.h>

#include "cli/command_line.h"
#include "core/pixel_math.h"
#include "commands/session_commands.h"
#include "commands/dispatch.h"
#include "effects/geometry.h"
#include "effects/mosaic.h"
#include "effects/mosaic_commands.h"
#include "gradients/gradient_designer.h"
#include "commands/panel_model.h"
#include "io/image_files.h"
#include "support/logged_document.h"
#include "support/refused_value.h"
#include "support/cli_run.h"
#include "support/test_support.h"

namespace {

// A busy picture: pixel values that are not a simple ramp in any channel.
TFastDIB Busy(int w, int h) {
    // Neighbouring pixels differ by uneven amounts, so a sample taken one column or row off is
    // likely to show. For example (1, 1) gives red 37 + 11 = 48, green 1 + 3 = 4 and blue 7 + 5 =
    // 12.
    TFastDIB d(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            d.PutPixel(y, x, MakePixel((x * 37 + y * 11) % 256, (x * x + 3 * y) % 256, (x * y * 7 + 5) % 256));
    return d;
}

// The generator of the program, written out on its own: seed * 134775813 + 1,
// a draw below n is the high 32 bits of seed * n.
struct PlainGenerator {
    // The state is unsigned so that the multiplication wraps at 32 bits, which the sequence relies
    // on. Tests compare it with the real generator's seed to count draws.
    std::uint32_t seed;
    std::int32_t Below(std::int32_t n) {
        // The state moves on by the same step whatever n is. Only the scaling uses n, so a draw
        // below 0 or 1 returns 0 and still uses up one step.
        seed = seed * 134775813u + 1u;
        return static_cast<std::int32_t>((static_cast<std::uint64_t>(seed) * static_cast<std::uint32_t>(n)) >> 32);
    }
};

}  // namespace

// --- Mosaic -------------------------------------------------------------------

TEST(Mosaic, TwoOnFiveByFiveTakesTheCellCentresAndTheEdgeSamples) {
    const TFastDIB src = Gradient(5, 5);
    TFastDIB pic = src;
    // The effect reads from src and writes to pic, so a cell already painted cannot feed a later
    // sample. Cells of 2 take their sample at offset 2 / 2 = 1: columns 0 and 1 read column 1,
    // columns 2 and 3 read column 3.
    Mosaic(pic, src, 2);
    // The sample column / row of each pixel column / row.
    const int sample[5] = {1, 1, 3, 3, 4};
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(At(pic, x, y), At(src, sample[x], sample[y])) << x << "," << y;
    EXPECT_EQ(At(pic, 4, 4), At(src, 4, 4));  // the corner keeps its own colour
}

TEST(Mosaic, EveryPixelTakesItsCellsSample) {
    // 17 x 13 with cells of 4: a partial column of 1 and a partial row of 1;
    // with cells of 5: 2 and 3.
    for (int n : {2, 3, 4, 5, 6}) {
        const TFastDIB src = Busy(17, 13);
        TFastDIB pic = src;
        Mosaic(pic, src, n);
        const int h = n / 2;
        // Whole cells cover the first (size / n) * n pixels and sample at their start plus n / 2.
        // Anything after them reads the last column or row. With n = 5 and size 17, column 7 reads
        // 5 + 2 = 7, while columns 15 and 16 both read 16.
        const auto sampleOf = [&](int i, int size) { return i < (size / n) * n ? (i / n) * n + h : size - 1; };
        for (int y = 0; y < 13; ++y)
            for (int x = 0; x < 17; ++x)
                ASSERT_EQ(At(pic, x, y), At(src, sampleOf(x, 17), sampleOf(y, 13))) << n << ": " << x << "," << y;
    }
}

TEST(Mosaic, ThreeOn256LeavesAOnePixelColumnFromColumn255) {
    const TFastDIB src = Busy(256, 256);
    TFastDIB pic = src;
    Mosaic(pic, src, 3);
    // 85 cells of 3 cover columns and rows 0 to 254, and the last of each is left over. The loop
    // stops before row 255 because that row samples itself and not the middle of a cell.
    for (int y = 0; y < 255; ++y) {
        EXPECT_EQ(At(pic, 255, y), At(src, 255, (y / 3) * 3 + 1)) << y;
        EXPECT_EQ(At(pic, 252, y), At(src, 253, (y / 3) * 3 + 1)) << y;  // cell 84, the 85th
    }
    EXPECT_EQ(At(pic, 255, 255), At(src, 255, 255));
}

TEST(Mosaic, SizesOutsideTheRangeChangeNothing) {
    const struct {
        int n, w, h;
    } cases[] = {{1, 17, 13}, {0, 17, 13}, {-3, 17, 13}, {7, 17, 13}, {9, 17, 13}, {3, 5, 5}, {2, 3, 3}};
    // The accepted range runs from 2 to half the shorter side, rounded down: 6 for 17 x 13, 2 for
    // 5 x 5 and 1 for 3 x 3, which leaves no usable size there. Both effects must do nothing
    // outside it.
    for (const auto& c : cases) {
        EXPECT_FALSE(MosaicSizeAccepted(c.n, c.w, c.h)) << c.n;
        const TFastDIB src = Busy(c.w, c.h);
        TFastDIB a = src, b = src;
        Mosaic(a, src, c.n);
        CircleMosaic(b, c.n);
        EXPECT_TRUE(SameImage(a, src)) << c.n << " " << c.w << "x" << c.h;
        EXPECT_TRUE(SameImage(b, src)) << c.n << " " << c.w << "x" << c.h;
    }
    EXPECT_TRUE(MosaicSizeAccepted(6, 17, 13));
    // This is the smallest square picture with a valid size: half of 4 is 2, which equals the
    // lower limit.
    EXPECT_TRUE(MosaicSizeAccepted(2, 4, 4));
}

// --- Circle Mosaic ------------------------------------------------------------

TEST(CircleMosaic, CirclesTakeTheCentreAndTheCornersStay) {
    const TFastDIB src = Busy(17, 13);
    for (int n : {4, 5, 6}) {
        TFastDIB pic = src;
        // Unlike Mosaic this takes a single picture and paints it in place, so the tests keep src
        // aside to know what colour each centre had beforehand.
        CircleMosaic(pic, n);
        const int h = n / 2;
        for (int y0 = 0; y0 + n <= 13; y0 += n)
            for (int x0 = 0; x0 + n <= 17; x0 += n) {
                // Cells that a circle set against the right or bottom edge
                // overlaps are checked through that circle below.
                if (x0 + n > 17 - n || y0 + n > 13 - n) continue;
                // Even sizes have no exact middle pixel; the sample sits at n / 2, to the right of
                // and below the true centre. The pixels just left of it and above it must be
                // filled with the same colour.
                const TPixel24 c = At(src, x0 + h, y0 + h);
                // The middle of the circle is filled, its cell's corners are not.
                EXPECT_EQ(At(pic, x0 + h, y0 + h), c) << n;
                EXPECT_EQ(At(pic, x0 + h - 1, y0 + h), c) << n;
                EXPECT_EQ(At(pic, x0 + h, y0 + h - 1), c) << n;
                EXPECT_EQ(At(pic, x0, y0), At(src, x0, y0)) << n << " " << x0 << "," << y0;
                EXPECT_EQ(At(pic, x0 + n - 1, y0), At(src, x0 + n - 1, y0)) << n;
                EXPECT_EQ(At(pic, x0 + n - 1, y0 + n - 1), At(src, x0 + n - 1, y0 + n - 1)) << n;
            }
        // The edge circles: centred n / 2 in from the right and bottom edges,
        // coloured from the last column and row.
        EXPECT_EQ(At(pic, 17 - n + h, h), At(src, 16, h)) << n;
        EXPECT_EQ(At(pic, h, 13 - n + h), At(src, h, 12)) << n;
        EXPECT_EQ(At(pic, 17 - n + h, 13 - n + h), At(src, 16, 12)) << n;
    }
}

TEST(CircleMosaic, ExactlyDividedPicturesKeepEveryPixelOutsideTheSquares) {
    // 16 x 16 with circles of 8: four circles; each circle stays inside its
    // cell, so a flat picture with distinct centres shows each cell's own
    // colour only inside it.
    TFastDIB src = Flat(16, 16, MakePixel(1, 2, 3));
    const TPixel24 colours[4] = {MakePixel(200, 0, 0), MakePixel(0, 200, 0), MakePixel(0, 0, 200),
                                 MakePixel(90, 90, 0)};
    // Index i runs row by row over the four cells: i = 1 puts green at row 4, column 12. These are
    // the only pixels that differ from the background, so a wrong sample position would paint
    // nothing visible.
    for (int i = 0; i < 4; ++i) src.PutPixel((i / 2) * 8 + 4, (i % 2) * 8 + 4, colours[i]);
    TFastDIB pic = src;
    CircleMosaic(pic, 8);
    int painted[4] = {};
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const TPixel24 p = At(pic, x, y);
            if (p == MakePixel(1, 2, 3)) continue;
            // The cell is worked out from the pixel's own position. A circle that spilled into its
            // neighbour would show the wrong colour here and fail the comparison.
            const int cell = (y / 8) * 2 + x / 8;
            ASSERT_EQ(p, colours[cell]) << x << "," << y;
            ++painted[cell];
        }
    // A circle of diameter 8 covers about 50 of the 64 pixels.
    for (int i = 0; i < 4; ++i) {
        // The bounds are loose on purpose about the edge of the disc, but they exclude a circle
        // that is much too small (a 6 x 6 block has 36 pixels) and a fully painted 8 x 8 cell.
        EXPECT_GT(painted[i], 36) << i;
        EXPECT_LT(painted[i], 64) << i;
    }
}

TEST(CircleMosaic, TheDiscIsSymmetricAndLeavesTheCellCorners) {
    // Each 4 x 4 cell of an 8 x 8 picture: a disc of 12 pixels.
    TFastDIB src = Flat(8, 8, MakePixel(0, 0, 0));
    // The white pixels sit at offset 2 in each cell, the sample position for size 4, so white in
    // the result is exactly what the circles painted.
    for (int y = 2; y < 8; y += 4)
        for (int x = 2; x < 8; x += 4) src.PutPixel(y, x, MakePixel(255, 255, 255));
    TFastDIB pic = src;
    CircleMosaic(pic, 4);
    const char* mask[4] = {".##.", "####", "####", ".##."};
    // The mask repeats every 4 pixels in both directions. Comparing the two conditions for
    // equality catches a missing disc pixel as well as one painted outside the disc.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(At(pic, x, y).r == 255, mask[y % 4][x % 4] == '#') << x << "," << y;
}

// --- Concentric Rects ---------------------------------------------------------

TEST(ConcentricRects, CopiesShrinkFromThePreviousCopyAndAreCentred) {
    const TFastDIB src = Busy(256, 256);
    struct Case {
        int s;
        std::vector<int> sizes;
    };
    // Each copy is smaller than the one before by twice the step: 256 - 2 * 25 = 206, then 156,
    // 106 and 56. With 128 the first copy would already have size 0, so the list is empty.
    const Case cases[] = {{25, {206, 156, 106, 56}}, {50, {156, 56}}, {64, {128}}, {100, {56}}, {128, {}}};
    for (const Case& c : cases) {
        TFastDIB pic = src;
        EXPECT_EQ(ConcentricRects(pic, c.s), static_cast<int>(c.sizes.size())) << c.s;
        TFastDIB want = src, copy = src;
        for (int size : c.sizes) {
            // The copy is shrunk from its own last state and not from src, so the softening builds
            // up from one rectangle to the next. Scale mode is part of the expected result too.
            ASSERT_TRUE(SmoothResize(copy, size, size, true));
            // Centring leaves the same margin on both sides: (256 - 206) / 2 = 25, which is the
            // step itself, then 50, and so on.
            copy.PaintTo(want, (256 - size) / 2, (256 - size) / 2);
        }
        EXPECT_TRUE(SameImage(pic, want)) << c.s;
    }
}

TEST(ConcentricRects, ASecondCopyIsNotTheFullPictureResampled) {
    TFastDIB pic = Busy(256, 256);
    ConcentricRects(pic, 50);
    TFastDIB direct = Busy(256, 256);
    ASSERT_TRUE(SmoothResize(direct, 56, 56, true));
    TFastDIB inner(56, 56);
    // The second copy for step 50 is 56 wide and starts at (256 - 56) / 2 = 100. Its pixels are
    // cut out from there and compared with a direct reduction from 256 to 56, which must differ.
    pic.PaintRectTo(inner, 0, 0, 56, 56, 100, 100);
    EXPECT_FALSE(SameImage(inner, direct));
}

TEST(ConcentricRects, StepsThatRunOutOfPixelsEndBeforeThatCopy) {
    const struct {
        int s, w, h, copies;
    } cases[] = {
        {0, 17, 13, 0},  {-5, 17, 13, 0}, {1, 17, 13, 5},        {2, 17, 13, 3},  {3, 17, 13, 2},
        {7, 17, 13, 0},  {2, 64, 8, 1},   {2147483647, 17, 13, 0}, {200, 256, 256, 0},
    };
    // With step 2, 17 x 13 gives 13 x 9, 9 x 5 and 5 x 1, hence 3 copies. On 64 x 8 the first copy
    // is 60 x 4 and the next would have height 0, so the shorter side decides. The largest step
    // cannot be doubled in 32 bits and must still yield no copies.
    for (const auto& c : cases) {
        const TFastDIB src = Busy(c.w, c.h);
        TFastDIB pic = src;
        EXPECT_EQ(ConcentricRects(pic, c.s), c.copies) << c.s << " on " << c.w << "x" << c.h;
        if (c.copies == 0) {
            EXPECT_TRUE(SameImage(pic, src)) << c.s;
        }
    }
}

// --- Spray --------------------------------------------------------------------

TEST(Spray, FollowsTheDrawOrderWithAFixedSeed) {
    // The amounts reach far beyond the picture's size, so wrapped source positions are covered, up
    // to the largest amount that is accepted.
    for (const auto& [w, h, amount] : {std::tuple{5, 5, 3}, std::tuple{17, 13, 15}, std::tuple{17, 13, 250},
                                         std::tuple{5, 5, 1073741824}}) {
        const TFastDIB src = Busy(w, h);
        TFastDIB pic(w, h);
        TRandom random;
        random.SetSeed(12345);
        ScatterPixels(src, pic, amount, random);
        PlainGenerator g{12345};
        TFastDIB want(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // The order of the draws is part of the result: first the distance d below the
                // amount, then the column offset, then the row offset. They are separate
                // statements because C++ does not fix the order in which the operands of one
                // expression are evaluated.
                const int d = g.Below(amount);
                const int sx = x + d - g.Below(2 * d);
                const int sy = y + d - g.Below(2 * d);
                want.PutPixel(y, x, At(src, WrapIndex(sx, w), WrapIndex(sy, h)));
            }
        EXPECT_TRUE(SameImage(pic, want)) << w << "x" << h << " " << amount;
        // Equal pictures do not prove equal use of the generator. Equal seeds do, and they matter
        // because the next Spray carries on from this state.
        EXPECT_EQ(random.Seed(), g.seed) << "three draws per pixel";
    }
}

TEST(Spray, OffsetsLieBetweenMinusDPlusOneAndD) {
    // Red and green name the pixel's column and row, so each output tells
    // where it came from.
    const int n = 64, amount = 6;
    TFastDIB src(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) src.PutPixel(y, x, MakePixel(x, y, 0));
    TFastDIB pic(n, n);
    TRandom random;
    ScatterPixels(src, pic, amount, random);
    int least = 0, most = 0;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const TPixel24 p = At(pic, x, y);
            // The difference is taken around the edge and brought back to -32 .. 31. Column 62
            // showing red 1 gives 1 - 62 + 32 = -29, which wraps to 35, and 35 - 32 = 3: the
            // sample came from three columns to the right.
            for (int off : {WrapIndex(p.r - x + n / 2, n) - n / 2, WrapIndex(p.g - y + n / 2, n) - n / 2}) {
                least = std::min(least, off);
                most = std::max(most, off);
            }
        }
    // The distance is at most 5 and the draw below 2 * 5 runs from 0 to 9, so the offsets run from
    // 5 - 9 = -4 to 5 - 0 = 5. The range is one longer to the right and below.
    EXPECT_EQ(least, -(amount - 1) + 1);
    EXPECT_EQ(most, amount - 1);
}

TEST(Spray, AmountOneKeepsEveryPixelButStillDraws) {
    const TFastDIB src = Busy(17, 13);
    TFastDIB pic(17, 13);
    TRandom random;
    random.SetSeed(99);
    ScatterPixels(src, pic, 1, random);
    EXPECT_TRUE(SameImage(pic, src));
    PlainGenerator g{99};
    // An amount of 1 makes the distance 0, so the other two draws are below 0. Calling Below(1)
    // for all three is enough here, since the bound does not affect how the seed moves on.
    for (int i = 0; i < 3 * 17 * 13; ++i) g.Below(1);
    EXPECT_EQ(random.Seed(), g.seed);
}

TEST(Spray, ErrorOnlyForAmountsThatBreakTheDraws) {
    // 1073741824 is 2 to the power 30. The distance is then at most 1073741823 and its double,
    // 2147483646, still fits a signed 32-bit integer; one more would reach 2147483648 and
    // overflow.
    for (std::int64_t ok : {0, 1, 250, 1073741824}) EXPECT_FALSE(SprayError(ok)) << ok;
    for (std::int64_t bad : {-1, 1073741825, 2147483647}) {
        const auto e = SprayError(bad);
        ASSERT_TRUE(e) << bad;
        EXPECT_NE(e->find("Scatterosity " + std::to_string(bad)), std::string::npos) << *e;
    }
}

// --- Cycloid Mosaic -----------------------------------------------------------

namespace {

// The squares written out pixel by pixel: square i of the run (k, t) in the
// colour 15761408 + 16 i, its low 24 bits, over columns X - a .. X + a - 2.
TFastDIB ReferenceCycloid(TFastDIB pic, int a) {
    // Both halves are integer divisions. The centre follows width and height separately, but the
    // number of curves depends on the width alone.
    const int cx = pic.Width() / 2, cy = pic.Height() / 2;
    std::uint64_t i = 0;
    // The counter i runs on across all curves and also counts squares that fall outside the
    // picture. Skipping those would shift the colour of each square after them.
    for (int k = 1; k <= cx / 6; ++k)
        for (int t = 0; t <= 360; ++t, ++i) {
            // The cosine takes t as radians, so the 361 steps go round many times instead of
            // tracing one turn in degrees. The third value equals 7t; it is left as a
            // multiplication and a division by k to keep the order of the arithmetic.
            const long double kk = k, tt = t, t7 = (7 * kk * tt) / kk;
            const long long X = RoundHalfEven(7 * kk * std::cos(tt) - kk * std::cos(t7) + cx);
            const long long Y = RoundHalfEven(7 * kk * std::sin(tt) - kk * std::sin(t7) + cy);
            const auto colour = static_cast<TColor>((15761408u + 16u * i) % 16777216u);
            // The upper bound is a - 2 and not a - 1, so the side is 2a - 1 and the square sits up
            // and to the left of its point. Later squares paint over earlier ones, which makes the
            // drawing order matter.
            for (long long y = Y - a; y <= Y + a - 2; ++y)
                for (long long x = X - a; x <= X + a - 2; ++x)
                    if (x >= 0 && x < pic.Width() && y >= 0 && y < pic.Height())
                        pic.PutPixel(static_cast<int>(y), static_cast<int>(x), PixelOf(colour));
        }
    return pic;
}

}  // namespace

TEST(CycloidMosaic, SquaresFollowTheCurvesInCountingColours) {
    // The widths give 21, 1 and 3 curves: half the width divided by 6. In the tall, narrow picture
    // and the small one many squares are cut off at the edges.
    for (const auto& [w, h, a] : {std::tuple{256, 256, 3}, std::tuple{17, 13, 2}, std::tuple{40, 90, 5}}) {
        const TFastDIB src = Busy(w, h);
        TFastDIB pic = src;
        CycloidMosaic(pic, a);
        EXPECT_TRUE(SameImage(pic, ReferenceCycloid(src, a))) << w << "x" << h << " " << a;
    }
    // On 256 there are 21 curves of 361 squares; the last one's colour is
    // red 192, green 89, blue 242 (it falls below the picture).
    EXPECT_EQ(15761408u + 16u * (21u * 361u - 1u), RGBColour(192, 89, 242));
    TFastDIB pic(256, 256);
    CycloidMosaic(pic, 3);
    EXPECT_EQ(At(pic, 0, 0), MakePixel(0, 0, 0));  // far corners lie on no curve
    EXPECT_EQ(At(pic, 255, 255), MakePixel(0, 0, 0));
}

TEST(CycloidMosaic, SquaresOfSideTwoAMinusOne) {
    // On 12 x 12 there is one curve (k = 1) around (6, 6); at t = 0 its
    // point is (7 - 1 + 6, 6) = (12, 6).  With a = 2 that square covers
    // columns 10 to 12 and rows 4 to 6; with a = 1 it is the pixel (11, 5).
    for (int a : {1, 2}) {
        TFastDIB pic = Flat(12, 12, MakePixel(1, 1, 1));
        // These two sizes are the smallest, where an error of one in the square's bounds shows
        // most: a = 1 has to leave one pixel per point and a = 2 a block of 3 x 3.
        CycloidMosaic(pic, a);
        EXPECT_TRUE(SameImage(pic, ReferenceCycloid(Flat(12, 12, MakePixel(1, 1, 1)), a))) << a;
    }
    TFastDIB one = Flat(12, 12, MakePixel(1, 1, 1));
    CycloidMosaic(one, 1);
    EXPECT_NE(At(one, 11, 5), MakePixel(1, 1, 1));
    EXPECT_EQ(At(one, 11, 6), MakePixel(1, 1, 1));  // (12, 7) would be a = 2's
}

TEST(CycloidMosaic, NarrowPicturesGetNoCurve) {
    const TFastDIB src = Busy(11, 40);
    TFastDIB pic = src;
    // Half of 11 is 5, and 5 / 6 is 0, so the loop over the curves does not run. The height of 40
    // does not help.
    CycloidMosaic(pic, 3);
    EXPECT_TRUE(SameImage(pic, src));
}

TEST(CycloidMosaic, TheColourCountKeepsItsLow24Bits) {
    // 2200 wide: 183 curves of 361 squares; the count passes 24 bits after
    // 63488 squares.
    const TFastDIB src(2200, 2200);
    TFastDIB pic = src;
    CycloidMosaic(pic, 2);
    // 15761408 + 16 * 63488 = 16777216, exactly 2 to the power 24, so that square starts again
    // from colour 0. There are 183 * 361 = 66063 squares, enough to go past it.
    EXPECT_TRUE(SameImage(pic, ReferenceCycloid(src, 2)));
    // Before the carry out of the top byte every colour has blue 240 or
    // more; after it the count starts again from blue 0.
    int low = 0;
    // Black is left out of the count because the untouched background is black as well. Any other
    // pixel with blue below 240 must come from a square painted after the wrap, which proves that
    // this part of the run is visible.
    for (int y = 0; y < 2200; ++y)
        for (int x = 0; x < 2200; ++x)
            if (At(pic, x, y).b < 0xF0 && At(pic, x, y) != MakePixel(0, 0, 0)) ++low;
    EXPECT_GT(low, 0);
}

TEST(CycloidMosaic, ErrorForSizesBelowOne) {
    EXPECT_FALSE(CycloidMosaicError(1));
    EXPECT_FALSE(CycloidMosaicError(30));
    // With a size of 0 or less, the side of 2a - 1 would be negative, so there is nothing to
    // paint. The message has to quote the value that was given.
    for (std::int64_t bad : {0, -3}) {
        const auto e = CycloidMosaicError(bad);
        ASSERT_TRUE(e);
        EXPECT_NE(e->find("Size of Cell " + std::to_string(bad)), std::string::npos) << *e;
    }
}

// --- Gradient Bars ------------------------------------------------------------

TEST(GradientBars, OneBarIsOneHumpFromBeginToEnd) {
    const TColor begin = RGBColour(0, 0, 128), end = RGBColour(0, 255, 255);
    TFastDIB pic = Busy(256, 5);
    GradientBars(pic, begin, end, 1);
    // One bar spans all 256 columns. Column 0 has sine 0 and so the begin colour; column 128 is a
    // quarter turn of the full wave, where the sine is 1 and the weight 255 gives the end colour
    // exactly.
    EXPECT_EQ(At(pic, 0, 0), PixelOf(begin));
    EXPECT_EQ(At(pic, 128, 0), PixelOf(end));
    EXPECT_EQ(At(pic, 64, 3), At(pic, 192, 3));  // symmetric hump
    // The colour depends on the column alone, so each later row must match the first byte for
    // byte.
    for (int y = 1; y < 5; ++y) EXPECT_EQ(std::memcmp(pic.Row(y), pic.Row(0), 3 * 256), 0) << y;
}

TEST(GradientBars, ChannelsFollowTheTruncatedSine) {
    // Falling channels too: integer division truncates toward zero.
    const TColor begin = RGBColour(250, 10, 128), end = RGBColour(3, 200, 128);
    for (int count : {1, 3, 7, 50}) {
        TFastDIB pic(17, 13);
        GradientBars(pic, begin, end, count);
        const long double period = 17.0L / count;
        for (int x = 0; x < 17; ++x) {
            // The absolute value makes each bar rise and fall in the same way, so no bar comes out
            // negative. The weight is cut down to a whole number from 0 to 255 before it meets the
            // colours, and rounding it instead would change many columns.
            const int t = static_cast<int>(std::fabs(std::sin(x / period * std::numbers::pi_v<long double>)) * 255);
            // The product is formed before the division by 255, and the division drops the
            // fraction toward zero. For the falling red this matters: -56316 / 255 gives -220,
            // where rounding down would give -221 and a red of 29 instead of 30.
            const TPixel24 want = MakePixel(250 + t * (3 - 250) / 255, 10 + t * 190 / 255, 128);
            for (int y = 0; y < 13; ++y) ASSERT_EQ(At(pic, x, y), want) << count << ": " << x << "," << y;
        }
    }
    // A hand-worked column: count 3, x = 2: t = Trunc(|sin(6 pi / 17)| * 255)
    // = 228; red 250 + (228 * -247) div 255 = 250 - 220, green 10 + 169.
    TFastDIB pic(17, 1);
    GradientBars(pic, begin, end, 3);
    EXPECT_EQ(At(pic, 2, 0), MakePixel(30, 179, 128));
}

TEST(GradientBars, ErrorForCountsBelowOne) {
    EXPECT_FALSE(GradientBarsError(1));
    for (std::int64_t bad : {0, -2}) {
        const auto e = GradientBarsError(bad);
        ASSERT_TRUE(e);
        EXPECT_NE(e->find("Number of Bars " + std::to_string(bad)), std::string::npos) << *e;
    }
}

// --- Merges -------------------------------------------------------------------

TEST(Merge, WeightsAreSinglePrecision) {
    EXPECT_EQ(MergeWeightsOf(50).second, 0.5f);
    EXPECT_EQ(MergeWeightsOf(50).work, 0.5f);
    EXPECT_EQ(MergeWeightsOf(1).second, 0.01f);
    // The second weight is subtracted in its already rounded float form, in long double, and the
    // result is rounded again. The two weights therefore belong together and should not be
    // computed from the percentage separately.
    EXPECT_EQ(MergeWeightsOf(1).work, static_cast<float>(1.0L - 0.01f));
    EXPECT_EQ(MergeWeightsOf(30).second, 0.3f);
}

TEST(Merge, HalvesGoToTheEvenNeighbour) {
    const struct {
        int work, percent, want;
    } cases[] = {{255, 50, 128}, {101, 50, 50}, {103, 50, 52}, {1, 50, 0}, {200, 0, 200}, {200, 100, 0}, {200, 25, 150}};
    // The second picture is black, so it adds nothing and the result is the work value times its
    // weight. 255 gives 127.5 and goes to 128, 101 gives 50.5 and goes to 50, 103 gives 51.5 and
    // goes to 52.
    for (const auto& c : cases) {
        TFastDIB pic = Flat(5, 5, MakePixel(c.work, c.work, c.work));
        const TFastDIB black = Flat(3, 2, MakePixel(0, 0, 0));
        TFastDIB scaled;
        // The third argument receives the second picture stretched to the size of the first; it
        // starts empty here, so the function has to size it.
        ASSERT_TRUE(MergePicture(pic, black, scaled, c.percent));
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 5; ++x)
                ASSERT_EQ(At(pic, x, y), MakePixel(c.want, c.want, c.want)) << c.work << " " << c.percent;
    }
}

TEST(Merge, TheSecondPictureIsStretchedNearestNeighbourThenBlended) {
    const TFastDIB work = Busy(17, 13), second = Gradient(5, 4, 100, 50, 0);
    TFastDIB pic = work, scaled;
    ASSERT_TRUE(MergePicture(pic, second, scaled, 30));
    // The weights are rounded to float but multiplied as double. Using exact 0.3 and 0.7 here
    // could tip a sum that lies close to a half the other way.
    const double ws = 0.3f, ww = static_cast<float>(1.0L - 0.3f);
    for (int y = 0; y < 13; ++y)
        for (int x = 0; x < 17; ++x) {
            // The stretch picks the source pixel by integer division: column 16 reads 16 * 5 / 17
            // = 4, the last of five, and row 12 reads 12 * 4 / 13 = 3.
            const TPixel24 s = At(second, x * 5 / 17, y * 4 / 13), w = At(work, x, y);
            const auto mix = [&](int a, int b) { return static_cast<int>(std::nearbyint(ws * a + ww * b)); };
            ASSERT_EQ(At(pic, x, y), MakePixel(mix(s.r, w.r), mix(s.g, w.g), mix(s.b, w.b))) << x << "," << y;
        }
}

TEST(Merge, ABufferOf64CoversFourByFourBlocks) {
    const TFastDIB buffer = Busy(64, 64);
    TFastDIB pic = Busy(256, 256), scaled;
    // At 100 % the work picture's weight is 0, so the result shows the stretched buffer alone. 256
    // / 64 = 4, hence blocks of 4 x 4.
    ASSERT_TRUE(MergePicture(pic, buffer, scaled, 100));
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) ASSERT_EQ(At(pic, x, y), At(buffer, x / 4, y / 4)) << x << "," << y;
}

TEST(Merge, AnEmptySecondPictureChangesNothing) {
    const TFastDIB src = Busy(5, 5);
    TFastDIB pic = src, scaled;
    // There are no pixels to stretch, so the merge reports false and leaves the work picture alone
    // instead of blending it with nothing.
    EXPECT_FALSE(MergePicture(pic, TFastDIB(), scaled, 50));
    EXPECT_TRUE(SameImage(pic, src));
}

TEST(Merge, ErrorForPercentagesOutsideZeroToHundred) {
    // The ends 0 and 100 are accepted although the message advises 1 to 99. They are harmless
    // extremes that keep one of the two pictures whole.
    for (std::int64_t ok : {0, 1, 99, 100}) EXPECT_FALSE(MergeError("Merge Buffer", "% of Buffer", ok)) << ok;
    for (std::int64_t bad : {-1, 101}) {
        const auto e = MergeError("Merge Buffer", "% of Buffer", bad);
        ASSERT_TRUE(e);
        EXPECT_EQ(*e, "Merge Buffer: % of Buffer " + std::to_string(bad) + " cannot be used (Range: 0 - 100; advised: 1 - 99).");
    }
}

// --- Routines -----------------------------------------------------------------

namespace {

using Fixture = LoggedDocument;

}  // namespace

TEST(MosaicRoutines, RefusedValuesChangeNothingAndTakeNoSnapshot) {
const RefusedValue cases[] = {
        {"spray -1", [](Session& d) { d.Params.EffectVals[26] = -1; }, EffectRowRoutine(kEffectSpray), "Scatterosity -1"},
        {"cycloid 0", [](Session& d) { d.Params.EffectVals[46] = 0; }, EffectRowRoutine(kEffectCycloidMosaic), "Size of Cell 0"},
        {"bars 0", [](Session& d) { d.Params.EffectVals[47] = 0; }, [](Session& d) { return CallEffectRoutine(d, kEffectGradientBars); }, "Number of Bars 0"},
        {"gradient 101", [](Session& d) { d.Params.EffectVals[49] = 101; },
         [](Session& d) { return CallEffectRoutine(d, kEffectMergeGradient); },
         "% of Gradient 101"},
        {"buffer -5", [](Session& d) { d.Params.EffectVals[50] = -5; }, EffectRowRoutine(kEffectMergeBuffer), "% of Buffer -5"},
        {"no buffer", [](Session& d) { d.BufferImage = TFastDIB(); }, EffectRowRoutine(kEffectMergeBuffer), "buffer holds no"},
    };
    for (const RefusedValue& c : cases) {
        Fixture f(Busy(17, 13));
        ExpectRefusedValueChangesNothing(f, c, false);
    }
}

TEST(MosaicRoutines, SizesPassedOverChangeNothingButAreLogged) {
    const struct {
        int n, value;
        const char* line;
    } cases[] = {
        {22, 0, "Concentric Rects, Size Difference 0\r\n"},
        {22, -4, "Concentric Rects, Size Difference -4\r\n"},
        {23, 1, "Mosaic, Size of Cell 1\r\n"},
        {23, 9, "Mosaic, Size of Cell 9\r\n"},
        {24, 7, "Circle Mosaic, Size of Circle 7\r\n"},
    };
    for (const auto& c : cases) {
        // The same number n selects the menu command and the slot in EffectVals that holds its
        // value. On 17 x 13 the largest usable cell is 6, so 7 and 9 are too big, and 1 is too
        // small.
        Fixture f(Busy(17, 13));
        f.doc.Params.EffectVals[c.n] = c.value;
        const TFastDIB before = f.doc.WorkImage;
        // These values count as done, not as errors, and the log line is written all the same. The
        // missing undo step and busy cursor show that the picture was not touched at all.
        EXPECT_EQ(RunMenuCommand(f.doc, f.panel, c.n), EffectOutcome::Done) << c.line;
        EXPECT_TRUE(SameImage(f.doc.WorkImage, before)) << c.line;
        EXPECT_EQ(f.doc.Undo.UndoCount(), 0) << c.line;
        EXPECT_TRUE(f.host.busyCalls.empty()) << c.line;
        EXPECT_TRUE(f.host.errors.empty()) << c.line;
        EXPECT_EQ(f.Log(), c.line);
    }
}

TEST(MosaicRoutines, MenuCommandsRunOneCycleWithTheStoreAndLog) {
    const TFastDIB src = Busy(64, 48);
    // The designer's current gradient, as every new document has it.
    ScriptedHost gradientHost;
    // A separate session supplies the expected gradient, so it is not taken from the document
    // under test. The host is declared first because the session refers to it.
    Session gradientDoc(gradientHost);
    const TFastDIB gradient = CurrentGradient(gradientDoc);
    const TFastDIB buffer = Gradient(16, 12, 0, 100, 0);
    // The picture comes in by value, so the merge changes a private copy and src stays intact for
    // the other entries.
    const auto preview = [&](TFastDIB pic, const TFastDIB& second, int p) {
        TFastDIB scaled;
        MergePicture(pic, second, scaled, p);
        return pic;
    };
    const auto with = [&](std::function<void(TFastDIB&)> change) {
        TFastDIB pic = src;
        change(pic);
        return pic;
    };
    const struct {
        int n;
        const char* line;
        TFastDIB want;
    } cases[] = {
        {22, "Concentric Rects, Size Difference 25\r\n", with([](TFastDIB& p) { ConcentricRects(p, 25); })},
        {23, "Mosaic, Size of Cell 3\r\n", with([&](TFastDIB& p) { Mosaic(p, src, 3); })},
        {24, "Circle Mosaic, Size of Circle 6\r\n", with([](TFastDIB& p) { CircleMosaic(p, 6); })},
        {26, "Spray, Scatterosity 15\r\n", with([&](TFastDIB& p) {
             // A fresh generator stands in for the one in a new document; the case holds because
             // both start from the same seed.
             TRandom r;
             ScatterPixels(src, p, 15, r);
         })},
        {46, "Cycloid Mosaic, Size of Cell 3\r\n", with([](TFastDIB& p) { CycloidMosaic(p, 3); })},
        {47, "Gradient Bars, Number of Bars 3\r\n",
         with([](TFastDIB& p) { GradientBars(p, RGBColour(0, 0, 128), RGBColour(0, 255, 255), 3); })},
        {49, "Merge Gradient, % of Gradient 50\r\n", preview(src, gradient, 50)},
        {50, "Merge Buffer, % of Buffer 50\r\n", preview(src, buffer, 50)},
    };
    for (const auto& c : cases) {
        // No value is set here, so the numbers in the log lines are the stored defaults. A changed
        // default needs its log line and its expected picture changed together.
        Fixture f(src);
        f.doc.BufferImage = buffer;
        EXPECT_EQ(RunMenuCommand(f.doc, f.panel, c.n), EffectOutcome::Done) << c.n;
        EXPECT_TRUE(f.host.errors.empty()) << c.n;
        EXPECT_EQ(f.Log(), c.line) << c.n;
        EXPECT_EQ(f.doc.CurrentEffect, c.n);
        EXPECT_EQ(f.host.busyCalls, (std::vector<bool>{true, false})) << c.n;
        EXPECT_TRUE(SameImage(f.doc.WorkImage, c.want)) << c.n;
        EXPECT_TRUE(SameImage(f.doc.Display, c.want)) << c.n;
        ASSERT_EQ(f.doc.Undo.UndoCount(), 1) << c.n;
        // A single undo must bring the source back exactly, which shows that the snapshot was
        // taken before the effect wrote to the picture.
        f.doc.UndoCommand();
        EXPECT_TRUE(SameImage(f.doc.WorkImage, src)) << c.n;
    }
}

TEST(MosaicRoutines, SprayContinuesTheSharedSequence) {
    Fixture f(Busy(17, 13));
    f.doc.Random.SetSeed(4242);
    f.doc.Params.EffectVals[26] = 9;
    const TFastDIB src = f.doc.WorkImage;
    ASSERT_TRUE(CallEffectRoutine(f.doc, kEffectSpray));
    ASSERT_TRUE(CallEffectRoutine(f.doc, kEffectSpray));
    TRandom r;
    r.SetSeed(4242);
    TFastDIB once(17, 13), twice(17, 13);
    ScatterPixels(src, once, 9, r);
    ScatterPixels(once, twice, 9, r);
    EXPECT_TRUE(SameImage(f.doc.WorkImage, twice));
    EXPECT_EQ(f.doc.Random.Seed(), r.Seed());
}

TEST(MosaicRoutines, GradientBarsUseTheDocumentsGradientColours) {
    Fixture f(Busy(17, 13));
    f.doc.Gradient.SetBeginColor(RGBColour(255, 0, 0));
    f.doc.Gradient.SetEndColor(RGBColour(0, 0, 255));
    f.doc.Params.EffectVals[47] = 2;
    ASSERT_TRUE(CallEffectRoutine(f.doc, kEffectGradientBars));
    TFastDIB want(17, 13);
    GradientBars(want, RGBColour(255, 0, 0), RGBColour(0, 0, 255), 2);
    EXPECT_TRUE(SameImage(f.doc.WorkImage, want));
}

TEST(MosaicRoutines, ApplyReadsTheCellSizeAndLogsIt) {
    Fixture f(Busy(64, 48));
    ChooseEffectFromTree(f.doc, f.panel, "Mosaic");
    // The text goes into the panel field and not into EffectVals; Apply has to parse it, store it
    // and then run the effect. 7 is valid here, as half of 48 is 24.
    f.panel.eAmtMain.text = "7";
    const TFastDIB src = f.doc.WorkImage;
    ASSERT_EQ(Apply(f.doc, f.panel), EffectOutcome::Done);
    EXPECT_EQ(f.doc.Params.EffectVals[23], 7);
    EXPECT_EQ(f.Log(), "Mosaic, Size of Cell 7\r\n");
    TFastDIB want = src;
    Mosaic(want, src, 7);
    EXPECT_TRUE(SameImage(f.doc.WorkImage, want));

    // A field that is not a number stops Apply before anything changes.
    f.panel.eAmtMain.text = "7x";
    EXPECT_EQ(Apply(f.doc, f.panel), EffectOutcome::BadField);
    // The stored 7 and the single undo step are those of the first Apply: the bad text is found
    // before the value is stored and before a snapshot is taken.
    EXPECT_EQ(f.doc.Params.EffectVals[23], 7);
    EXPECT_EQ(f.doc.Undo.UndoCount(), 1);
}

// --- Command line -------------------------------------------------------------

TEST(MosaicCommandLine, RunsTheEffectsWithSeedPenAndBrush) {
    const std::string dir = TempFolder();
    const std::string in = dir + "/in.bmp", log = dir + "/log.txt";
    ASSERT_TRUE(SaveImageFile(in, Busy(17, 13), nullptr));
    std::string err;
    ASSERT_EQ(Cli({"apply", in, dir + "/a.bmp", "Gradient Bars", "Mosaic", "Spray", "Concentric Rects",
                   "Cycloid Mosaic", "Merge Buffer", "--set", "EffectVals23=2", "--set", "EffectVals22=3", "--set",
                   "EffectVals46=1", "--set", "EffectVals47=1", "--pen", "C82807", "--brush", "FAE65A", "--seed", "77",
                   "--log", log},
                  &err),
              0)
        << err;
    EXPECT_EQ(LoggedLines(log),
              "Gradient Bars, Number of Bars 1\r\n"
              "Mosaic, Size of Cell 2\r\n"
              "Spray, Scatterosity 15\r\n"
              "Concentric Rects, Size Difference 3\r\n"
              "Cycloid Mosaic, Size of Cell 1\r\n"
              "Merge Buffer, % of Buffer 50\r\n");
    // The pen and brush do not enter these effects; the buffer is the black
    // picture the document starts with.
    TFastDIB want(17, 13);
    GradientBars(want, RGBColour(0, 0, 128), RGBColour(0, 255, 255), 1);
    const TFastDIB bars = want;
    Mosaic(want, bars, 2);
    TFastDIB sprayed(17, 13);
    TRandom r;
    r.SetSeed(77);
    ScatterPixels(want, sprayed, 15, r);
    want = sprayed;
    ConcentricRects(want, 3);
    CycloidMosaic(want, 1);
    TFastDIB scaled;
    ASSERT_TRUE(MergePicture(want, Flat(256, 256, MakePixel(0, 0, 0)), scaled, 50));
    TFastDIB got;
    ASSERT_TRUE(LoadImageFile(dir + "/a.bmp", got, nullptr));
    EXPECT_TRUE(SameImage(got, want));

    // The seed decides the scatter.
    ASSERT_EQ(Cli({"apply", in, dir + "/b.bmp", "Spray", "--seed", "1"}).status, 0);
    ASSERT_EQ(Cli({"apply", in, dir + "/c.bmp", "Spray", "--seed", "1", "--pen", "FFFFFF", "--brush", "000000"}).status, 0);
    ASSERT_EQ(Cli({"apply", in, dir + "/d.bmp", "Spray", "--seed", "2"}).status, 0);
    EXPECT_EQ(ReadFile(dir + "/b.bmp"), ReadFile(dir + "/c.bmp"));
    EXPECT_NE(ReadFile(dir + "/b.bmp"), ReadFile(dir + "/d.bmp"));
}

TEST(MosaicCommandLine, RefusalsFailTheRunAndNameTheReason) {
    const std::string dir = TempFolder();
    const std::string in = dir + "/in.bmp";
    ASSERT_TRUE(SaveImageFile(in, Busy(17, 13), nullptr));
    std::string err;
    // The designer's gradient exists from the start, so Merge Gradient runs.
    EXPECT_EQ(Cli({"apply", in, dir + "/e.bmp", "Merge Gradient"}, &err), 0) << err;
    // A value outside its range is a usage error, found before any work.
    EXPECT_EQ(Cli({"apply", in, dir + "/f.bmp", "Gradient Bars", "--set", "EffectVals47=0"}, &err), 2);
    EXPECT_NE(err.find("Number of Bars 0"), std::string::npos) << err;
    EXPECT_EQ(Cli({"apply", in, dir + "/g.bmp", "Merge Gradient", "--set", "EffectVals49=101"}, &err), 2);
    EXPECT_NE(err.find("% of Gradient 101"), std::string::npos) << err;
    EXPECT_TRUE(ReadFile(dir + "/f.bmp").empty());
    EXPECT_TRUE(ReadFile(dir + "/g.bmp").empty());
}

// Concentric Rects reports its progress; stopped on the way it leaves the
// picture, the undo ring and the log as they were, and run to the end it
// gives the bytes of the plain run.
TEST(ConcentricRects, AStoppedRunChangesNothing) {
    LoggedDocument f(Busy(64, 48));
    f.doc.Params.EffectVals[22] = 2;
    // Two reports are let through and the third is answered with a stop, which is why three are
    // counted below.
    f.host.stopAfter = 2;
    EXPECT_EQ(RunMenuCommand(f.doc, f.panel, 22), EffectOutcome::Cancelled);
    ASSERT_EQ(f.host.progressReports.size(), 3u);
    EXPECT_EQ(f.host.progressReports[0], "Concentric Rects 11");  // b = 2 of about 17
    // The progress display must be closed once even when the run is stopped, or it would stay on
    // the screen.
    EXPECT_EQ(f.host.progressDones, 1);
    EXPECT_TRUE(SameImage(f.doc.WorkImage, Busy(64, 48)));
    EXPECT_EQ(f.doc.Undo.UndoCount(), 0);
    EXPECT_EQ(f.Log(), "");
    // -1 turns the stop off. The old reports are cleared as well, so that the last check counts
    // those of the second run alone.
    f.host.stopAfter = -1;
    f.host.progressReports.clear();
    EXPECT_EQ(RunMenuCommand(f.doc, f.panel, 22), EffectOutcome::Done);
    TFastDIB want = Busy(64, 48);
    // The direct call reports to nobody, so equal pictures show that reporting progress does not
    // influence the pixels.
    ConcentricRects(want, 2);
    EXPECT_TRUE(SameImage(f.doc.WorkImage, want));
    EXPECT_EQ(f.doc.Undo.UndoCount(), 1);
    EXPECT_FALSE(f.host.progressReports.empty());
}
