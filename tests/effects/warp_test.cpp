#include <cmath>
#include <cstring>
#include <functional>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "core/pixel_math.h"
#include "commands/session_commands.h"
#include "effects/warp.h"
#include "effects/warp_commands.h"
#include "support/logged_document.h"
#include "support/test_support.h"
#include "support/one_thread.h"
#include "support/refused_value.h"

// --- Sine waves ---------------------------------------------------------------

TEST(SineWaveUD, HeightZeroChangesNothing) {
    for (bool wrap : {true, false}) {
        TFastDIB pic = Gradient(17, 13);
        const TFastDIB before = pic;
        EXPECT_TRUE(SineWaveUD(pic, 0, 3.0f, true, wrap));
        EXPECT_TRUE(SameImage(pic, before)) << "wrap " << wrap;
    }
}

// Two peaks over 256 columns make one full sine period: column 64 has sine 1, columns 0 and 128
// have 0, and 192 has -1. A positive shift moves pixels down, so row y takes source row y - 50,
// and row 0 wraps to row 50.
TEST(SineWaveUD, TwoPeaksShiftColumn64ByTheFullHeightWithWrap) {
    const TFastDIB src = Gradient(256, 100);
    TFastDIB pic = src;
    ASSERT_TRUE(SineWaveUD(pic, 50, 2.0f, true, true));
    for (int y = 0; y < 100; ++y) {
        EXPECT_EQ(At(pic, 64, y), At(src, 64, WrapIndex(y - 50, 100))) << y;
        EXPECT_EQ(At(pic, 128, y), At(src, 128, y)) << y;
        EXPECT_EQ(At(pic, 0, y), At(src, 0, y)) << y;
    }
    // The top rows of column 64 come from its bottom rows.
    EXPECT_EQ(At(pic, 64, 0), At(src, 64, 50));
    EXPECT_EQ(At(pic, 64, 49), At(src, 64, 99));
    // Column 192 moves up by the height.
    EXPECT_EQ(At(pic, 192, 0), At(src, 192, 50));
}

TEST(SineWaveUD, WithoutWrapTheGapTakesTheColumnsTopPixel) {
    const TFastDIB src = Gradient(256, 100);
    TFastDIB pic = src;
    ASSERT_TRUE(SineWaveUD(pic, 50, 2.0f, true, false));
    // Rows whose source would lie above the picture repeat row 0; from row 50 on, the source y -
    // 50 is inside again.
    for (int y = 0; y < 50; ++y) EXPECT_EQ(At(pic, 64, y), At(src, 64, 0)) << y;
    for (int y = 50; y < 100; ++y) EXPECT_EQ(At(pic, 64, y), At(src, 64, y - 50)) << y;
    // Moved up: the bottom gap takes the bottom pixel.
    for (int y = 50; y < 100; ++y) EXPECT_EQ(At(pic, 192, y), At(src, 192, 99)) << y;
}

TEST(SineWaveUD, WavelengthModeUsesTheValueAsDivisor) {
    const TFastDIB src = Gradient(40, 30);
    TFastDIB pic = src;
    ASSERT_TRUE(SineWaveUD(pic, 10, 5.0f, false, true));
    for (int x = 0; x < 40; ++x) {
        // The angle is x / 5 radians, independent of the width. At x = 8, 10 * sin(1.6) rounds to
        // 10, so row 15 takes row 5.
        const int d = static_cast<int>(RoundHalfEven(10 * std::sin(x / 5.0L)));
        EXPECT_EQ(At(pic, x, 15), At(src, x, WrapIndex(15 - d, 30))) << x;
    }
}

