/*
 * Checks the seam scores, which compare the colour jump across a tile's wrapped edges with the
 * average jump between neighbours inside it. Small pictures with scores worked out by hand come
 * first, then noise and a gradient are measured against a slow reference that follows the
 * definition pair by pair. The heat map is checked by single pixels and for equal results on one
 * thread and on many. The command is then run on files in a temporary folder, where its printed
 * line and its written map must agree with the direct calls.
 */
#include "effects/seam_meter.h"

#include <tbb/task_arena.h>

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "core/random.h"
#include "effects/seamless.h"
#include "support/cli_run.h"
#include "support/test_support.h"
#include "io/image_files.h"

namespace {

// Pixel (x, y) = grey 40 x: every step across is 40, nothing changes down.
TFastDIB HorizontalRamp(int w, int h) {
    // The width must stay at 7 or below: column 6 holds 240, and column 7 would need 280, more
    // than a byte.
    TFastDIB p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) p.PutPixel(y, x, MakePixel(40 * x, 40 * x, 40 * x));
    return p;
}

// The fixed seed makes each run measure the same picture, so the tolerances below cannot fail by
// chance.
TFastDIB Noise(int w, int h, std::uint32_t seed) {
    TRandom random;
    random.SetSeed(seed);
    TFastDIB p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p.PutPixel(y, x, MakePixel(random.Below(256), random.Below(256), random.Below(256)));
    return p;
}

// The scores straight from their definition, one pair at a time.
SeamScores Reference(const TFastDIB& p) {
    // The picture needs some difference inside it: a flat one makes dIn zero, and the last line
    // divides by it.
    const int w = p.Width(), h = p.Height();
    // The mean absolute difference of the three channels, from 0 to 255. Dividing by 3.0 keeps the
    // fraction.
    auto diff = [&](int x1, int y1, int x2, int y2) {
        const TPixel24 a = p.PixelAt(y1, x1), b = p.PixelAt(y2, x2);
        return (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b)) / 3.0;
    };
    double inside = 0, lr = 0, tb = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (x + 1 < w) inside += diff(x, y, x + 1, y);
            if (y + 1 < h) inside += diff(x, y, x, y + 1);
        }
    for (int y = 0; y < h; ++y) lr += diff(w - 1, y, 0, y);
    for (int x = 0; x < w; ++x) tb += diff(x, h - 1, x, 0);
    // There are (w - 1) * h pairs across and w * (h - 1) down. For the 5 x 5 ramp that is 800 / 40
    // = 20.
    const double dIn = inside / ((w - 1.0) * h + w * (h - 1.0));
    // The total weighs each seam by its length instead of averaging the two scores. For the ramp,
    // (800 + 0) / 10 / 20 = 4.
    return {(lr + tb) / (w + h) / dIn, lr / h / dIn, tb / w / dIn};
}

