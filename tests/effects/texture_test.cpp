#include "effects/texture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "commands/session_commands.h"
#include "effects/colour.h"
#include "commands/dispatch.h"
#include "commands/effect_log.h"
#include "effects/geometry.h"
#include "commands/panel_model.h"
#include "effects/texture_commands.h"
#include "effects/texture_model.h"
#include "io/image_files.h"
#include "support/logged_document.h"
#include "support/one_thread.h"
#include "support/refused_value.h"
#include "support/test_support.h"

namespace {

TPixel24 Grey(int v) { return MakePixel(v, v, v); }

// A pinned clock makes the builder's reseed, and so the whole field, repeatable. The lambda holds
// `ms` by value because it outlives this call inside the returned generator.
TRandom FixedClock(std::uint32_t ms) {
    TRandom r;
    r.SetClock([ms] { return ms; });
    return r;
}

// The generator after a reseed from `ms` and `draws` further draws.
std::uint32_t SeedAfter(std::uint32_t ms, int draws) {
    TRandom r;
    r.SetSeed(ms);
    // The limit 2 stands in for the other limits the builder uses. Comparing seeds this way relies
    // on each draw moving the seed on by one step whatever its limit, so just the number of draws
    // counts.
    for (int i = 0; i < draws; ++i) r.Below(2);
    return r.Seed();
}

std::vector<std::int32_t> Column(const PlasmaField& f, int x) {
    std::vector<std::int32_t> v;
    for (int y = 0; y < f.Height(); ++y) v.push_back(f.At(x, y));
    return v;
}
std::vector<std::int32_t> RowOf(const PlasmaField& f, int y) {
    std::vector<std::int32_t> v;
    for (int x = 0; x < f.Width(); ++x) v.push_back(f.At(x, y));
    return v;
}

// The plasma builder written out step by step, [x][y], for even sizes.
std::vector<std::vector<int>> ReferencePlasma(int g, int W, int H, std::uint32_t ms) {
    // 0 in the table means "not computed yet". The order of the draws is part of the result:
    // moving one draw, or skipping one, changes each value drawn after it.
    TRandom rnd;
    rnd.SetSeed(ms);
    std::vector<std::vector<int>> f(static_cast<std::size_t>(W), std::vector<int>(static_cast<std::size_t>(H), 0));
    auto at = [&](int x, int y) -> int& { return f[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)]; };
    int depth = 0;
    // Sets the point between two ends from exactly two draws, a magnitude and then a sign, even
    // when the magnitude is 0. The magnitude is halved once per level of depth. With depth 1, a
    // magnitude draw of 501 gives 250; a sign draw of 0 makes it -250; ends of 100 and 103
    // average, rounded up, to 102; the sum -148 is clamped to 1. The lower limit is 1 and not 0 so
    // that a computed point is never taken for an empty one.
    auto mid = [&](int xa, int ya, int xm, int ym, int xb, int yb) {
        int r = static_cast<int>(static_cast<std::uint32_t>(rnd.Below(g)) >> depth);
        if (rnd.Below(2) == 0) r = -r;
        const int v = std::clamp(r + ((at(xa, ya) + at(xb, yb) + 1) >> 1), 1, 255);
        at(xm, ym) = v;
        return v;
    };
    // Splits a cell in four until both sides are shorter than 2. The edge points are visited top,
    // right, bottom, left, and one already set by a neighbouring cell is reused without new draws,
    // which keeps shared edges joined. The centre is the rounded mean of the four and takes no
    // draw. In a cell one wide, xm equals x1, so the "edge point" is the corner itself; a corner
    // that was drawn as 0 counts as empty there and is computed again.
    std::function<void(int, int, int, int)> sub = [&](int x1, int y1, int x2, int y2) {
        if (x2 - x1 < 2 && y2 - y1 < 2) return;
        ++depth;
        const int xm = (x1 + x2) >> 1, ym = (y1 + y2) >> 1;
        int sum = 0;
        sum += at(xm, y1) ? at(xm, y1) : mid(x1, y1, xm, y1, x2, y1);
        sum += at(x2, ym) ? at(x2, ym) : mid(x2, y1, x2, ym, x2, y2);
        sum += at(xm, y2) ? at(xm, y2) : mid(x1, y2, xm, y2, x2, y2);
        sum += at(x1, ym) ? at(x1, ym) : mid(x1, y1, x1, ym, x1, y2);
        if (!at(xm, ym)) at(xm, ym) = (sum + 2) >> 2;
        sub(x1, y1, xm, ym);
        sub(xm, y1, x2, ym);
        sub(xm, ym, x2, y2);
        sub(x1, ym, xm, y2);
        --depth;
    };
    const int hw = W / 2, hh = H / 2;
    // The four corner draws lie in 0 .. 254 and are not clamped, so unlike the computed points
    // they can be 0.
    at(0, 0) = rnd.Below(255);
    at(hw, 0) = rnd.Below(255);
    at(0, hh) = rnd.Below(255);
    at(hw, hh) = rnd.Below(255);
    depth = 0;
    sub(0, 0, hw, hh);
    // The quarters are filled in the order upper left, upper right, lower right, lower left, and a
    // finished edge is copied to the opposite side before the quarter that needs it. For 8 x 8, hw
    // is 4: column 0 goes to column 7 before x 4 .. 7 is filled, so the right half blends towards
    // the left edge. Row 0 then goes to row 7, and the lower part of column 7 goes back to column
    // 0. Filling a quarter before its copy would leave a seam.
    for (int y = 0; y <= hh; ++y) at(2 * hw - 1, y) = at(0, y);
    depth = 0;
    sub(hw, 0, 2 * hw - 1, hh);
    for (int x = 0; x <= 2 * hw - 1; ++x) at(x, 2 * hh - 1) = at(x, 0);
    depth = 0;
    sub(hw, hh, 2 * hw - 1, 2 * hh - 1);
    for (int y = hh; y <= 2 * hh - 1; ++y) at(0, y) = at(2 * hw - 1, y);
    depth = 0;
    sub(0, hh, hw, 2 * hh - 1);
    return f;
}

}  // namespace