TEST(SineWaveLR, RowsMoveRightWithWrapAndFillWithoutIt) {
    const TFastDIB src = Gradient(60, 256);
    TFastDIB wrapped = src, filled = src;
    ASSERT_TRUE(SineWaveLR(wrapped, 20, 2.0f, true, true));
    ASSERT_TRUE(SineWaveLR(filled, 20, 2.0f, true, false));
    for (int x = 0; x < 60; ++x) {
        EXPECT_EQ(At(wrapped, x, 64), At(src, WrapIndex(x - 20, 60), 64)) << x;
        EXPECT_EQ(At(wrapped, x, 128), At(src, x, 128)) << x;
        // Row 64 moves right by 20, leaving columns 0 to 19 to repeat column 0; row 192 moves
        // left, so columns 40 to 59 repeat column 59.
        EXPECT_EQ(At(filled, x, 64), At(src, x < 20 ? 0 : x - 20, 64)) << x;
        EXPECT_EQ(At(filled, x, 192), At(src, x >= 40 ? 59 : x + 20, 192)) << x;
    }
}

TEST(SineWaveBoth, CombinesBothShiftsFromTheUnchangedPicture) {
    const TFastDIB src = Gradient(31, 23);
    TFastDIB pic = src;
    ASSERT_TRUE(SineWaveBoth(pic, 5, 4, 3.0f, 2.0f));
    for (int y = 0; y < 23; ++y)
        for (int x = 0; x < 31; ++x) {
            // The row shift depends on x and the column shift on y, and both are added here,
            // unlike the subtraction in the one-way waves. At (5, 0), dr = round(5 * sin(1.52)) =
            // 5 and dc = 0, so the pixel comes from (5, 5).
            const int dr = static_cast<int>(RoundHalfEven(5 * std::sin(x / (31 / std::numbers::pi_v<long double> / 3))));
            const int dc = static_cast<int>(RoundHalfEven(4 * std::sin(y / (23 / std::numbers::pi_v<long double> / 2))));
            ASSERT_EQ(At(pic, x, y), At(src, WrapIndex(x + dc, 31), WrapIndex(y + dr, 23))) << x << "," << y;
        }
}

TEST(SineWave, HeightIsLimitedToThePictureSize) {
    // A height past the picture is the picture's size: sin(pi/2) = 1 then
    // rotates column 16 by exactly its height.
    const TFastDIB src = Gradient(64, 9);
    TFastDIB pic = src;
    ASSERT_TRUE(SineWaveUD(pic, 1000, 2.0f, true, true));
    // Unlimited, the shift would be 1000 mod 9 = 1 row and the column would differ.
    for (int y = 0; y < 9; ++y) EXPECT_EQ(At(pic, 16, y), At(src, 16, y));
}

// --- Waves ------------------------------------------------------------------------

TEST(Waves, AmplitudeZeroChangesNothingWithoutReflection) {
    for (auto [w, h] : {std::pair{17, 13}, std::pair{16, 40}, std::pair{50, 12}}) {
        TFastDIB pic = Gradient(w, h);
        const TFastDIB before = pic;
        ASSERT_TRUE(Waves(pic, 0, 10, 8.0, false));
        EXPECT_TRUE(SameImage(pic, before)) << w << "x" << h;
    }
}

// A reflective source position is the centre plus a multiple of the distance from it; with
// amplitude 0 the multiple is 0 and the whole picture takes one pixel. The 6 x 10 case tells
// half-to-even from rounding up: 2.5 gives 2 and 4.5 gives 4.
TEST(Waves, ReflectiveAmplitudeZeroCollapsesToTheCentrePixel) {
    struct Case { int w, h, cx, cy; };
    // The centre (W - 1) / 2 rounds halves to even: 7.5 -> 8, 5.5 -> 6.
    for (const Case c : {Case{17, 13, 8, 6}, Case{16, 12, 8, 6}, Case{6, 10, 2, 4}}) {
        const TFastDIB src = Gradient(c.w, c.h);
        TFastDIB pic = src;
        ASSERT_TRUE(Waves(pic, 0, 10, 8.0, true));
        EXPECT_TRUE(SameImage(pic, Flat(c.w, c.h, At(src, c.cx, c.cy)))) << c.w << "x" << c.h;
    }
}

