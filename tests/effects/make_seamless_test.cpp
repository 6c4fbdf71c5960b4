#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "effects/make_seamless.h"
#include "effects/seam_meter.h"
#include "effects/make_seamless_commands.h"
#include "io/image_files.h"
#include "support/cli_run.h"
#include "support/logged_document.h"
#include "support/one_thread.h"
#include "support/test_support.h"
#include "support/refused_value.h"

namespace {

// Every byte from a fixed linear congruential sequence: a picture full of
// seams and of values near 0 and 255, so the clamp is exercised too.
TFastDIB Noise(int w, int h, std::uint32_t seed = 1) {
    TFastDIB d(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < 3 * w; ++x) {
            seed = seed * 1664525u + 1013904223u;
            d.Row(y)[x] = static_cast<std::uint8_t>(seed >> 24);
        }
    return d;
}

// A left-to-right and top-to-bottom slope with some noise over it: the
// opposite edges differ far more than neighbours inside.
TFastDIB SlopedNoise(int w, int h) {
    TFastDIB d(w, h);
    std::uint32_t seed = 7;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) {
                seed = seed * 1664525u + 1013904223u;
                const int slope = 30 + (150 * x) / w + (40 * y) / h + 20 * c;
                d.Row(y)[3 * x + c] = static_cast<std::uint8_t>(slope + int(seed >> 27));
            }
    return d;
}

// The channel c of a picture straight from the formula: the boundary image
// v, its 2-D transform as a plain double sum, the division, the inverse
// transform as a plain double sum, p = u - s.  Long double throughout.
std::vector<long double> ReferencePeriodic(const TFastDIB& image, int c) {
    const int W = image.Width(), H = image.Height();
    auto u = [&](int x, int y) { return static_cast<long double>(image.Row(y)[3 * x + c]); };
    std::vector<long double> v(static_cast<std::size_t>(W) * H, 0.0L);
    auto at = [&](int x, int y) -> long double& { return v[static_cast<std::size_t>(y) * W + x]; };
    for (int y = 0; y < H; ++y) {
        at(0, y) += u(W - 1, y) - u(0, y);
        at(W - 1, y) += u(0, y) - u(W - 1, y);
    }
    for (int x = 0; x < W; ++x) {
        at(x, 0) += u(x, H - 1) - u(x, 0);
        at(x, H - 1) += u(x, 0) - u(x, H - 1);
    }
    const long double twoPi = 2 * std::numbers::pi_v<long double>;
    using C = std::complex<long double>;
    std::vector<C> sHat(v.size());
    for (int r = 0; r < H; ++r)
        for (int q = 0; q < W; ++q) {
            if (q == 0 && r == 0) continue;
            C sum = 0;
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x)
                    sum += at(x, y) * std::polar(1.0L, -twoPi * (static_cast<long double>(q) * x / W +
                                                                 static_cast<long double>(r) * y / H));
            sHat[static_cast<std::size_t>(r) * W + q] =
                sum / (2 * std::cos(twoPi * q / W) + 2 * std::cos(twoPi * r / H) - 4);
        }
    std::vector<long double> p(v.size());
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            C sum = 0;
            for (int r = 0; r < H; ++r)
                for (int q = 0; q < W; ++q)
                    sum += sHat[static_cast<std::size_t>(r) * W + q] *
                           std::polar(1.0L, twoPi * (static_cast<long double>(q) * x / W +
                                                     static_cast<long double>(r) * y / H));
            p[static_cast<std::size_t>(y) * W + x] = u(x, y) - sum.real() / (static_cast<long double>(W) * H);
        }
    return p;
}

