// The effects that draw in order, done over the cores: the bytes are those
// of drawing everything one after the other on one thread.

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "core/pixel_math.h"
#include "core/random.h"
#include "effects/blur.h"
#include "effects/mosaic.h"
#include "effects/warp.h"
#include "support/one_thread.h"
#include "support/test_support.h"

namespace {


// Multiplies step by step, so an odd exponent keeps the sign of the base and an even one loses it:
// -1 to the 3rd is -1, to the 2nd is 1. An exponent of 0 or less gives 1.
long double Power(long double base, int exponent) {
    long double r = 1;
    for (int i = 0; i < exponent; ++i) r *= base;
    return r;
}

// Astroid drawn line after line on a copy, colours from the picture.
TFastDIB SerialAstroid(const TFastDIB& work, int thickness) {
    const int W = work.Width(), H = work.Height(), cx = W / 2, cy = H / 2;
    const long double pi = std::numbers::pi_v<long double>;
    TFastDIB canvas = work;
    // Curves grow with k and later ones paint over earlier ones, so the order shows in the result.
    // Row colours are used twice except the last row's: for H = 5, k runs 0 to 8 and takes rows
    // 0-4, then 0-3.
    for (int k = 0; k <= 2 * H - 2; ++k) {
        // Read from work, not canvas: a curve that crosses column 0 must not change the colour of
        // a later one.
        const TPixel24 colour = work.PixelRow(k % H)[0];
        int px = cx + static_cast<int>(RoundHalfEven(k * Power(std::cos(0.0L), thickness)));
        int py = cy + static_cast<int>(RoundHalfEven(k * Power(std::sin(0.0L), thickness)));
        for (int a = 0; a <= 360; ++a) {
            const long double rad = a * pi / 180;
            const int nx = cx + static_cast<int>(RoundHalfEven(k * Power(std::cos(rad), thickness)));
            const int ny = cy + static_cast<int>(RoundHalfEven(k * Power(std::sin(rad), thickness)));
            DrawLineExclusive(canvas, px, py, nx, ny, colour);
            px = nx;
            py = ny;
        }
    }
    return canvas;
}

// Cycloid Mosaic block after block, each filled without its right column
// and bottom row.
void SerialCycloid(TFastDIB& work, int a) {
    const int W = work.Width(), H = work.Height(), cx = W / 2, cy = H / 2;
    std::uint32_t colour = 15761408;
    // The count of rings comes from the width alone: W = 90 gives 45 / 6 = 7 rings, W = 13 gives
    // one, and W below 12 gives none, leaving the picture as it was.
    for (int k = 1; k <= cx / 6; ++k) {
        const long double kk = k;
        for (int t = 0; t <= 360; ++t) {
            // t goes into cos and sin as radians, so successive blocks lie about a radian apart
            // rather than side by side.
            const long double tt = t;
            const long double t7 = (7 * kk * tt) / kk;
            const std::int64_t X = RoundHalfEven(7 * kk * std::cos(tt) - kk * std::cos(t7) + cx);
            const std::int64_t Y = RoundHalfEven(7 * kk * std::sin(tt) - kk * std::sin(t7) + cy);
            // Covers Y - a to Y + a - 2, clipped to the picture: a = 3 at Y = 10 fills rows 7 to
            // 11, and a = 1 fills row 9 only.
            for (std::int64_t y = std::max<std::int64_t>(Y - a, 0); y < std::min<std::int64_t>(Y + a - 1, H); ++y)
                for (std::int64_t x = std::max<std::int64_t>(X - a, 0); x < std::min<std::int64_t>(X + a - 1, W); ++x)
                    work.PutPixel(static_cast<int>(y), static_cast<int>(x), PixelOf(colour));
            // Steps on for blocks clipped away entirely too, and carries over from ring to ring,
            // so a block's colour depends only on its place in the sequence.
            colour = (colour + 16) & 0xFFFFFFu;
        }
    }
}

// Split Blur pixel after pixel from the top, in place.
void SerialSplitBlur(TFastDIB& img, int s) {
    const int W = img.Width(), H = img.Height();
    // % keeps the sign of s, hence the second wrap: s = -5 with H = 41 becomes 36.
    const int sx = ((s % W) + W) % W, sy = ((s % H) + H) % H;
    if (sx == 0 && sy == 0) return;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            // Rows above y are already blurred and rows below are not, except where the index
            // wraps: with s = 1, row 0 reads the untouched last row, and the last row reads the
            // finished row 0. Another order gives other bytes.
            const TPixel24 p[4] = {img.PixelAt((y - sy + H) % H, (x - sx + W) % W),
                                   img.PixelAt((y - sy + H) % H, (x + sx) % W),
                                   img.PixelAt((y + sy) % H, (x - sx + W) % W),
                                   img.PixelAt((y + sy) % H, (x + sx) % W)};
            img.PutPixel(y, x, TPixel24{static_cast<std::uint8_t>((p[0].b + p[1].b + p[2].b + p[3].b) >> 2),
                                        static_cast<std::uint8_t>((p[0].g + p[1].g + p[2].g + p[3].g) >> 2),
                                        static_cast<std::uint8_t>((p[0].r + p[1].r + p[2].r + p[3].r) >> 2)});
        }
}

}  // namespace