TEST(Waves, RipplesMovePixelsAndWrap) {
    const TFastDIB src = Gradient(64, 64);
    TFastDIB pic = src;
    ASSERT_TRUE(Waves(pic, 24, 10, 8.0, false));
    EXPECT_FALSE(SameImage(pic, src));
    // Pixel (0, 0): d = sqrt(2) * 31.5, a = sin(theta) * 24; source
    // (cx + (dx + a), cy + (dy + a)) wrapped.
    const double dx = -31.5, d = std::sqrt(dx * dx * 2);
    // The 20 is twice the wave length. The phase goes through float, since a phase kept in double
    // could round to another pixel.
    const double theta = d / 20 * (2 * std::numbers::pi) + static_cast<float>(8 * std::numbers::pi / 180);
    const double a = std::sin(theta) * 24;
    const int s = WrapIndex(static_cast<int>(RoundHalfEven(31.5 + (dx + a))), 64);
    EXPECT_EQ(At(pic, 0, 0), At(src, s, s));
}

// --- Whirl/Pinch --------------------------------------------------------------

TEST(WhirlPinch, IdentityCases) {
    struct Case { const char* what; int angle; float pinch, radius; };
    const Case cases[] = {{"angle 0, pinch 0", 0, 0.0f, 1.0f},
                          {"radius 0", 270, 0.5f, 0.0f},
                          {"negative radius", 90, -0.5f, -2.0f}};
    for (const Case& c : cases) {
        TFastDIB pic = Gradient(17, 13);
        const TFastDIB before = pic;
        WhirlPinch(pic, c.angle, c.pinch, c.radius);
        EXPECT_TRUE(SameImage(pic, before)) << c.what;
    }
}

TEST(WhirlPinch, WhirlsAroundAFixedCentre) {
    const TFastDIB src = Gradient(64, 64);
    TFastDIB pic = src;
    WhirlPinch(pic, 270, 0.5f, 1.0f);
    EXPECT_FALSE(SameImage(pic, src));
    EXPECT_EQ(At(pic, 32, 32), At(src, 32, 32));  // centre nearest(31.5) = 32
    // At the corner dx = dy = -32 gives a squared distance of 2048, against a squared radius of
    // (62 / 2)^2 = 961.
    EXPECT_EQ(At(pic, 0, 0), At(src, 0, 0));      // outside the radius
}

TEST(WhirlPinch, PinchIsLimitedToOne) {
    TFastDIB a = Gradient(40, 30), b = Gradient(40, 30);
    WhirlPinch(a, 45, 3.0f, 1.0f);
    WhirlPinch(b, 45, 1.0f, 1.0f);
    EXPECT_TRUE(SameImage(a, b));
}

TEST(WhirlPinch, TinyPicturesStayDefined) {
    // A width of 1 or 2 makes (W - 2) / 2 negative or zero, the measure by which distances are
    // scaled, so these sizes reach the degenerate cases. Only a normal return with the width kept
    // is asked for.
    for (auto [w, h] : {std::pair{1, 1}, std::pair{2, 7}, std::pair{1, 9}, std::pair{2, 2}}) {
        TFastDIB pic = Gradient(w, h);
        WhirlPinch(pic, 270, -0.5f, 2.0f);
        EXPECT_EQ(pic.Width(), w);
    }
}

// --- Bilinear sampler, Twist, FishEye -------------------------------------------

TEST(SampleBilinear, WeightsWrapAndRoundHalvesToEven) {
    TFastDIB src(4, 1);
    const int reds[] = {10, 20, 30, 41};
    for (int x = 0; x < 4; ++x) src.PutPixel(0, x, MakePixel(reds[x], 0, 0));
    struct Case { float px; int red; };
    // Positions wrap at both ends: -0.5 mixes pixel 3 and pixel 0, (41 + 10) / 2 = 25.5, giving
    // 26, while -3.75 takes 3/4 of pixel 0 and 1/4 of pixel 1, 12.5, giving 12.
    const Case cases[] = {{0.0f, 10},  {2.0f, 30},  {0.5f, 15},   {1.25f, 22},  // 22.5 -> 22
                          {-0.5f, 26}, {3.5f, 26},  {-1.0f, 41},  {4.0f, 10},   // 25.5 -> 26
                          {-3.75f, 12}};                                        // 12.5 -> 12
    for (const Case& c : cases) EXPECT_EQ(SampleBilinear(src, c.px, 0.0f).r, c.red) << c.px;
}