// The seam across the picture's edges against the steps inside: the mean
// absolute channel difference of the wrap-around pairs (last column - first
// column, last row - first row) divided by that of the neighbouring pairs
// inside.
double SeamToInside(const TFastDIB& d) {
    const int W = d.Width(), H = d.Height();
    auto diff = [&](int x0, int y0, int x1, int y1) {
        double sum = 0;
        for (int c = 0; c < 3; ++c) sum += std::abs(int(d.Row(y0)[3 * x0 + c]) - int(d.Row(y1)[3 * x1 + c]));
        return sum / 3;
    };
    double seam = 0, inside = 0;
    long seamPairs = 0, insidePairs = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            if (x + 1 < W) inside += diff(x, y, x + 1, y), ++insidePairs;
            if (y + 1 < H) inside += diff(x, y, x, y + 1), ++insidePairs;
        }
    for (int y = 0; y < H; ++y) seam += diff(W - 1, y, 0, y), ++seamPairs;
    for (int x = 0; x < W; ++x) seam += diff(x, H - 1, x, 0), ++seamPairs;
    return (seam / seamPairs) / (inside / insidePairs);
}

// Holds a transform memory limit for one test.
struct MemoryLimit {
    std::size_t previous;
    explicit MemoryLimit(std::size_t bytes) : previous(SetTransformMemoryLimit(bytes)) {}
    ~MemoryLimit() { SetTransformMemoryLimit(previous); }
};

}  // namespace

TEST(MakeSeamless, EveryChannelIsWithinOneOfTheFormula) {
    struct Case {
        int w, h;
        const char* what;
    } const cases[] = {
        {5, 3, "odd"},           {8, 6, "even"},          {7, 11, "prime"},      {13, 5, "prime by odd"},
        {6, 7, "even by prime"}, {2, 2, "smallest even"}, {1, 9, "one column"},  {9, 1, "one row"},
        {1, 8, "one column, even"}, {1, 1, "one pixel"},
    };
    for (const Case& k : cases) {
        const TFastDIB source = Noise(k.w, k.h, static_cast<std::uint32_t>(k.w * 31 + k.h));
        TFastDIB result = source;
        ASSERT_TRUE(MakeSeamless(result)) << k.what;
        int exact = 0, changed = 0;
        for (int c = 0; c < 3; ++c) {
            const std::vector<long double> p = ReferencePeriodic(source, c);
            for (int y = 0; y < k.h; ++y)
                for (int x = 0; x < k.w; ++x) {
                    const long double want = p[static_cast<std::size_t>(y) * k.w + x];
                    const int expected = static_cast<int>(std::clamp(std::nearbyint(want), 0.0L, 255.0L));
                    const int got = result.Row(y)[3 * x + c];
                    EXPECT_LE(std::abs(got - expected), 1) << k.what << " at (" << x << ", " << y << ") channel " << c;
                    // Away from a rounding tie the bytes agree exactly.
                    if (std::abs(want - std::floor(want) - 0.5L) > 1e-6L) {
                        EXPECT_EQ(got, expected) << k.what << " at (" << x << ", " << y << ") channel " << c;
                    }
                    exact += got == expected;
                    changed += got != source.Row(y)[3 * x + c];
                }
        }
        EXPECT_GT(exact, 0) << k.what;
        // Noise has a seam wherever the picture has two sides.
        if (k.w > 1 || k.h > 1) {
            EXPECT_GT(changed, 0) << k.what;
        }
    }
}

TEST(MakeSeamless, OnlyTheDirectionWithTwoSidesChangesOnAOnePixelPicture) {
    // A column whose ends differ: the values along it change, and a single
    // pixel has no seam at all.  The formula of an N x 1 picture is the 1-D
    // one of its row, so the row and the column of the same values agree.
    TFastDIB column(1, 6), row(6, 1);
    const int values[6] = {0, 40, 80, 120, 160, 200};
    for (int i = 0; i < 6; ++i) {
        column.PutPixel(i, 0, MakePixel(values[i], values[i], values[i]));
        row.PutPixel(0, i, MakePixel(values[i], values[i], values[i]));
    }
    ASSERT_TRUE(MakeSeamless(column));
    ASSERT_TRUE(MakeSeamless(row));
    for (int i = 0; i < 6; ++i) EXPECT_EQ(At(column, 0, i), At(row, i, 0)) << i;
    EXPECT_NE(At(column, 0, 0).r, 0);
    EXPECT_NE(At(column, 0, 5).r, 200);
    TFastDIB pixel(1, 1);
    pixel.PutPixel(0, 0, MakePixel(9, 99, 199));
    ASSERT_TRUE(MakeSeamless(pixel));
    EXPECT_EQ(At(pixel, 0, 0), MakePixel(9, 99, 199));
}