// --- The plasma field ----------------------------------------------------------------------

TEST(Plasma, TwoByTwoIsTheFirstCornerDrawEverywhere) {
    TRandom r = FixedClock(12345);
    r.SetSeed(999);  // replaced by the reseed
    PlasmaField f;
    ASSERT_TRUE(BuildPlasma(f, 700, 2, 2, r));
    TRandom mirror;
    mirror.SetSeed(12345);
    // With both halves 1, the corners land on all four pixels and no cell is large enough to
    // split. Copying column 0 to column 1 and then row 0 to row 1 overwrites the other three with
    // the first draw, yet all four draws are still made.
    const std::int32_t a = mirror.Below(255);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) EXPECT_EQ(f.At(x, y), a) << x << "," << y;
    EXPECT_EQ(r.Seed(), SeedAfter(12345, 4));  // the four corners, no displacement
}

// The corners sit at 0 and 1 in each direction, and index 2 repeats index 0. No cell has a side of
// 2, so nothing is blended and the field holds just the four draws.
TEST(Plasma, ThreeByThreeTakesTheLastColumnAndRowAsFarEdges) {
    TRandom r = FixedClock(777);
    PlasmaField f;
    ASSERT_TRUE(BuildPlasma(f, 700, 3, 3, r));
    TRandom m;
    m.SetSeed(777);
    const int a = m.Below(255), b = m.Below(255), c = m.Below(255), d = m.Below(255);
    const std::vector<std::vector<std::int32_t>> rows = {{a, b, a}, {c, d, c}, {a, b, a}};
    for (int y = 0; y < 3; ++y) EXPECT_EQ(RowOf(f, y), rows[static_cast<std::size_t>(y)]) << "row " << y;
}

TEST(Plasma, FourByFourWithoutRoughnessBlendsTheCorners) {
    // A graininess of 1, 0 or below gives no displacement, but the magnitude and the sign are
    // still drawn, so the seed moves on as it does in a rough field.
    for (int g : {1, 0, -700}) {
        TRandom r = FixedClock(4242);
        PlasmaField f;
        ASSERT_TRUE(BuildPlasma(f, g, 4, 4, r));
        TRandom m;
        m.SetSeed(4242);
        const int a = m.Below(255), b = m.Below(255), c = m.Below(255), d = m.Below(255);
        // The floor of 1 is the builder's clamp: two corners of 0 would average to 0, which must
        // not be stored as a computed value.
        auto half = [](int p, int q) { return std::max(1, (p + q + 1) >> 1); };
        const int t = half(a, b), rt = half(b, d), bo = half(c, d), l = half(a, c);
        const int centre = (t + rt + bo + l + 2) >> 2;
        const std::vector<std::vector<std::int32_t>> rows = {
            {a, t, b, a}, {l, centre, rt, l}, {c, bo, d, c}, {a, t, b, a}};
        for (int y = 0; y < 4; ++y) EXPECT_EQ(RowOf(f, y), rows[static_cast<std::size_t>(y)]) << g << " row " << y;
        // Four corners, then a magnitude and a sign for each of the four
        // new edge points.
        EXPECT_EQ(r.Seed(), SeedAfter(4242, 12)) << g;
    }
}