TEST(SampleBilinear, FarPositionsWrapLikeNearOnes) {
    const TFastDIB src = Gradient(5, 3);
    // 20000000 is beyond 2^24, where floats have no fraction, and is a multiple of the width 5, so
    // it is column 0 again.
    EXPECT_EQ(SampleBilinear(src, 5.0f * 4000000, 1.0f), At(src, 0, 1));
    EXPECT_EQ(SampleBilinear(src, -5.0f * 4000000 + 2, 1.0f), At(src, 2, 1));
    // 1e30 does not fit a 64-bit integer, so the position must be reduced before it is converted.
    EXPECT_EQ(SampleBilinear(src, 1e30f, 0.0f), SampleBilinear(src, std::fmod(1e30f, 5.0f), 0.0f));
}

TEST(Twist, OnePixelKeepsItsValue) {
    TFastDIB pic = Flat(1, 1, MakePixel(12, 34, 56));
    const TFastDIB copy = pic;
    ASSERT_TRUE(Twist(pic, copy, 100));
    EXPECT_EQ(At(pic, 0, 0), MakePixel(12, 34, 56));
}

TEST(Twist, CentreStaysAndFlatStaysFlat) {
    const TFastDIB src = Gradient(17, 13);
    TFastDIB pic = src;
    ASSERT_TRUE(Twist(pic, src, 7));
    EXPECT_EQ(At(pic, 8, 6), At(src, 8, 6));
    EXPECT_FALSE(SameImage(pic, src));
    // Sampling blends four equal pixels with weights that sum to about 1, so rounding must bring
    // back the same colour.
    const TFastDIB flat = Flat(9, 7, MakePixel(200, 100, 3));
    TFastDIB out = flat;
    ASSERT_TRUE(Twist(out, flat, -40));
    EXPECT_TRUE(SameImage(out, flat));
}

TEST(Twist, NearTheCentreItIsAQuarterTurn) {
    // With a huge looseness, phi = theta + pi / 2: (x, y) takes the pixel a
    // quarter turn before it.  On 5 x 5, (3, 2) takes (2, 3).
    const TFastDIB src = Gradient(5, 5);
    TFastDIB pic = src;
    // At r = 1 the part taken off the angle is 1 / 2000000000 radian. The float cosine of pi / 2
    // is not exactly 0, so a neighbour gets a tiny weight that rounding removes.
    ASSERT_TRUE(Twist(pic, src, 2000000000));
    EXPECT_EQ(At(pic, 3, 2), At(src, 2, 3));
    EXPECT_EQ(At(pic, 2, 3), At(src, 1, 2));
}

TEST(Twist, RefusesLoosenessZero) {
    TFastDIB pic = Gradient(5, 5);
    const TFastDIB before = pic;
    // Looseness divides the distance from the centre, so 0 must be refused before a pixel is
    // written.
    EXPECT_FALSE(Twist(pic, before, 0));
    EXPECT_TRUE(SameImage(pic, before));
}

// FishEye's centre is W / 2, a whole pixel only for even sizes; Twist uses (W - 1) / 2 instead.
TEST(FishEye, CentrePixelOfAnEvenPictureStays) {
    for (auto [w, h] : {std::pair{16, 12}, std::pair{256, 256}}) {
        const TFastDIB src = Gradient(w, h);
        TFastDIB pic = src;
        ASSERT_TRUE(FishEye(pic, src, 0.75f));
        EXPECT_EQ(At(pic, w / 2, h / 2), At(src, w / 2, h / 2));
        EXPECT_FALSE(SameImage(pic, src));
    }
}