TEST(MakeSeamless, APictureWhoseOppositeEdgesAgreeIsUnchanged) {
    // Last column equal to the first and last row equal to the first: the
    // boundary image is zero, so is the smooth part.
    TFastDIB d = Noise(9, 7, 3);
    for (int y = 0; y < 7; ++y) d.PutPixel(y, 8, At(d, 0, y));
    std::copy(d.Row(0), d.Row(0) + 3 * 9, d.Row(6));
    TFastDIB result = d;
    ASSERT_TRUE(MakeSeamless(result));
    EXPECT_TRUE(SameImage(result, d));
}

TEST(MakeSeamless, ARampLosesItsSlope) {
    // A left-to-right 0..255 ramp has a nearly flat periodic component: the
    // seam is taken out, and with it the ramp (so gradients stay with Edge
    // Merge).
    TFastDIB ramp(256, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 256; ++x) ramp.PutPixel(y, x, MakePixel(x, x, x));
    ASSERT_TRUE(MakeSeamless(ramp));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 256; ++x) {
            EXPECT_GE(At(ramp, x, y).r, 126) << x;
            EXPECT_LE(At(ramp, x, y).r, 129) << x;
        }
}

TEST(MakeSeamless, TheSeamOfTheResultLooksLikeItsInside) {
    // Small (one thread) and large enough for the threaded transforms.
    for (const auto& [w, h] : {std::pair{64, 48}, std::pair{320, 240}}) {
        TFastDIB d = SlopedNoise(w, h);
        EXPECT_GT(SeamToInside(d), 4.0) << w;
        ASSERT_TRUE(MakeSeamless(d));
        EXPECT_GT(SeamToInside(d), 0.75) << w;
        EXPECT_LT(SeamToInside(d), 1.3) << w;
        EXPECT_NEAR(MeasureSeam(d).total, 1.0, 0.3) << w;
    }
}

TEST(MakeSeamless, GivesTheSameBytesEveryTimeAndWithinOneOnOneThread) {
    const TFastDIB source = SlopedNoise(320, 240);
    TFastDIB first = source, second = source, single = source;
    ASSERT_TRUE(MakeSeamless(first));
    ASSERT_TRUE(MakeSeamless(second));
    EXPECT_TRUE(SameImage(first, second));
    ASSERT_TRUE(OnOneThread([&] { return MakeSeamless(single); }));
    int worst = 0;
    for (int y = 0; y < 240; ++y)
        for (int i = 0; i < 3 * 320; ++i) worst = std::max(worst, std::abs(int(first.Row(y)[i]) - int(single.Row(y)[i])));
    EXPECT_LE(worst, 1);
}

TEST(MakeSeamless, ShortMemoryLeavesThePictureUntouched) {
    const TFastDIB source = Noise(16, 12);
    TFastDIB d = source;
    const MemoryLimit limit(*MakeSeamlessBytes(16, 12) - 1);
    EXPECT_FALSE(MakeSeamless(d));
    EXPECT_TRUE(SameImage(d, source));
    SetTransformMemoryLimit(*MakeSeamlessBytes(16, 12));
    EXPECT_TRUE(MakeSeamless(d));
    EXPECT_FALSE(SameImage(d, source));
}

TEST(MakeSeamlessBytes, RefusesSizesWithoutPixels) {
    EXPECT_FALSE(MakeSeamlessBytes(0, 5));
    EXPECT_FALSE(MakeSeamlessBytes(5, -1));
    ASSERT_TRUE(MakeSeamlessBytes(1, 1));
    // The half spectrum of 16-byte values dominates: H x (W / 2 + 1).
    EXPECT_GE(*MakeSeamlessBytes(100, 50), std::size_t{16} * 50 * 51);
}

