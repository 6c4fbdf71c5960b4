#include <cstdint>
#include <map>
#include <sstream>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "commands/command_table.h"
#include "commands/log_replay.h"
#include "effects/patch_pixels.h"
#include "effects/patch_search.h"
#include "effects/quilt_seamless.h"
#include "effects/quilt_seamless_commands.h"
#include "effects/seam_meter.h"
#include "log/log_text.h"
#include "io/image_files.h"
#include "support/cli_run.h"
#include "support/logged_document.h"
#include "support/one_thread.h"
#include "support/patch_pictures.h"
#include "support/refused_value.h"
#include "support/test_support.h"

using namespace patch_pictures;



TEST(QuiltSeamless, KeepsTheCentreTakesEveryPixelFromThePictureAndClosesTheSeam) {
    const TFastDIB cut = Bricks(96, 86);
    ASSERT_LT(SeamPairsFromSource(cut, cut), 0.1);  // the cut's seams join far-apart places
    for (const int band : {8, 12, 20}) {
        TFastDIB result = cut;
        ASSERT_TRUE(QuiltSeamless(result, band, 0)) << band;
        // The centre outside the band, byte for byte; the band changed.
        bool bandChanged = false;
        for (int y = 0; y < 86; ++y)
            for (int x = 0; x < 96; ++x) {
                const bool inBand = x < band || x >= 96 - band || y < band || y >= 86 - band;
                if (!inBand)
                    ASSERT_EQ(result.PixelAt(y, x), cut.PixelAt(y, x)) << band << " at " << x << "," << y;
                else if (!(result.PixelAt(y, x) == cut.PixelAt(y, x)))
                    bandChanged = true;
            }
        EXPECT_TRUE(bandChanged) << band;
        // Every colour of the result is one of the picture's (no blending).
        const std::set<std::uint32_t> source = Colours(cut);
        for (const std::uint32_t c : Colours(result)) EXPECT_TRUE(source.count(c)) << band << ": " << c;
        // Across the seams now lie the picture's own neighbours (but where
        // a cut of the second seam's blocks meets them).
        EXPECT_GT(SeamPairsFromSource(result, cut), 0.85) << band;
    }
}

TEST(QuiltSeamless, NarrowAndTallPicturesAtTheLargestBandKeepTheirCentre) {
    for (const auto& [w, h] : {std::pair{200, 40}, std::pair{40, 200}, std::pair{32, 32}}) {
        const TFastDIB cut = Bricks(w, h);
        const int band = MaxQuiltBand(w, h);
        TFastDIB result = cut;
        ASSERT_TRUE(QuiltSeamless(result, band, 0)) << w << "x" << h;
        for (int y = band; y < h - band; ++y)
            for (int x = band; x < w - band; ++x) ASSERT_EQ(result.PixelAt(y, x), cut.PixelAt(y, x)) << w << "x" << h;
        EXPECT_GT(SeamPairsFromSource(result, cut), 0.7) << w << "x" << h;
    }
}

TEST(QuiltSeamless, TheSameSeedGivesTheSameBytesOnAnyNumberOfThreads) {
    const TFastDIB cut = Bricks(80, 72);
    ExpectSameOnOneThread([&] {
        TFastDIB r = cut;
        EXPECT_TRUE(QuiltSeamless(r, 10, 5));
        return r;
    });
    TFastDIB a = cut, b = cut;
    ASSERT_TRUE(QuiltSeamless(a, 10, 5));
    ASSERT_TRUE(QuiltSeamless(b, 10, 5));
    EXPECT_TRUE(SameImage(a, b));
    // Some other seed chooses other patches.
    bool differs = false;
    for (std::uint32_t seed = 1; seed < 8 && !differs; ++seed) {
        TFastDIB c = cut;
        ASSERT_TRUE(QuiltSeamless(c, 10, seed));
        differs = !SameImage(a, c);
    }
    EXPECT_TRUE(differs);
}

TEST(QuiltSeamless, RefusesSmallPicturesAndBandsOutOfRange) {
    struct Case {
        int w, h, band;
        bool refused;
    };
    const Case cases[] = {
        {32, 32, 8, false}, {31, 64, 8, true}, {64, 31, 8, true}, {64, 64, 16, false},
        {64, 64, 17, true}, {64, 64, 4, false}, {64, 64, 3, true}, {200, 64, 16, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QuiltSeamlessError(c.w, c.h, c.band).has_value(), c.refused) << c.w << "x" << c.h << " " << c.band;
        if (!c.refused) continue;
        TFastDIB p = Bricks(std::max(c.w, 1), std::max(c.h, 1));
        const TFastDIB before = p;
        EXPECT_FALSE(QuiltSeamless(p, c.band, 0));
        EXPECT_TRUE(SameImage(p, before));
    }
    EXPECT_EQ(DefaultQuiltBand(1024, 768), 96);
    EXPECT_EQ(DefaultQuiltBand(40, 40), 8);  // at least 8
    EXPECT_EQ(MaxQuiltBand(1024, 768), 192);
}

TEST(QuiltSeamless, MinimumCutFollowsTheCheapestPathMovingOneStepAtATime) {
    // Costs 0 along a diagonal that wanders 2 -> 5 -> 3, 9 elsewhere.
    const std::vector<int> cheap = {2, 3, 4, 5, 4, 3};
    const std::vector<int> path =
        MinimumCut(6, 1, 6, [&](int s, int p) -> std::int64_t { return p == cheap[static_cast<std::size_t>(s)] ? 0 : 9; });
    EXPECT_EQ(path, cheap);
    // A jump of two is not allowed: the cheapest allowed path pays once.
    const std::vector<int> jump = {1, 1, 3, 3};
    const std::vector<int> p2 =
        MinimumCut(4, 1, 4, [&](int s, int p) -> std::int64_t { return p == jump[static_cast<std::size_t>(s)] ? 0 : 5; });
    for (std::size_t i = 1; i < p2.size(); ++i) EXPECT_LE(std::abs(p2[i] - p2[i - 1]), 1);
    std::int64_t total = 0;
    for (std::size_t i = 0; i < p2.size(); ++i) total += p2[i] == jump[i] ? 0 : 5;
    EXPECT_EQ(total, 5);
}