namespace {
// The row-major pass as one loop, focal length adjusted in place.
TFastDIB SerialFishEye(const TFastDIB& src, float m) {
    TFastDIB out = src;
    const float cx = static_cast<float>(src.Width()) / 2, cy = static_cast<float>(src.Height()) / 2;
    float F = m * static_cast<float>(src.Width());
    for (int y = 0; y < src.Height(); ++y)
        for (int x = 0; x < src.Width(); ++x) {
            const float dx = static_cast<float>(x) - cx, dy = static_cast<float>(y) - cy;
            const float r = std::sqrt(dx * dx + dy * dy);
            float px = cx, py = cy;
            if (r != 0) {
                // At r = F the next line would divide by zero. The raised F stays in force for the
                // later pixels, so the result depends on visiting them in row order.
                if (r == F) F += 0.01f;
                // F / 2 is the radius that stays in place: with F = 4, r = 1 reads from 0.67, r =
                // 2 from 2 and r = 3 from 6.
                const float R = (1 / (1 - r / F) - 1) * (F / 2);
                px = cx + dx * R / r;
                py = cy + dy * R / r;
            }
            out.PutPixel(y, x, SampleBilinear(src, px, py));
        }
    return out;
}
}  // namespace

// A later row depends on whether an earlier pixel already raised F, which a split into rows has to
// reproduce. On 16 x 12, 0.25 gives F = 4 and 0.3125 gives 5. The farthest pixel is 10 from the
// centre, so 0.75 with F = 12 is never hit, nor is the negative F.
TEST(FishEye, FocalLengthHitsAdjustAsInOneRowMajorPass) {
    // F = 4 is hit by (8, 2) first; F = 5 by (8, 1) and then no more.
    for (float m : {0.25f, 0.3125f, 0.75f, -0.5f}) {
        const TFastDIB src = Gradient(16, 12);
        TFastDIB pic = src;
        ASSERT_TRUE(FishEye(pic, src, m));
        EXPECT_TRUE(SameImage(pic, SerialFishEye(src, m))) << m;
    }
}

TEST(FishEye, RefusesMagnificationZero) {
    TFastDIB pic = Gradient(6, 6);
    const TFastDIB before = pic;
    EXPECT_FALSE(FishEye(pic, before, 0.0f));
    EXPECT_FALSE(FishEye(pic, before, std::nanf("")));
    EXPECT_TRUE(SameImage(pic, before));
}

// --- Circular, Astroid, RippleTooth -----------------------------------------------

TEST(Circular, LastSpiralWritesTheCentre) {
    const TFastDIB src = Gradient(256, 256);
    TFastDIB pic = src;
    Circular(pic, src);
    EXPECT_FALSE(SameImage(pic, src));
    // Every spiral starts at the centre with small radii; the last one is
    // spiral 720, whose source row is 720 mod 256 = 208, its first columns.
    const TPixel24 c = At(pic, 128, 128);
    // Green carries the source row as 20 + row, so row 208 shows as 228; red below 30 means one of
    // the first 20 columns.
    EXPECT_EQ(c.g, (20 + 208) & 255);
    EXPECT_LT(c.r, 10 + 20);
}

TEST(Astroid, ThicknessOneDrawsCirclesInTheColoursOfColumnZero) {
    const TFastDIB src = Gradient(256, 256);
    TFastDIB pic = src;
    ASSERT_TRUE(Astroid(pic, 1));
    for (int k = 1; k <= 127; ++k) {
        const TPixel24 colour = At(src, 0, k);
        EXPECT_EQ(At(pic, 128 + k, 128), colour) << k;
        EXPECT_EQ(At(pic, 128 - k, 128), colour) << k;
        EXPECT_EQ(At(pic, 128, 128 + k), colour) << k;
        EXPECT_EQ(At(pic, 128, 128 - k), colour) << k;
    }
    // Near 45 degrees neighbouring circles share pixels; the last one wins.
    const int k = At(pic, 199, 199).g - 20;
    // The distance is 71 * sqrt(2) = 100.4, so the pixel lies between circles 100 and 101.
    EXPECT_GE(k, 100);
    EXPECT_LE(k, 101);
    // Corners are about 181 away: beyond the last circle that reaches in,
    // only the curves of radius up to 181 change anything.
    EXPECT_EQ(At(pic, 0, 0), At(src, 0, 181));
}