// --- The command ----------------------------------------------------------------

TEST(MakeSeamlessCommand, OneUndoStepAndItsLogLine) {
    const TFastDIB source = SlopedNoise(24, 18);
    LoggedDocument f(source);
    f.doc.CurrentEffect = 18;
    f.doc.EffectLogName = "Twist";
    TFastDIB expected = source;
    ASSERT_TRUE(MakeSeamless(expected));
    ASSERT_TRUE(RunRowNamed(f.doc, "MakeSeamless1"));
    EXPECT_TRUE(SameImage(f.doc.WorkImage, expected));
    EXPECT_TRUE(SameImage(f.doc.Display, expected));
    EXPECT_EQ(f.doc.Undo.UndoCount(), 1);
    EXPECT_EQ(f.host.busyCalls, (std::vector<bool>{true, false}));
    EXPECT_EQ(f.doc.CurrentEffect, 18);  // a menu command: the current effect stays
    EXPECT_TRUE(f.host.errors.empty());
    EXPECT_EQ(f.host.status[4], MakeSeamlessStatusText(MeasureSeam(source).total, MeasureSeam(expected).total));
    EXPECT_EQ(MakeSeamlessStatusText(5.104, 1.0), "Make Seamless: seam 5.10 -> 1.00");
    RunRowNamed(f.doc, "UnDo1");
    EXPECT_TRUE(SameImage(f.doc.WorkImage, source));
    f.doc.Log.Close();
    EXPECT_EQ(f.Log(), "Make Seamless\r\nUnDo\r\n");
}

TEST(MakeSeamlessCommand, ShortMemoryIsReportedAndChangesNothing) {
    const TFastDIB source = SlopedNoise(24, 18);
    LoggedDocument f(source);
    const DocumentState before(f);
    const MemoryLimit limit(64);
    EXPECT_FALSE(MakeSeamlessCommand(f.doc));
    EXPECT_EQ(f.host.errors, (std::vector<std::string>{MakeSeamlessMemoryMessage(24, 18)}));
    EXPECT_NE(f.host.errors[0].find("not enough memory"), std::string::npos);
    ExpectUnchanged(f, before, "short memory");
    EXPECT_TRUE(SameImage(f.doc.WorkImage, source));
    EXPECT_EQ(f.doc.Undo.UndoCount(), 0);
    f.doc.Log.Close();
    EXPECT_EQ(f.Log(), "");
}

TEST(MakeSeamlessCommandLine, TheNamedCommandRunsItWithItsLogLine) {
    const std::string dir = TempFolder();
    const std::string in = dir + "/in.bmp", out = dir + "/out.bmp", log = dir + "/log.txt";
    const TFastDIB source = SlopedNoise(15, 11);
    ASSERT_TRUE(SaveImageFile(in, source, nullptr));
    const CliRun r = Cli({"apply", in, out, "make-seamless", "--log", log});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(LoggedLines(log), "Make Seamless\r\n");
    TFastDIB expected = source, written;
    ASSERT_TRUE(MakeSeamless(expected));
    std::string error;
    ASSERT_TRUE(LoadImageFile(out, written, &error)) << error;
    EXPECT_TRUE(SameImage(written, expected));
    // Listed with the other commands, and refused with the message when the
    // memory is short.
    EXPECT_NE(Cli({"--help"}).out.find("  make-seamless "), std::string::npos);
    EXPECT_NE(Cli({"commands"}).out.find("\nmake-seamless\t"), std::string::npos);
    const MemoryLimit limit(64);
    const CliRun refused = Cli({"apply", in, dir + "/refused.bmp", "make-seamless"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find(MakeSeamlessMemoryMessage(15, 11)), std::string::npos) << refused.err;
}