TEST(Plasma, FourByFourDisplacesEachEdgePointByHalfTheDraw) {
    TRandom r = FixedClock(31337);
    PlasmaField f;
    ASSERT_TRUE(BuildPlasma(f, 1000, 4, 4, r));
    TRandom m;
    m.SetSeed(31337);
    const int a = m.Below(255), b = m.Below(255), c = m.Below(255), d = m.Below(255);
    auto point = [&](int p, int q) {
        // The first split is at depth 1, so a draw of 0 .. 999 moves the point by at most 499
        // either way.
        int v = m.Below(1000) >> 1;
        if (m.Below(2) == 0) v = -v;
        return std::clamp(v + ((p + q + 1) >> 1), 1, 255);
    };
    // The declarators run from left to right, so the draws are taken in the builder's order: top,
    // right, bottom, left. Reordering them would hand each point another point's draws.
    const int t = point(a, b), rt = point(b, d), bo = point(c, d), l = point(a, c);
    const int centre = (t + rt + bo + l + 2) >> 2;
    EXPECT_EQ(RowOf(f, 0), (std::vector<std::int32_t>{a, t, b, a}));
    EXPECT_EQ(RowOf(f, 1), (std::vector<std::int32_t>{l, centre, rt, l}));
    EXPECT_EQ(RowOf(f, 2), (std::vector<std::int32_t>{c, bo, d, c}));
    EXPECT_EQ(RowOf(f, 3), (std::vector<std::int32_t>{a, t, b, a}));
}

TEST(Plasma, MatchesTheStepByStepBuilderOnEvenSizes) {
    const struct {
        int g, w, h;
        // The sizes are even because the reference builder stops at column 2 * hw - 1, which is
        // the last column just for an even width. The long, narrow sizes reach cells where one
        // side can no longer be split while the other still can.
        std::uint32_t ms;
    } cases[] = {{700, 8, 8, 1}, {700, 16, 6, 86399999}, {50, 6, 16, 5000}, {3, 32, 32, 42}, {700, 256, 256, 123456}};
    for (const auto& c : cases) {
        TRandom r = FixedClock(c.ms);
        PlasmaField f;
        ASSERT_TRUE(BuildPlasma(f, c.g, c.w, c.h, r));
        const auto ref = ReferencePlasma(c.g, c.w, c.h, c.ms);
        int differing = 0;
        for (int x = 0; x < c.w; ++x)
            for (int y = 0; y < c.h; ++y)
                if (f.At(x, y) != ref[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)]) ++differing;
        EXPECT_EQ(differing, 0) << c.w << "x" << c.h << " g " << c.g;
    }
}

TEST(Plasma, TilesWithoutASeam) {
    // For a width or height of 1 one of the two comparisons is a line against itself; the other
    // still checks something, such as the first and last row of 1 x 5.
    for (auto [w, h] : {std::pair{256, 256}, std::pair{17, 13}, std::pair{1, 5}, std::pair{6, 1}}) {
        TRandom r = FixedClock(1000);
        PlasmaField f;
        ASSERT_TRUE(BuildPlasma(f, 700, w, h, r));
        EXPECT_EQ(Column(f, w - 1), Column(f, 0)) << w << "x" << h;
        EXPECT_EQ(RowOf(f, h - 1), RowOf(f, 0)) << w << "x" << h;
    }
}

TEST(Plasma, OddSizesLeaveNoPointUncomputed) {
    // A clock whose four corner draws are not 0, so every entry must be set.
    TRandom r = FixedClock(2024);
    TRandom m;
    m.SetSeed(2024);
    // Computed points are at least 1, so once the corners are known not to be 0, a 0 in the field
    // can only be a point that was missed. Changing the clock value may break this condition, and
    // the assertion then says so.
    for (int i = 0; i < 4; ++i) ASSERT_NE(m.Below(255), 0);
    PlasmaField f;
    ASSERT_TRUE(BuildPlasma(f, 700, 17, 13, r));
    int zeros = 0;
    for (int x = 0; x < 17; ++x)
        for (int y = 0; y < 13; ++y) zeros += f.At(x, y) == 0;
    EXPECT_EQ(zeros, 0);
}