TEST(QuiltSeamlessCommand, IsOneUndoStepWithItsLogLineAndReplaysToTheSameBytes) {
    const TFastDIB cut = Bricks(64, 64);
    LoggedDocument f(cut);
    ASSERT_TRUE(RunRowNamed(f, "QuiltSeamless1"));
    TFastDIB expected = cut;
    ASSERT_TRUE(QuiltSeamless(expected, 8, 0));
    EXPECT_TRUE(SameImage(f.doc.WorkImage, expected));
    EXPECT_TRUE(SameImage(f.doc.Display, expected));
    EXPECT_EQ(f.doc.Undo.UndoCount(), 1);
    EXPECT_EQ(f.doc.Random.Seed(), 0u);  // the generator is read, not moved on
    EXPECT_EQ(f.host.progressDones, 1);
    ASSERT_FALSE(f.host.progressReports.empty());
    EXPECT_EQ(f.host.progressReports.back(), "Quilt Seamless 100");
    // A seed of the generator is written down so the replay takes it too.
    f.doc.Random.SetSeed(77);
    const std::map<std::string, std::string> band12 = {{"--band", "12"}};
    ASSERT_TRUE(RunRowNamed(f, "QuiltSeamless1", &band12));
    const TFastDIB twice = f.doc.WorkImage;
    const std::string log = f.LogText();
    EXPECT_EQ(log, "Quilt Seamless, Band 8\r\nQuilt Seamless, Band 12, Seed 77\r\n");

    const ReplayedLog again(cut, log);
    EXPECT_TRUE(again.result.ok) << again.result.error;
    EXPECT_TRUE(SameImage(again.doc.WorkImage, twice));
}

TEST(QuiltSeamlessCommand, CancelAndRefusalChangeNothing) {
    LoggedDocument f(Bricks(64, 64));
    f.host.stopAfter = 1;
    const DocumentState before(f);
    f.host.busyCalls.clear();
    EXPECT_FALSE(QuiltSeamlessCommand(f.doc));
    ExpectUnchanged(f, before, "cancelled");
    EXPECT_EQ(f.host.progressDones, 1);

    f.host.stopAfter = -1;
    EXPECT_FALSE(QuiltSeamlessCommand(f.doc, 40));
    ExpectUnchanged(f, before, "band 40");
    ASSERT_EQ(f.host.errors.size(), 1u);
    EXPECT_NE(f.host.errors[0].find("from 4 to 16"), std::string::npos) << f.host.errors[0];
    EXPECT_EQ(f.LogText(), "");
}

TEST(QuiltSeamlessCommand, RunsFromTheCommandLineWithItsBand) {
    const std::string folder = TempFolder();
    const std::string in = folder + "/bricks.bmp", out = folder + "/out.bmp", log = folder + "/log.txt";
    ASSERT_TRUE(SaveImageFile(in, Bricks(64, 48), nullptr));
    const CliRun r = Cli({"apply", "--log", log, "--seed", "3", in, out, "quilt-seamless", "--band", "10"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(LoggedLines(log), "Quilt Seamless, Band 10, Seed 3\r\n");
    TFastDIB expected = Bricks(64, 48);
    ASSERT_TRUE(QuiltSeamless(expected, 10, 3));
    TFastDIB written;
    ASSERT_TRUE(LoadImageFile(out, written, nullptr));
    EXPECT_TRUE(SameImage(written, expected));

    const CliRun bad = Cli({"apply", in, out, "quilt-seamless", "--band", "ten"});
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.err.find("--band takes"), std::string::npos) << bad.err;
}

TEST(PatchSearch, FindsAWindowOfThePictureExactlyAlsoWhenThePlacesAreTooManyToTryEach) {
    // A smooth picture that is nowhere the same twice, so each place has one
    // best match and the errors rise smoothly around it.
    auto smooth = [](int w, int h) {
        PatchPixels p(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                std::uint8_t* q = p.At(x, y);
                q[0] = static_cast<std::uint8_t>(128 + 100 * std::sin(x / 17.0) * std::cos(y / 23.0));
                q[1] = static_cast<std::uint8_t>(128 + 100 * std::sin(x / 41.0 + y / 29.0));
                q[2] = static_cast<std::uint8_t>((x + 2 * y) / 4 % 256);
            }
        return p;
    };
    struct Case {
        int w, h, x, y;  // the picture, and where the target is cut from
    };
    // 589 x 189 places at 12 x 12 are more than the 65536 tried one by one.
    for (const Case c : {Case{100, 80, 37, 51}, Case{600, 200, 301, 77}, Case{600, 200, 7, 188}}) {
        const PatchPixels picture = smooth(c.w, c.h);
        PatchPixels target(12, 12);
        for (int y = 0; y < 12; ++y) std::copy_n(picture.At(c.x, c.y + y), 36, target.Row(y));
        const PatchPyramid pyramid(picture, 12);
        const std::vector<PatchSpot> found = FindPatchCandidates(pyramid, target);
        ASSERT_FALSE(found.empty());
        EXPECT_EQ(found.front().x, c.x) << c.w;
        EXPECT_EQ(found.front().y, c.y) << c.w;
        EXPECT_EQ(found.front().error, 0) << c.w;
    }
}