TEST(ParallelForms, SplitBlurIsThePassFromTheTop) {
    // Rows in blocks of s (s up to half the height), wider than a span of
    // 1024, and the one-by-one cases: s past half the height, s a whole
    // number of heights.
    for (const auto& [w, h, s] : {std::array{1100, 40, 1}, std::array{1100, 40, 3}, std::array{1100, 40, 7},
                                  std::array{1100, 40, 20}, std::array{1100, 40, 21}, std::array{1100, 40, 40},
                                  std::array{30, 41, 13}, std::array{30, 41, -5}, std::array{2, 2, 1}}) {
        // The three pictures must start out equal, so this relies on BusyPicture giving the same
        // content for the same size.
        TFastDIB want = BusyPicture(w, h), all = BusyPicture(w, h), one = BusyPicture(w, h);
        SerialSplitBlur(want, s);
        SplitBlur(all, s);
        OnOneThread([&] { SplitBlur(one, s); });
        EXPECT_TRUE(SameImage(all, want)) << w << "x" << h << " " << s;
        EXPECT_TRUE(SameImage(one, want)) << w << "x" << h << " " << s;
    }
}

TEST(ParallelForms, CycloidMosaicIsTheSerialDrawing) {
    // Blocks reach up to 8k from the centre, 56 for width 90 against a half width of 45, so
    // clipping is tested too. Width 5 has no rings and must stay unchanged.
    for (const auto& [w, h, a] : {std::array{90, 140, 3}, std::array{90, 140, 1}, std::array{130, 70, 9},
                                  std::array{13, 5, 2}, std::array{5, 5, 3}}) {
        TFastDIB want = BusyPicture(w, h), all = BusyPicture(w, h), one = BusyPicture(w, h);
        SerialCycloid(want, a);
        CycloidMosaic(all, a);
        OnOneThread([&] { CycloidMosaic(one, a); });
        EXPECT_TRUE(SameImage(all, want)) << w << "x" << h << " " << a;
        EXPECT_TRUE(SameImage(one, want)) << w << "x" << h << " " << a;
    }
}

TEST(ParallelForms, AstroidIsTheSerialDrawing) {
    // Tall enough for several bands of rows, and a run of curves.
    for (const auto& [w, h, t] : {std::array{70, 130, 1}, std::array{70, 130, 5}, std::array{33, 200, 3},
                                  std::array{9, 5, 7}}) {
        // Kept const as the common source: the reference draws on its own copy, while Astroid
        // changes the picture it is given.
        const TFastDIB pic = BusyPicture(w, h);
        const TFastDIB want = SerialAstroid(pic, t);
        TFastDIB all = pic, one = pic;
        ASSERT_TRUE(Astroid(all, t));
        ASSERT_TRUE(OnOneThread([&] { return Astroid(one, t); }));
        EXPECT_TRUE(SameImage(all, want)) << w << "x" << h << " " << t;
        EXPECT_TRUE(SameImage(one, want)) << w << "x" << h << " " << t;
    }
}

TEST(ParallelForms, SkipIsThatManyDraws) {
    for (const std::uint64_t n : {0ull, 1ull, 2ull, 3ull, 1000ull, 65537ull}) {
        TRandom one, skipped;
        one.SetSeed(777);
        skipped.SetSeed(777);
        // Counts on Below(10) using up exactly one draw per call.
        for (std::uint64_t i = 0; i < n; ++i) one.Below(10);
        skipped.Skip(n);
        // Compares the states rather than drawn numbers, since two different states could still
        // give the same digit. For n = 0 the seed must stay untouched.
        EXPECT_EQ(skipped.Seed(), one.Seed()) << n;
    }
}