TEST(SeamMeter, ScoresOfSmallFixtures) {
    struct Case {
        const char* name;
        TFastDIB picture;
        double total, leftRight, topBottom;
    };
    TFastDIB flipped = Gradient(3, 3);
    // The flip mirrors the picture, so the opposite edges are equal and both seams score zero
    // although the inside still varies.
    ASSERT_TRUE(FourWayFlip(flipped));
    const Case cases[] = {
        // 20 pairs of 40 across, 20 of 0 down: d_in 20; the left-right seam
        // jumps 160, the top-bottom seam not at all.
        {"ramp", HorizontalRamp(5, 5), 4.0, 8.0, 0.0},
        {"four-way flip", flipped, 0.0, 0.0, 0.0},
        {"flat", Flat(3, 3, MakePixel(9, 9, 9)), 0.0, 0.0, 0.0},
        {"too narrow", Gradient(1, 5), 0.0, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        const SeamScores s = MeasureSeam(c.picture);
        EXPECT_DOUBLE_EQ(s.total, c.total) << c.name;
        EXPECT_DOUBLE_EQ(s.leftRight, c.leftRight) << c.name;
        EXPECT_DOUBLE_EQ(s.topBottom, c.topBottom) << c.name;
    }
}

TEST(SeamMeter, NoiseScoresAboutOneAndMatchesTheDefinition) {
    const TFastDIB noise = Noise(256, 256, 7);
    const SeamScores s = MeasureSeam(noise);
    // In noise, pixels across the seam are as unrelated as neighbours inside, so the ratio is near
    // 1. Each single seam averages 256 pairs against 512 for the total, hence the wider tolerance
    // below.
    EXPECT_NEAR(s.total, 1.0, 0.05);
    EXPECT_NEAR(s.leftRight, 1.0, 0.1);
    EXPECT_NEAR(s.topBottom, 1.0, 0.1);
    // Unequal sides make a mix-up of width and height show in the scores.
    const TFastDIB gradient = Gradient(7, 4, 0, 100, 3);
    for (const TFastDIB* p : {&noise, &gradient}) {
        const SeamScores r = Reference(*p), m = MeasureSeam(*p);
        EXPECT_NEAR(m.total, r.total, 1e-12);
        EXPECT_NEAR(m.leftRight, r.leftRight, 1e-12);
        EXPECT_NEAR(m.topBottom, r.topBottom, 1e-12);
    }
}

TEST(SeamMeter, OneThreadAndAllThreadsAgreeExactly) {
    const TFastDIB p = Noise(301, 517, 3);
    SeamScores serial;
    TFastDIB serialMap;
    // An arena of one slot keeps the parallel loops started inside it on a single thread.
    tbb::task_arena one(1);
    one.execute([&] {
        serial = MeasureSeam(p);
        serialMap = SeamHeatMap(p);
    });
    const SeamScores parallel = MeasureSeam(p);
    // Exact equality is meant: adding doubles in another order can change the last bits, so the
    // sums must not depend on how the work is split.
    EXPECT_EQ(serial.total, parallel.total);
    EXPECT_EQ(serial.leftRight, parallel.leftRight);
    EXPECT_EQ(serial.topBottom, parallel.topBottom);
    EXPECT_TRUE(SameImage(serialMap, SeamHeatMap(p)));
}

TEST(SeamMeter, ScoreTexts) {
    EXPECT_EQ(SeamScoreText(0), "0.00");
    EXPECT_EQ(SeamScoreText(1.005), "1.00");  // the double just below 1.005
    EXPECT_EQ(SeamScoreText(12.345678), "12.35");
    EXPECT_EQ(SeamScoreText(std::numeric_limits<double>::infinity()), "inf");
    EXPECT_EQ(SeamScoresLine({4, 8, 0}), "4.00\t8.00\t0.00");
}

TEST(SeamMeter, HeatMapCrossesTheSeamsInTheMiddle) {
    const TFastDIB map = SeamHeatMap(HorizontalRamp(5, 5));
    ASSERT_EQ(map.Width(), 5);
    ASSERT_EQ(map.Height(), 5);
    // Column 2 shows the picture's last column, whose right neighbour is
    // column 0 across the seam: a difference of 160, white.
    for (int y = 0; y < 5; ++y) EXPECT_EQ(At(map, 2, y), MakePixel(255, 255, 255)) << y;
    // (0, 0) shows picture pixel (2, 2): grey 80 darkened to 20, its step
    // of 40 to the right in the warm scale (red 255, green 65).
    EXPECT_EQ(At(map, 0, 0), MakePixel(255, 20 + 65, 20));
    // An empty picture gives an empty map.
    EXPECT_TRUE(SeamHeatMap(TFastDIB()).Empty());
    const TFastDIB odd = SeamHeatMap(Gradient(7, 3));
    EXPECT_EQ(odd.Width(), 7);
    EXPECT_EQ(odd.Height(), 3);
}

TEST(SeamCommand, PrintsTheScoresAndWritesTheMap) {
    const std::string folder = TempFolder();
    const std::string file = folder + "/ramp.bmp", map = folder + "/map.bmp";
    std::string error;
    ASSERT_TRUE(SaveImageFile(file, HorizontalRamp(5, 5), &error)) << error;
    const CliRun r = Cli({"seam", file, "--map", map});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "4.00\t8.00\t0.00\n");
    TFastDIB written;
    ASSERT_TRUE(LoadImageFile(map, written, &error)) << error;
    EXPECT_TRUE(SameImage(written, SeamHeatMap(HorizontalRamp(5, 5))));

    // Status 2 means the arguments were wrong; status 1 means they were understood but the work
    // failed.
    EXPECT_EQ(Cli({"seam"}).status, 2);
    EXPECT_EQ(Cli({"seam", file, "--colour"}).status, 2);
    EXPECT_EQ(Cli({"seam", file, "--map"}).status, 2);
    EXPECT_EQ(Cli({"seam", folder + "/missing.bmp"}).status, 1);
    // MeasureSeam gives zeros for a picture one pixel wide, which would read as a perfect tile, so
    // the command has to refuse it.
    ASSERT_TRUE(SaveImageFile(file, Gradient(1, 4), &error)) << error;
    const CliRun thin = Cli({"seam", file});
    EXPECT_EQ(thin.status, 1);
    EXPECT_NE(thin.err.find("2 x 2"), std::string::npos) << thin.err;
}

}  // namespace

TEST(SeamMeter, TilePreviewCaption) {
    EXPECT_EQ(TilePreviewCaption({4, 8, 0}), "Test Tiles - Seam 4.00 (left-right 8.00, top-bottom 0.00)");
}