TEST(Astroid, ThicknessThreeIsAnAstroid) {
    const TFastDIB src = Gradient(256, 256);
    TFastDIB pic = src;
    ASSERT_TRUE(Astroid(pic, 3));
    // The arms along the axes are thin cusps that the larger curves run
    // along, so an axis pixel takes the colour of a curve of at least its
    // own radius.
    for (int k = 1; k <= 127; ++k) EXPECT_GE(At(pic, 128 + k, 128).g - 20, k) << k;
    // At 45 degrees the curve of radius k lies at k * cos(45)^3 = 0.354 k,
    // so (163, 163) belongs to a curve of radius about 99.
    const int k = At(pic, 163, 163).g - 20;
    // Half a pixel either way of 35 gives k from about 97.6 to 100.4; the bounds leave a little
    // room beyond that.
    EXPECT_GE(k, 97);
    EXPECT_LE(k, 101);
}

TEST(Astroid, RefusesThicknessBelowOne) {
    for (int t : {0, -1, -7}) {
        TFastDIB pic = Gradient(9, 9);
        const TFastDIB before = pic;
        EXPECT_FALSE(Astroid(pic, t)) << t;
        EXPECT_TRUE(SameImage(pic, before)) << t;
    }
}

TEST(DrawLineExclusive, LeavesOutTheEndPointAndClips) {
    TFastDIB pic = Flat(6, 4, MakePixel(0, 0, 0));
    const TPixel24 white = MakePixel(255, 255, 255);
    DrawLineExclusive(pic, 0, 1, 5, 1, white);
    for (int x = 0; x < 5; ++x) EXPECT_EQ(At(pic, x, 1), white) << x;
    EXPECT_EQ(At(pic, 5, 1), MakePixel(0, 0, 0));
    DrawLineExclusive(pic, 2, 2, 2, 2, white);  // zero length: nothing
    EXPECT_EQ(At(pic, 2, 2), MakePixel(0, 0, 0));
    DrawLineExclusive(pic, -10, 3, 100, 3, white);  // clipped, no fault
    EXPECT_EQ(At(pic, 5, 3), white);
    DrawLineExclusive(pic, 0, 0, 3, 3, white);
    EXPECT_EQ(At(pic, 2, 2), white);
    EXPECT_EQ(At(pic, 3, 3), white);  // drawn by the long line on row 3
}

TEST(RippleTooth, AmountFourMovesColumnsBySawTooth) {
    const TFastDIB src = Gradient(256, 256);
    TFastDIB pic = src;
    RippleTooth(pic, 4);
    struct Case { int column, down; };
    for (const Case c : {Case{0, 0}, Case{1, 1}, Case{2, 2}, Case{3, 3}, Case{4, 0}, Case{7, 3}, Case{255, 3}})
        for (int y = 0; y < 256; ++y)
            ASSERT_EQ(At(pic, c.column, y), At(src, c.column, WrapIndex(y - c.down, 256)))
                << "column " << c.column << " row " << y;
}

TEST(RippleTooth, SmallAmountsChangeNothingAndTheCounterIsEightBits) {
    // A tooth of one column has only the shift 0; amounts below 1 must be accepted and do nothing.
    for (int amount : {1, 0, -5}) {
        TFastDIB pic = Gradient(17, 13);
        const TFastDIB before = pic;
        RippleTooth(pic, amount);
        EXPECT_TRUE(SameImage(pic, before)) << amount;
    }
    // b = min(600 div 2, 400) = 300: the 8-bit counter repeats after 256.
    const TFastDIB src = Gradient(300, 600);
    TFastDIB pic = src;
    RippleTooth(pic, 400);
    // Column 255 moves down by 255, so row 300 takes row 45; column 256 starts again at 0, though
    // the limit of 300 has not been reached.
    EXPECT_EQ(At(pic, 255, 300), At(src, 255, 45));
    EXPECT_EQ(At(pic, 256, 300), At(src, 256, 300));
    EXPECT_EQ(At(pic, 257, 300), At(src, 257, 299));
    // The amount is limited to half the height.
    TFastDIB small = Gradient(10, 6), smallSrc = Gradient(10, 6);
    RippleTooth(small, 100);  // b = 3
    EXPECT_EQ(At(small, 3, 0), At(smallSrc, 3, 0));
    EXPECT_EQ(At(small, 5, 0), At(smallSrc, 5, 4));
}

