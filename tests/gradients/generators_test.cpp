/*
 * Checks the gradient painters pixel by pixel against values worked out independently of them. The
 * multi-stop gradient is compared with a plain column-by-column reference, the colour wheel with
 * hand-computed points and formulas, and the rainbow with its corner constants and truncated
 * midpoints. Many pictures start filled with a flat colour, so a pixel the painter missed stands
 * out. PixelAt takes the row first and the column second, the reverse of the width and height
 * order used to create a picture.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "core/pixel_math.h"
#include "gradients/generators.h"
#include "support/test_support.h"

namespace {

struct Rgb {
    int r, g, b;
};

TPixel24 P(Rgb c) { return MakePixel(c.r, c.g, c.b); }

// The bands written out column by column, later bands over earlier ones.
std::vector<TPixel24> ReferenceColumns(int width, const MultiGradientStops& s) {
    std::vector<TPixel24> cols(static_cast<std::size_t>(width));
    // Splits a span into 150 colour bands. Band i fills the columns from origin + i * span / 150
    // up to, but not including, the start of band i + 1. With a span of 85, band 0 fills column 0
    // and band 1 starts and ends at 1, so it paints nothing. A negative span makes the ends run
    // backwards and paints no column at all.
    auto run = [&](int origin, int span, TColor from, TColor to) {
        // Band 150 carries the exact end colour and lies just past the span. The next run may
        // paint over it, and after the last run the width check drops it.
        for (int i = 0; i <= 150; ++i) {
            auto ch = [&](int a, int b) { return a + MulDivRound(i, b - a, 150); };
            const TPixel24 p = MakePixel(ch(RedOf(from), RedOf(to)), ch(GreenOf(from), GreenOf(to)),
                                         ch(BlueOf(from), BlueOf(to)));
            for (int x = origin + MulDivRound(i, span, 150); x < origin + MulDivRound(i + 1, span, 150); ++x)
                if (x >= 0 && x < width) cols[static_cast<std::size_t>(x)] = p;
        }
    };
    // The order matters where runs overlap. With stops at 85 and 72 in a width of 100, the first
    // run fills columns 0 to 85, the middle one has a span of -13 and paints nothing, and the last
    // repaints everything from 72 on.
    run(0, s.leftPos, s.side, s.left);
    run(s.leftPos, s.rightPos - s.leftPos, s.left, s.right);
    run(s.rightPos, width - s.rightPos, s.right, s.side);
    return cols;
}

// The order is side, left and right colour, then the left and right positions. The side colour
// serves both outer edges.
const MultiGradientStops kStops{RGBColour(10, 200, 30), RGBColour(250, 0, 120), RGBColour(0, 90, 255), 85, 170};

}  // namespace

TEST(MultiGradient, EndsAndStopsOnTheDefaultPositions) {
    TFastDIB pic = Flat(256, 7, MakePixel(1, 2, 3));
    PaintMultiGradient(pic, kStops);
    EXPECT_EQ(pic.PixelAt(3, 0), PixelOf(kStops.side));
    EXPECT_EQ(pic.PixelAt(3, 85), PixelOf(kStops.left));
    EXPECT_EQ(pic.PixelAt(3, 170), PixelOf(kStops.right));
    // Column 255 is band 149 of the last run: one band short of the side.
    auto ch = [](int a, int b) { return a + MulDivRound(149, b - a, 150); };
    // The last run starts at 170 with a span of 86, and 149 * 86 / 150 = 85.4 puts band 149 at
    // column 255. Its green is 90 + 149 * 110 / 150, which gives 199 where the side colour has
    // 200.
    EXPECT_EQ(pic.PixelAt(3, 255), MakePixel(ch(0, 10), ch(90, 200), ch(255, 30)));
    EXPECT_NE(pic.PixelAt(3, 255), PixelOf(kStops.side));
}

TEST(MultiGradient, EveryColumnMatchesTheBandsAndIsConstantDownwards) {
    struct Case {
        const char* what;
        int w, h;
        MultiGradientStops stops;
    };
    // The cases cover spans shorter than 150, where bands vanish, and longer ones such as 288,
    // where a band can be two columns wide. In the 5-pixel picture both stops lie past the right
    // edge, so only the start of the first ramp is seen.
    const Case cases[] = {
        {"default 256", 256, 4, kStops},
        {"odd width, row padding", 17, 13, {RGBColour(0, 0, 0), RGBColour(255, 0, 255), RGBColour(0, 255, 255), 5, 11}},
        {"narrow ramp near the ends", 300, 3, {RGBColour(255, 255, 255), RGBColour(0, 0, 0), RGBColour(9, 8, 7), 6, 294}},
        {"positions beyond a small picture", 5, 3, kStops},
        {"left above right", 100, 2, {RGBColour(1, 2, 3), RGBColour(200, 100, 50), RGBColour(7, 77, 177), 85, 72}},
    };
    for (const Case& c : cases) {
        TFastDIB pic = Flat(c.w, c.h, MakePixel(42, 42, 42));
        PaintMultiGradient(pic, c.stops);
        const auto ref = ReferenceColumns(c.w, c.stops);
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x)
                ASSERT_EQ(pic.PixelAt(y, x), ref[static_cast<std::size_t>(x)]) << c.what << " x " << x << " y " << y;
        // Rows whose pixel bytes don't fill the row end in padding, which must be zero after
        // painting. At 17 pixels the row holds 51 bytes of colour.
        for (int y = 0; y < c.h; ++y)
            for (int pad = 0; pad < pic.RowPadding(); ++pad) EXPECT_EQ(pic.Row(y)[3 * c.w + pad], 0) << c.what;
    }
}

TEST(ColorWheel, PixelsAtTheCentreTheRadiiAndTheCorners) {
    struct Case {
        const char* what;
        int column, row;
        Rgb colour;
    };
    // With d as the distance from (128, 128) divided by 64, colours go from white at d = 0 to full
    // at 1 and to black at 2. At the right edge 255 * (2 - 127/64) = 3.98, which rounds to 4. The
    // corners lie beyond d = 2 and stay black.
    const Case cases[] = {
        {"centre", 128, 128, {255, 255, 255}},
        {"right edge, d = 127/64", 255, 128, {4, 0, 0}},
        {"radius 64 right", 192, 128, {255, 0, 0}},
        {"radius 64 left", 64, 128, {0, 255, 255}},
        {"radius 64 down, 127.5 to even", 128, 192, {128, 255, 0}},
        {"radius 64 up, k = 288", 128, 64, {128, 0, 255}},
        {"top-left corner", 0, 0, {0, 0, 0}},
        {"top-right corner", 255, 0, {0, 0, 0}},
        {"bottom-left corner", 0, 255, {0, 0, 0}},
        {"bottom-right corner", 255, 255, {0, 0, 0}},
        {"radius 128 exactly", 0, 128, {0, 0, 0}},
    };
    // The odd starting size shows that the painter sets the picture to 256 x 256 itself.
    TFastDIB wheel = Flat(640, 480, MakePixel(9, 9, 9));
    PaintColorWheel(wheel);
    ASSERT_EQ(wheel.Width(), 256);
    ASSERT_EQ(wheel.Height(), 256);
    for (const Case& c : cases) EXPECT_EQ(wheel.PixelAt(c.row, c.column), P(c.colour)) << c.what;
}

TEST(ColorWheel, HueTurnsClockwiseFromTheRight) {
    TFastDIB wheel;
    PaintColorWheel(wheel);
    // 45 degrees below the rightward direction, outside radius 64 (x = y =
    // 50): k = 48, the sixth from red to yellow, green 48/64 of full.
    const double d = std::sqrt(50.0 * 50 + 50 * 50) / 64;
    const double g = (2 - d) * (48 / 64.0), r = 2 - d;
    EXPECT_EQ(wheel.PixelAt(128 + 50, 128 + 50),
              MakePixel(int(RoundHalfEven(255 * r)), int(RoundHalfEven(255 * g)), 0));
    // The same angle above is k = -48 + 384 = 336: red and blue.
    const double bl = (2 - d) * (1 - 16 / 64.0);
    // The sixth from magenta to red starts at k = 320, so 336 is 16 of 64 steps in and blue has
    // dropped by a quarter.
    EXPECT_EQ(wheel.PixelAt(128 - 50, 128 + 50), MakePixel(int(RoundHalfEven(255 * r)), 0, int(RoundHalfEven(255 * bl))));
    // Inside radius 64 the colour is mixed with white: x = y = 20.
    const double di = std::sqrt(800.0) / 64;
    // Here d is about 0.442. Red is full in both white and the hue, so it stays 255, while green
    // comes to 227 and blue to 142.
    EXPECT_EQ(wheel.PixelAt(148, 148), MakePixel(255, int(RoundHalfEven(255 * ((1 - di) + 0.75 * di))),
                                                 int(RoundHalfEven(255 * (1 - di)))));
}

TEST(Rainbow, CornersFallJustShortOnA256Square) {
    TFastDIB pic(256, 256);
    PaintRainbow(pic);
    EXPECT_EQ(pic.PixelAt(0, 0), MakePixel(0, 0, 255));
    // The step is 2^20 div 255 = 4112, so red ends at 255 * 1048560 / 2^20 = 254.996 and truncates
    // to 254. Blue is 255 at both top corners and loses nothing.
    EXPECT_EQ(pic.PixelAt(0, 255), MakePixel(254, 0, 255));
    EXPECT_EQ(pic.PixelAt(255, 0), MakePixel(0, 254, 0));
    // (2^20 div 255) * 255 = 2^20 - 16: the truncations land below (64, 80, 148).
    EXPECT_EQ(pic.PixelAt(255, 255), MakePixel(63, 79, 147));
}

TEST(Rainbow, ExactCornersWhenTheSpansDivideTheFixedPoint) {
    // Spans of 16 and 4 divide 2^20, so every step is exact.
    TFastDIB pic(17, 5);
    PaintRainbow(pic);
    EXPECT_EQ(pic.PixelAt(0, 0), kRainbowTopLeft);
    EXPECT_EQ(pic.PixelAt(0, 16), kRainbowTopRight);
    EXPECT_EQ(pic.PixelAt(4, 0), kRainbowBottomLeft);
    EXPECT_EQ(pic.PixelAt(4, 16), kRainbowBottomRight);
    // Halfway along the top: red 255 * 8 / 16 = 127.5, truncated.
    EXPECT_EQ(pic.PixelAt(0, 8), MakePixel(127, 0, 255));
    // Halfway down the left edge: blue 255 / 2 and green 255 / 2, truncated.
    EXPECT_EQ(pic.PixelAt(2, 0), MakePixel(0, 127, 127));
}

// A side of one pixel has a span of 0, which leaves nothing to divide the fixed point by. The
// other side matches the 17 x 5 picture, so both share the same steps along the compared edge.
TEST(Rainbow, OnePixelWideAndOnePixelHighGetTheLeftAndTopEdges) {
    TFastDIB column(1, 5);
    PaintRainbow(column);
    TFastDIB wide(17, 5);
    PaintRainbow(wide);
    for (int y = 0; y < 5; ++y) EXPECT_EQ(column.PixelAt(y, 0), wide.PixelAt(y, 0)) << y;
    TFastDIB row(17, 1);
    PaintRainbow(row);
    for (int x = 0; x < 17; ++x) EXPECT_EQ(row.PixelAt(0, x), wide.PixelAt(0, x)) << x;
    TFastDIB one(1, 1);
    PaintRainbow(one);
    EXPECT_EQ(one.PixelAt(0, 0), kRainbowTopLeft);
}

TEST(FourCornerGradient, PaintsOnlyItsRectangle) {
    TFastDIB pic = Flat(7, 6, MakePixel(5, 5, 5));
    // The bounds are left, top, right and bottom, all inclusive, so columns 2 to 4 and rows 1 to 3
    // are painted. The colours follow as top left, top right, bottom left and bottom right.
    FourCornerGradient(pic, 2, 1, 4, 3, MakePixel(0, 0, 0), MakePixel(200, 0, 0), MakePixel(0, 0, 100),
                       MakePixel(200, 0, 100));
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 7; ++x) {
            const bool inside = x >= 2 && x <= 4 && y >= 1 && y <= 3;
            if (!inside) {
                EXPECT_EQ(pic.PixelAt(y, x), MakePixel(5, 5, 5)) << x << "," << y;
            }
        }
    EXPECT_EQ(pic.PixelAt(1, 2), MakePixel(0, 0, 0));
    // Column 3 is halfway between 2 and 4, so red is half of 200. Row 2 below is halfway down in
    // the same way, with blue at half of 100.
    EXPECT_EQ(pic.PixelAt(1, 3), MakePixel(100, 0, 0));
    EXPECT_EQ(pic.PixelAt(3, 4), MakePixel(200, 0, 100));
    EXPECT_EQ(pic.PixelAt(2, 2), MakePixel(0, 0, 50));
    // A rectangle outside the surface changes nothing.
    TFastDIB before = pic;
    // Only column 7 is outside, one past the last column, yet the whole call must be dropped and
    // not clipped.
    FourCornerGradient(pic, 5, 0, 7, 2, MakePixel(1, 1, 1), MakePixel(1, 1, 1), MakePixel(1, 1, 1),
                       MakePixel(1, 1, 1));
    // Comparing raw bytes proves something only because the copy taken before the call holds its
    // own pixels.
    EXPECT_EQ(std::vector<std::uint8_t>(pic.Bits(), pic.Bits() + pic.ImageBytes()),
              std::vector<std::uint8_t>(before.Bits(), before.Bits() + before.ImageBytes()));
}