TEST(Plasma, GraininessOneIsASmoothBlendWithinTheCorners) {
    TRandom r = FixedClock(555);
    PlasmaField f;
    ASSERT_TRUE(BuildPlasma(f, 1, 64, 64, r));
    TRandom m;
    m.SetSeed(555);
    int lo = 255, hi = 0;
    for (int i = 0; i < 4; ++i) {
        const int v = m.Below(255);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    // Without displacement each point is a rounded mean of others and cannot leave the range of
    // the corners, except that the clamp lifts 0 to 1. The corner positions 0, 32 and 63 are left
    // out below because they hold raw draws, which may be 0.
    lo = std::max(lo, 1);
    int outside = 0;
    for (int x = 0; x < 64; ++x)
        for (int y = 0; y < 64; ++y) {
            const int v = f.At(x, y);
            const bool corner = (x == 0 || x == 32 || x == 63) && (y == 0 || y == 32 || y == 63);
            if (!corner && (v < lo || v > hi)) ++outside;
        }
    EXPECT_EQ(outside, 0);
}

TEST(Plasma, TheHugestGraininessClampsEveryNewPoint) {
    // Displacements far beyond 255 meet the clamp to 1 .. 255 (no overflow).
    TRandom r = FixedClock(9);
    PlasmaField f;
    ASSERT_TRUE(BuildPlasma(f, INT_MAX, 64, 48, r));
    int extremes = 0;
    for (int x = 0; x < 64; ++x)
        for (int y = 0; y < 48; ++y) extremes += f.At(x, y) == 1 || f.At(x, y) == 255;
    // Edge points are pushed to 1 or 255, but a centre is the mean of four of them and often falls
    // in between, so the test asks for more than half of the points and not for all.
    EXPECT_GT(extremes, 64 * 48 / 2);
}

TEST(PlasmaCloud, PaintsTheFieldInGreyAndKeepsTheSize) {
    TFastDIB pic = Gradient(17, 13);
    TRandom r = FixedClock(61000);
    ASSERT_TRUE(PlasmaCloud(pic, 700, r));
    // A second generator on the same clock rebuilds the field that the effect painted. In the
    // comparison below, PixelAt takes the row first, while the field's At takes x first.
    TRandom r2 = FixedClock(61000);
    PlasmaField f;
    ASSERT_TRUE(BuildPlasma(f, 700, 17, 13, r2));
    ASSERT_EQ(pic.Width(), 17);
    ASSERT_EQ(pic.Height(), 13);
    for (int y = 0; y < 13; ++y)
        for (int x = 0; x < 17; ++x) ASSERT_EQ(pic.PixelAt(y, x), Grey(f.At(x, y))) << x << "," << y;
}

TEST(PlasmaCloud, SameMillisecondSamePictureOtherwiseDifferent) {
    TFastDIB a(64, 64), b(64, 64), c(64, 64);
    TRandom ra = FixedClock(100), rb = FixedClock(100), rc = FixedClock(101);
    ra.SetSeed(1);
    rb.SetSeed(2);  // the earlier seed does not matter
    PlasmaCloud(a, 700, ra);
    PlasmaCloud(b, 700, rb);
    PlasmaCloud(c, 700, rc);
    EXPECT_TRUE(SameImage(a, b));
    EXPECT_FALSE(SameImage(a, c));
}

// --- Marble ------------------------------------------------------------------------------------

TEST(Marble, TablesAreSineAndCosineOverTheTurbulence) {
    // Entry i is the sine or cosine of i / turbulence radians times the scale, so S[255] here is
    // sin(2.125) * 2. The sine is odd and the cosine even, which is why a negative turbulence
    // flips S and leaves C as it was.
    const MarbleTables t = BuildMarbleTables(120, 2.0f);
    EXPECT_EQ(t.S[0], 0.0f);
    EXPECT_EQ(t.C[0], 2.0f);
    EXPECT_EQ(t.S[255], static_cast<float>(std::sin(255.0L / 120) * 2));
    EXPECT_EQ(t.C[100], static_cast<float>(std::cos(100.0L / 120) * 2));
    const MarbleTables n = BuildMarbleTables(-120, 2.0f);
    EXPECT_EQ(n.S[255], -t.S[255]);
    EXPECT_EQ(n.C[100], t.C[100]);
}

TEST(Marble, FoldRoundsHalvesToEvenAndClampsToThePicture) {
    const TFastDIB src = Gradient(17, 13);
    TFastDIB work = src;
    PlasmaField p, q;
    ASSERT_TRUE(p.Resize(17, 13));
    ASSERT_TRUE(q.Resize(17, 13));
    for (int x = 0; x < 17; ++x)
        for (int y = 0; y < 13; ++y) {
            p.At(x, y) = 5;
            q.At(x, y) = 9;
        }
    // p is 5 and q is 9 throughout, so S[5] alone scales x and C[9] alone scales y. The centre is
    // half the size plus one: 9 for 17 columns and 7 for 13 rows. For x = 2, -7 * 0.5 = -3.5
    // rounds to -4, giving column 3; for x = 4, -2.5 rounds to -2, giving column 1. For y = 0, -21
    // gives 20, which is held to row 12.
    MarbleTables t;
    t.S[5] = 0.5f;  // x - 9 halved
    t.C[9] = 3.0f;  // y - 7 tripled
    MarbleFold(work, src, p, q, t);
    // x: (x - 9) * 0.5 rounded half to even, |u| - 1, at least 0.
    const int kx[17] = {3, 3, 3, 2, 1, 1, 1, 0, 0, 0, 0, 0, 1, 1, 1, 2, 3};
    // y: (y - 7) * 3, |v| - 1 within 0 .. 12.
    const int ky[13] = {12, 12, 12, 11, 8, 5, 2, 0, 2, 5, 8, 11, 12};
    for (int y = 0; y < 13; ++y)
        for (int x = 0; x < 17; ++x)
            ASSERT_EQ(work.PixelAt(y, x), src.PixelAt(ky[y], kx[x])) << x << "," << y;
}

// Both tables are then 0, so each source position becomes |0| - 1 = -1 and is held to 0.
TEST(Marble, ScaleZeroGivesTheTopLeftPixelEverywhere) {
    TFastDIB pic = Gradient(17, 13), preview;
    const TPixel24 corner = pic.PixelAt(0, 0);
    TRandom r = FixedClock(3);
    ASSERT_TRUE(Marble(pic, preview, 700, 120, 0.0f, r));
    for (int y = 0; y < 13; ++y)
        for (int x = 0; x < 17; ++x) ASSERT_EQ(pic.PixelAt(y, x), corner);
}

TEST(Marble, BuildsTwoFieldsFromTheClockThenFolds) {
    const TFastDIB src = Gradient(40, 30);
    TFastDIB pic = src, preview;
    TRandom r = FixedClock(8000);
    ASSERT_TRUE(Marble(pic, preview, 700, 120, 2.0f, r));
    // Within one millisecond both fields are the same.
    TRandom r2 = FixedClock(8000);
    PlasmaField p;
    ASSERT_TRUE(BuildPlasma(p, 700, 40, 30, r2));
    TFastDIB expected = src;
    MarbleFold(expected, src, p, p, BuildMarbleTables(120, 2.0f));
    EXPECT_TRUE(SameImage(pic, expected));
    // The preview ends up holding the picture as it was before the fold.
    EXPECT_TRUE(SameImage(preview, src));
    EXPECT_EQ(r.Seed(), r2.Seed());  // the second field reseeded again
    // Turbulence is the divisor in the tables, so 0 is refused.
    EXPECT_FALSE(Marble(pic, preview, 700, 0, 2.0f, r));  // turbulence 0
}

TEST(Marble, EveryOutputPixelIsAnInputPixel) {
    const TFastDIB src = Gradient(17, 13);
    TFastDIB pic = src, preview;
    TRandom r = FixedClock(77);
    ASSERT_TRUE(Marble(pic, preview, 700, 7, 5.0f, r));
    for (int y = 0; y < 13; ++y)
        for (int x = 0; x < 17; ++x) {
            const TPixel24 p = pic.PixelAt(y, x);
            // Gradient pixels encode their place: r = 10 + x, g = 20 + y.
            ASSERT_TRUE(p == src.PixelAt(p.g - 20, p.r - 10)) << x << "," << y;
        }
}

// --- Map Texture ---------------------------------------------------------------------------

TEST(MapTexture, TableIsTheSineTimesTheFactor) {
    const auto t = MapTextureTable(1.8f);
    const auto sine = BuildSineTable();
    EXPECT_EQ(t[0], 0.0f);
    // 1.8f is not 1.8, so only nearly the document's table.
    for (int i = 0; i < 256; ++i) EXPECT_NEAR(t[i], sine[i], 1e-6) << i;
    // Index 255 stands for 1 radian, so the largest factor is sin(1) * 1.8, about 1.515, and a
    // white texture brightens the picture.
    EXPECT_EQ(t[255], static_cast<float>(std::sin(1.0L) * 1.8f));
}

TEST(MapTexture, ScalesEachChannelByItsTextureChannel) {
    struct Case {
        const char* what;
        TPixel24 pixel, texture, out;
    };
    // Grey 255 multiplies by about 1.515, so 128 gives 193.9, stored as 194, and 255 gives 386,
    // held to 255. Grey 128 multiplies by about 0.866, so 100, 200 and 255 give 87, 173 and 221.
    // The command tests further down reuse these numbers.
    const Case cases[] = {
        {"white texture", Grey(128), Grey(255), Grey(194)},
        {"black texture", MakePixel(200, 100, 50), Grey(0), Grey(0)},
        {"grey 128", MakePixel(100, 200, 255), Grey(128), MakePixel(87, 173, 221)},
        {"per channel", Grey(100), MakePixel(255, 128, 0), MakePixel(151, 87, 0)},
        {"clamped", Grey(255), Grey(255), Grey(255)},
    };
    const auto table = MapTextureTable(1.8f);
    for (const Case& c : cases) {
        TFastDIB pic = Flat(3, 3, c.pixel);
        MapTextureWith(pic, Flat(3, 3, c.texture), table);
        EXPECT_EQ(pic.PixelAt(1, 1), c.out) << c.what;
    }
}

TEST(MapTexture, RoundsHalvesToEvenAndClampsAbove254) {
    std::array<float, 256> table{};
    table[1] = 0.5f;
    table[2] = 2.0f;
    table[3] = -1.0f;
    const struct {
        // 2.5 goes to 2 but 3.5 to 4, and 0.5 to 0. 256 is held to 255 and -200 to 0. The last
        // case reads table[0], which the empty braces set to 0.
        int v, t, out;
    } cases[] = {{5, 1, 2}, {7, 1, 4}, {1, 1, 0}, {127, 2, 254}, {128, 2, 255}, {200, 3, 0}, {9, 0, 0}};
    for (const auto& c : cases) {
        TFastDIB pic = Flat(1, 1, Grey(c.v));
        MapTextureWith(pic, Flat(1, 1, Grey(c.t)), table);
        EXPECT_EQ(pic.PixelAt(0, 0), Grey(c.out)) << c.v << " with " << c.t;
    }
}

TEST(MapTexture, ThreadsGiveTheSerialResult) {
    const TFastDIB src = Gradient(300, 217);
    TFastDIB texture = Gradient(300, 217, 200, 0, 90);
    GrayScale(texture);
    // The lambda creates its pictures and generator itself, so nothing is carried over from one
    // run to another.
    ExpectSameOnOneThread([&] {
        std::vector<TFastDIB> out(2, src);
        TFastDIB preview;
        TRandom r = FixedClock(5);
        MapTextureWith(out[0], texture, MapTextureTable(2.3f));
        Marble(out[1], preview, 700, 30, 3.0f, r);
        return out;
    });
}

// --- The texture dialog's model ----------------------------------------------------------------

TEST(TextureModel, StartsWithATwoByTwoGrey) {
    TextureModel m;
    EXPECT_TRUE(SameImage(m.Texture(), Flat(2, 2, Grey(128))));
    EXPECT_EQ(m.Source(), "Use Current Texture");
    EXPECT_FALSE(m.BufferTextureTaken());
    EXPECT_FALSE(m.BufferAvailable());
    EXPECT_FALSE(m.UseBuffer());
    EXPECT_TRUE(SameImage(m.Texture(), Flat(2, 2, Grey(128))));
}

TEST(TextureModel, LoadsAFileInGreyAndKeepsTheTextureWhenItCannot) {
    const std::string folder = TempFolder();
    const std::string file = folder + "/rock.bmp";
    std::string error;
    ASSERT_TRUE(SaveImageFile(file, Gradient(5, 4), &error)) << error;
    TextureModel m;
    ASSERT_TRUE(m.LoadFile(file, &error)) << error;
    // The model stores the texture in grey, so the expected picture is greyed too. An exact
    // comparison works because a BMP file keeps the pixels as they were.
    TFastDIB grey = Gradient(5, 4);
    GrayScale(grey);
    EXPECT_TRUE(SameImage(m.Texture(), grey));
    EXPECT_EQ(m.Source(), "Use File " + file);

    EXPECT_FALSE(m.LoadFile(folder + "/missing.bmp", &error));
    EXPECT_NE(error.find("missing.bmp"), std::string::npos) << error;
    EXPECT_TRUE(SameImage(m.Texture(), grey));
    EXPECT_EQ(m.Source(), "Use File " + file);
}

TEST(TextureModel, TakesTheBufferAutomaticallyOnlyOnce) {
    TextureModel m;
    TFastDIB buffer = Gradient(6, 5);
    // A run without a buffer does not use up the one automatic take, so the next run that has a
    // buffer still takes it.
    m.BeginRun(nullptr);  // no buffer yet: nothing taken
    EXPECT_FALSE(m.BufferTextureTaken());
    m.BeginRun(&buffer);
    TFastDIB grey = buffer;
    GrayScale(grey);
    EXPECT_TRUE(SameImage(m.Texture(), grey));
    EXPECT_EQ(m.Source(), "Use Buffer");
    EXPECT_TRUE(m.BufferTextureTaken());
    buffer = Gradient(3, 3);
    m.BeginRun(&buffer);
    EXPECT_TRUE(SameImage(m.Texture(), grey));
    // A later run keeps the texture but resets its label, so the log names a file or the buffer
    // just for the run in which it was chosen.
    EXPECT_EQ(m.Source(), "Use Current Texture");
    // The button takes the buffer as it is now.
    ASSERT_TRUE(m.UseBuffer());
    GrayScale(buffer);
    EXPECT_TRUE(SameImage(m.Texture(), buffer));
    EXPECT_EQ(m.Source(), "Use Buffer");
}

// --- The commands ----------------------------------------------------------------------------

namespace {

// The document's clock is fixed at 43210, so a direct call with FixedClock(43210) must give the
// same picture as a command that uses the plasma.
struct TestSession : LoggedDocument {
    TestSession() : LoggedDocument(Gradient(17, 13)) { doc.Random.SetClock([] { return 43210u; }); }
};

// An answer is called with the model and may change the texture; returning true stands for OK.
// With no answer queued the dialog counts as cancelled, which the cancel test relies on.
std::function<bool(TextureModel&)> Ok() {
    return [](TextureModel&) { return true; };
}

}  // namespace

TEST(TextureCommands, MapTextureWithTheStartingTexture) {
    TestSession s;
    s.doc.TakeNewPicture(Flat(17, 13, MakePixel(100, 200, 255)));
    s.host.textureDialogAnswers.push_back(Ok());
    ASSERT_EQ(RunMenuCommand(s.doc, s.panel, 28), EffectOutcome::Done);
    for (int y = 0; y < 13; ++y)
        for (int x = 0; x < 17; ++x) ASSERT_EQ(s.doc.WorkImage.PixelAt(y, x), MakePixel(87, 173, 221));
    // The stored brightness is ten times the table's factor, so 18 means 1.8. The flat 2 x 2 grey
    // stays grey 128 when resampled, which gives the pixel checked above.
    EXPECT_EQ(s.Log(), "Map Texture, Brightness 18, Use Current Texture\r\n");
    EXPECT_EQ(s.doc.Undo.UndoCount(), 1);
    EXPECT_EQ(s.host.busyCalls, (std::vector<bool>{true, false}));
    EXPECT_TRUE(SameImage(s.doc.Display, s.doc.WorkImage));
    s.doc.UndoCommand();
    EXPECT_TRUE(SameImage(s.doc.WorkImage, Flat(17, 13, MakePixel(100, 200, 255))));
}

TEST(TextureCommands, MapTextureCancelledChangesNothing) {
    TestSession s;
    s.doc.BufferImage = Gradient(8, 8);
    s.doc.BufferFilled = true;
    const DocumentState before(s);
    EXPECT_EQ(RunMenuCommand(s.doc, s.panel, 28), EffectOutcome::Cancelled);
    EXPECT_EQ(s.host.textureDialogShowings, 1);
    ExpectUnchanged(s, before, "cancel");
    EXPECT_TRUE(s.doc.Undo.UndoEmpty());
    EXPECT_EQ(s.Log(), "");
    // The buffer was taken before the dialog showed, and stays the texture.
    EXPECT_TRUE(s.doc.Texture.BufferTextureTaken());
    EXPECT_EQ(s.doc.Texture.Texture().Width(), 8);
}

TEST(TextureCommands, MapTextureLogsTheSourceChosenInTheDialog) {
    TestSession s;
    const std::string file = TempFolder() + "/white.bmp";
    std::string error;
    ASSERT_TRUE(SaveImageFile(file, Flat(4, 4, Grey(255)), &error)) << error;
    s.doc.TakeNewPicture(Flat(17, 13, Grey(128)));
    s.doc.Params.EffectVals[28] = 18;
    s.host.textureDialogAnswers.push_back([&](TextureModel& m) { return m.LoadFile(file, nullptr); });
    ASSERT_EQ(RunMenuCommand(s.doc, s.panel, 28), EffectOutcome::Done);
    EXPECT_EQ(s.doc.WorkImage.PixelAt(6, 8), Grey(194));
    // The next run keeps the texture but names it as the current one.
    s.host.textureDialogAnswers.push_back(Ok());
    ASSERT_EQ(RunMenuCommand(s.doc, s.panel, 28), EffectOutcome::Done);
    EXPECT_EQ(s.Log(), "Map Texture, Brightness 18, Use File " + file +
                           "\r\nMap Texture, Brightness 18, Use Current Texture\r\n");
}

TEST(TextureCommands, MapTextureTakesTheBufferOnTheFirstRun) {
    TestSession s;
    s.doc.TakeNewPicture(Flat(17, 13, Grey(128)));
    s.doc.BufferImage = Flat(17, 13, Grey(0));
    s.doc.BufferFilled = true;
    s.host.textureDialogAnswers.push_back(Ok());
    ASSERT_EQ(RunMenuCommand(s.doc, s.panel, 28), EffectOutcome::Done);
    EXPECT_TRUE(SameImage(s.doc.WorkImage, Flat(17, 13, Grey(0))));  // black texture
    EXPECT_EQ(s.Log(), "Map Texture, Brightness 18, Use Buffer\r\n");
}

TEST(TextureCommands, MapTextureResamplesTheTextureToThePicture) {
    TestSession s;
    TFastDIB texture = Gradient(64, 64, 0, 100, 50);
    GrayScale(texture);
    s.doc.TakeNewPicture(Gradient(256, 256));
    s.doc.BufferImage = texture;
    s.doc.BufferFilled = true;
    s.doc.Params.EffectVals[28] = 25;
    s.host.textureDialogAnswers.push_back(Ok());
    ASSERT_TRUE(CallEffectRoutine(s.doc, kEffectMapTexture));
    TFastDIB sized;
    ASSERT_TRUE(SmoothResizeTo(texture, sized, 256, 256, false));
    TFastDIB expected = Gradient(256, 256);
    MapTextureWith(expected, sized, MapTextureTable(2.5f));
    EXPECT_TRUE(SameImage(s.doc.WorkImage, expected));
    EXPECT_TRUE(SameImage(s.doc.PreviewImage, sized));
}

TEST(TextureCommands, ATextureTooNarrowToResampleIsRefused) {
    TestSession s;
    s.doc.BufferImage = Flat(1, 3, Grey(255));
    s.doc.BufferFilled = true;
    const DocumentState before(s);
    s.host.textureDialogAnswers.push_back(Ok());
    EXPECT_EQ(RunMenuCommand(s.doc, s.panel, 28), EffectOutcome::Cancelled);
    ASSERT_EQ(s.host.errors.size(), 1u);
    EXPECT_EQ(s.host.errors[0],
              "Map Texture: a texture of 1 x 3 pixels cannot be resampled to the picture's 17 x 13 "
              "(Range: at least 2 x 2 pixels, or the picture's own size).");
    ExpectUnchanged(s, before, "narrow texture");
    EXPECT_TRUE(s.doc.Undo.UndoEmpty());
    // At the picture's own size it needs no resampling.
    s.doc.TakeNewPicture(Flat(1, 3, Grey(128)));
    s.host.textureDialogAnswers.push_back(Ok());
    EXPECT_TRUE(CallEffectRoutine(s.doc, kEffectMapTexture));
    EXPECT_EQ(s.doc.WorkImage.PixelAt(2, 0), Grey(194));
}

TEST(TextureCommands, PlasmaCloudFromTheStoreAndTheClock) {
    TestSession s;
    s.doc.Params.EffectVals[52] = 300;
    ASSERT_EQ(RunMenuCommand(s.doc, s.panel, 52), EffectOutcome::Done);
    TFastDIB expected(17, 13);
    TRandom r = FixedClock(43210);
    ASSERT_TRUE(PlasmaCloud(expected, 300, r));
    EXPECT_TRUE(SameImage(s.doc.WorkImage, expected));
    // Equal seeds show that the command made the same number of draws after its reseed as the
    // direct call.
    EXPECT_EQ(s.doc.Random.Seed(), r.Seed());
    EXPECT_EQ(s.Log(), "Plasma Cloud, Graininess 300\r\n");
    EXPECT_EQ(s.doc.Undo.UndoCount(), 1);
    s.doc.UndoCommand();
    EXPECT_TRUE(SameImage(s.doc.WorkImage, Gradient(17, 13)));
}

TEST(TextureCommands, MarbleFromTheStoreAndTheClock) {
    TestSession s;
    ASSERT_EQ(RunMenuCommand(s.doc, s.panel, 29), EffectOutcome::Done);
    TFastDIB expected = Gradient(17, 13), preview;
    TRandom r = FixedClock(43210);
    // Marble takes turbulence before scale, while the log line names scale first.
    ASSERT_TRUE(Marble(expected, preview, 700, 120, 2.0f, r));
    EXPECT_TRUE(SameImage(s.doc.WorkImage, expected));
    EXPECT_EQ(s.Log(), "Marble, Graininess 700, Scale 2, Turbulence 120\r\n");
    EXPECT_EQ(s.doc.Undo.UndoCount(), 1);
    EXPECT_EQ(s.host.busyCalls, (std::vector<bool>{true, false}));
}

TEST(TextureCommands, MarbleRefusesTurbulenceZero) {
    TestSession s;
    s.doc.Params.Set("TurbVal", 0);
    const DocumentState before(s);
    EXPECT_EQ(RunMenuCommand(s.doc, s.panel, 29), EffectOutcome::Cancelled);
    EXPECT_EQ(s.host.errors,
              (std::vector<std::string>{"Marble: Turbulence 0 cannot be used (Range: any whole number but 0)."}));
    ExpectUnchanged(s, before, "turbulence 0");
    EXPECT_TRUE(SameImage(s.doc.WorkImage, Gradient(17, 13)));
    EXPECT_TRUE(s.doc.Undo.UndoEmpty());
    EXPECT_EQ(s.Log(), "");
}

TEST(TextureCommands, ApplyReadsThePanelFields) {
    TestSession s;
    ChooseEffectFromTree(s.doc, s.panel, "Marble");
    // The three fields are graininess, scale and turbulence in that order, so the direct call
    // below takes them as 50, -30, 1.5.
    s.panel.eAmtMain.text = "50";
    s.panel.eAmtSecond.text = "1.5";
    s.panel.ePeaks2.text = "-30";
    ASSERT_EQ(Apply(s.doc, s.panel), EffectOutcome::Done);
    TFastDIB expected = Gradient(17, 13), preview;
    TRandom r = FixedClock(43210);
    ASSERT_TRUE(Marble(expected, preview, 50, -30, 1.5f, r));
    EXPECT_TRUE(SameImage(s.doc.WorkImage, expected));
    EXPECT_EQ(s.Log(), "Marble, Graininess 50, Scale 1.5, Turbulence -30\r\n");
}