// --- Threads ----------------------------------------------------------------------

TEST(WarpThreads, ParallelRowsMatchOneThread) {
    const TFastDIB src = Gradient(257, 131);
    using Run = std::function<void(TFastDIB&)>;
    // Twist and FishEye read from src while they write p, which is why only their lambdas capture
    // it; the others take their source from p itself.
    const std::pair<const char*, Run> runs[] = {
        {"twist", [&](TFastDIB& p) { Twist(p, src, 50); }},
        {"fisheye", [&](TFastDIB& p) { FishEye(p, src, 0.75f); }},
        {"waves", [](TFastDIB& p) { Waves(p, 24, 10, 8.0, false); }},
        {"waves reflective", [](TFastDIB& p) { Waves(p, 24, 10, 8.0, true); }},
        {"whirl", [](TFastDIB& p) { WhirlPinch(p, 270, 0.5f, 1.0f); }},
        {"sine ud", [](TFastDIB& p) { SineWaveUD(p, 30, 3.0f, true, false); }},
        {"sine lr", [](TFastDIB& p) { SineWaveLR(p, 30, 2.0f, true, true); }},
        {"sine both", [](TFastDIB& p) { SineWaveBoth(p, 30, 20, 3.0f, 2.0f); }},
        {"ripple", [](TFastDIB& p) { RippleTooth(p, 16); }},
    };
    for (const auto& [what, run] : runs) {
        ExpectSameOnOneThread([&] {
            TFastDIB p = src;
            run(p);
            return p;
        }, what);
    }
}

// --- The commands ----------------------------------------------------------------------

TEST(WarpRoutines, RefusedValuesChangeNothingAndTakeNoSnapshot) {
const RefusedValue cases[] = {
        {"twist 0", [](Session& d) { d.Params.EffectVals[18] = 0; }, EffectRowRoutine(kEffectTwist), "Looseness 0"},
        {"astroid 0", [](Session& d) { d.Params.EffectVals[21] = 0; }, EffectRowRoutine(kEffectAstroid), "Thickness 0"},
        {"astroid -3", [](Session& d) { d.Params.EffectVals[21] = -3; }, EffectRowRoutine(kEffectAstroid), "Thickness -3"},
        {"ud negative height",
         [](Session& d) { d.Params.EffectVals[15] = -5; d.WrapAround = false; }, EffectRowRoutine(kEffectSineWaveUD),
         "Height -5"},
        {"lr negative height",
         [](Session& d) { d.Params.EffectVals[16] = -1; d.WrapAround = false; }, EffectRowRoutine(kEffectSineWaveLR),
         "Height -1"},
        {"ud peaks 0", [](Session& d) { d.Params.Set("UDPeakVal", 0); }, EffectRowRoutine(kEffectSineWaveUD), "Peaks 0"},
        {"ud wavelength 0", [](Session& d) { d.Params.Set("UDWavVal", 0); d.UsePeaks = false; },
         EffectRowRoutine(kEffectSineWaveUD), "Wavelength 0"},
        {"lr peaks 0", [](Session& d) { d.Params.Set("LRPeakVal", 0); }, EffectRowRoutine(kEffectSineWaveLR), "Peaks 0"},
        {"lr wavelength 0", [](Session& d) { d.Params.Set("LRWavVal", 0); d.UsePeaks = false; },
         EffectRowRoutine(kEffectSineWaveLR), "Wavelength 0"},
        {"both peaks u/d 0", [](Session& d) { d.Params.Set("UDPeakVal", 0); }, EffectRowRoutine(kEffectSineWaveBoth),
         "Peaks U/D 0"},
        {"both peaks l/r 0", [](Session& d) { d.Params.Set("LRPeakVal", 0); }, EffectRowRoutine(kEffectSineWaveBoth),
         "Peaks L/R 0"},
        {"fisheye 0", [](Session& d) { d.Params.Set("FishVal", 0); }, EffectRowRoutine(kEffectFishEye), "Magnification 0.00"},
        {"waves 0", [](Session& d) { d.Params.Set("WvLenVal", 0); }, EffectRowRoutine(kEffectWaves), "Wave Length 0"},
    };
    for (const RefusedValue& c : cases) {
        LoggedDocument f(Gradient(17, 13));
        ExpectRefusedValueChangesNothing(f, c, true);
    }
}

TEST(WarpRoutines, EachRunsOneApplyCycle) {
    const std::pair<const char*, std::function<bool(Session&)>> routines[] = {
        {"ud", EffectRowRoutine(kEffectSineWaveUD)},   {"lr", EffectRowRoutine(kEffectSineWaveLR)},     {"both", EffectRowRoutine(kEffectSineWaveBoth)},
        {"waves", EffectRowRoutine(kEffectWaves)},     {"whirl", EffectRowRoutine(kEffectWhirlPinch)},  {"twist", EffectRowRoutine(kEffectTwist)},
        {"fisheye", EffectRowRoutine(kEffectFishEye)}, {"circular", CircularRoutine}, {"astroid", EffectRowRoutine(kEffectAstroid)},
        {"ripple", EffectRowRoutine(kEffectRippleTooth)}};
    for (const auto& [what, routine] : routines) {
        LoggedDocument f(Gradient(256, 256));
        const TFastDIB before = f.doc.WorkImage;
        EXPECT_TRUE(routine(f.doc)) << what;
        EXPECT_FALSE(SameImage(f.doc.WorkImage, before)) << what;
        EXPECT_EQ(f.doc.Undo.UndoCount(), 1) << what;
        EXPECT_EQ(f.host.busyCalls, (std::vector<bool>{true, false})) << what;
        EXPECT_TRUE(SameImage(f.doc.Display, f.doc.WorkImage)) << what;
        EXPECT_TRUE(f.host.okCancels.empty()) << what;  // 256 x 256 asks nothing
        EXPECT_TRUE(f.host.errors.empty()) << what;
    }
}

TEST(WarpRoutines, SineWavesReadTheCheckBoxes) {
    LoggedDocument f(Gradient(40, 30));
    f.doc.UsePeaks = false;
    f.doc.WrapAround = false;
    f.doc.Params.EffectVals[15] = 7;
    f.doc.Params.Set("UDWavVal", 4.5f);
    TFastDIB expected = f.doc.WorkImage;
    SineWaveUD(expected, 7, 4.5f, false, false);
    ASSERT_TRUE(CallEffectRoutine(f.doc, kEffectSineWaveUD));
    EXPECT_TRUE(SameImage(f.doc.WorkImage, expected));
}

TEST(WarpRoutines, TwistAndFishEyeSampleTheCopyInPreviewImage) {
    LoggedDocument f(Gradient(33, 21));
    const TFastDIB src = f.doc.WorkImage;
    TFastDIB expected = src;
    Twist(expected, src, 100);
    ASSERT_TRUE(CallEffectRoutine(f.doc, kEffectTwist));
    EXPECT_TRUE(SameImage(f.doc.WorkImage, expected));
    EXPECT_TRUE(SameImage(f.doc.PreviewImage, src));
}

TEST(CircularRoutine, CancelOnAnotherSizeChangesNothing) {
    LoggedDocument f(Gradient(300, 200));
    const DocumentState before(f);
    // No answer is queued, and the question then counts as cancelled. The routine must stop before
    // an undo step is taken.
    EXPECT_FALSE(CircularRoutine(f.doc));
    ASSERT_EQ(f.host.okCancels.size(), 1u);
    EXPECT_EQ(f.host.okCancels[0], "Circular only works correctly with a 256 x 256 image. OK?");
    ExpectUnchanged(f, before, "cancel");
    EXPECT_EQ(f.doc.Undo.UndoCount(), 0);
}

TEST(CircularRoutine, OkOnAnotherSizeRuns) {
    LoggedDocument f(Gradient(300, 200));
    f.host.okCancelAnswers.push_back(true);
    const TFastDIB before = f.doc.WorkImage;
    EXPECT_TRUE(CircularRoutine(f.doc));
    EXPECT_FALSE(SameImage(f.doc.WorkImage, before));
    EXPECT_EQ(f.doc.Undo.UndoCount(), 1);
}
