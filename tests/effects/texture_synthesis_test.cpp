#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <sstream>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "commands/command_table.h"
#include "commands/log_replay.h"
#include "effects/seam_meter.h"
#include "effects/seamless.h"
#include "effects/synthesize_commands.h"
#include "effects/texture_synthesis.h"
#include "io/image_files.h"
#include "io/sizer_model.h"
#include "log/log_text.h"
#include "support/cli_run.h"
#include "support/logged_document.h"
#include "support/one_thread.h"
#include "support/patch_pictures.h"
#include "support/refused_value.h"
#include "support/test_support.h"

using namespace patch_pictures;


namespace {

// Diagonal stripes of three waves, smooth along them and steep across, whose
// periods no block side divides: a block whose window does not continue
// what its overlaps hold breaks them where it meets its neighbours.
TFastDIB Stripes(int w, int h, double across, double down) {
    TFastDIB d(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double t = 2 * M_PI * (x / across + y / down);
            auto wave = [](double v) { return static_cast<std::uint8_t>(std::lround(128 + 90 * v)); };
            d.PutPixel(y, x, MakePixel(wave(std::sin(t)), wave(std::sin(t + 2)), wave(std::cos(t / 2 + 1))));
        }
    return d;
}

// The largest channel difference of two neighbours (across or down).
int Step(TPixel24 a, TPixel24 b) { return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}); }

// The largest step between neighbours inside the picture.
int LargestStep(const TFastDIB& p) {
    int most = 0;
    for (int y = 0; y < p.Height(); ++y)
        for (int x = 0; x < p.Width(); ++x) {
            if (x + 1 < p.Width()) most = std::max(most, Step(p.PixelAt(y, x), p.PixelAt(y, x + 1)));
            if (y + 1 < p.Height()) most = std::max(most, Step(p.PixelAt(y, x), p.PixelAt(y + 1, x)));
        }
    return most;
}

// The share of the tile's pixels whose step to their right or lower
// neighbour, round the wrap, exceeds `limit`.
double ShareOfBreaks(const TFastDIB& tile, int limit) {
    const int w = tile.Width(), h = tile.Height();
    int breaks = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            breaks += Step(tile.PixelAt(y, x), tile.PixelAt(y, (x + 1) % w)) > limit ||
                      Step(tile.PixelAt(y, x), tile.PixelAt((y + 1) % h, x)) > limit;
    return static_cast<double>(breaks) / (static_cast<double>(w) * h);
}

// The size dialog answered with a custom size and OK.
std::function<bool(SizerModel&)> Answer(int w, int h) {
    return [w, h](SizerModel& m) {
        m.SetCustomResult({w, h});
        return true;
    };
}

}  // namespace

TEST(Synthesize, MakesASeamlessTileOfTheSizeAskedFromThePicturesOwnPixels) {
    const TFastDIB sample = Bricks(96, 86);
    const std::set<std::uint32_t> colours = Colours(sample);
    struct Case {
        int w, h;
    };
    for (const Case c : {Case{200, 150}, Case{16, 16}, Case{97, 301}, Case{64, 40}, Case{8, 8}, Case{20, 14}}) {
        const TFastDIB tile = SynthesizeTexture(sample, c.w, c.h, 0);
        ASSERT_EQ(tile.Width(), c.w);
        ASSERT_EQ(tile.Height(), c.h);
        for (const std::uint32_t colour : Colours(tile)) ASSERT_TRUE(colours.count(colour)) << c.w << "x" << c.h;
        // Across the wrap seams lie the sample's own neighbours (but where a
        // cut between two blocks meets them), so the tile has no seam.
        EXPECT_GT(SeamPairsFromSource(tile, sample), 0.8) << c.w << "x" << c.h;
        // The blocks agree along their cuts: the tile's neighbours, all the
        // way round, differ hardly more than the sample's (tiles below 16 a
        // side have blocks too small to find good matches).
        if (std::min(c.w, c.h) >= 16) {
            EXPECT_LT(MeanNeighbourStep(tile, true) / MeanNeighbourStep(sample, false), 1.15) << c.w << "x" << c.h;
        }
    }
    EXPECT_LE(MeasureSeam(SynthesizeTexture(sample, 200, 150, 0)).total, 1.05);
}

TEST(Synthesize, EachBlockContinuesWhatItsOverlapsHold) {
    // Measured: 1.5 % to 3.2 % of the pixels step further than the sample
    // ever does (where blocks meet along their cuts and where the tile
    // closes); with blocks chosen without regard to their overlaps, 17.8 %
    // to 19.7 %.
    const TFastDIB sample = Stripes(64, 64, 16, 23);
    const int largest = LargestStep(sample);
    for (const auto& [w, h] : {std::pair{100, 90}, std::pair{150, 70}})
        for (std::uint32_t seed = 0; seed < 4; ++seed) {
            const TFastDIB tile = SynthesizeTexture(sample, w, h, seed);
            EXPECT_LT(ShareOfBreaks(tile, largest), 0.08) << w << "x" << h << " seed " << seed;
        }
}

TEST(Synthesize, TheLastColumnAndRowCloseOntoTheFirstAlongACut) {
    // The last column of blocks reaches across the right edge over the
    // first one, and the last row across the bottom over the first: each
    // replaces only the pixels before its closing cut.  Shifted so that the
    // ends of those overlaps lie on the tile's wrap edges, the seam meter
    // reads the first column's and row's own neighbours there (measured:
    // left-right 1.25 to 1.35, top-bottom 0.58 to 0.65, the stripes being
    // steeper across than down).  Pasted whole, without their cuts, the
    // closing blocks meet them in a straight line: left-right 3.3 to 4.2,
    // top-bottom 1.9 to 3.3.
    const TFastDIB sample = Stripes(64, 64, 13, 29);
    for (const auto& [w, h] : {std::pair{100, 90}, std::pair{150, 70}})
        for (std::uint32_t seed = 0; seed < 4; ++seed) {
            const SynthesizeLayout layout = SynthesizeBlocks(64, 64, w, h);
            ASSERT_GT(layout.ClosingColumns(), 1);
            ASSERT_GT(layout.ClosingRows(), 1);
            TFastDIB tile = SynthesizeTexture(sample, w, h, seed);
            WrapShift(tile, ((layout.ClosingColumns() - layout.originX) % w + w) % w,
                      ((layout.ClosingRows() - layout.originY) % h + h) % h);
            const SeamScores closing = MeasureSeam(tile);
            EXPECT_LT(closing.leftRight, 2.0) << w << "x" << h << " seed " << seed;
            EXPECT_LT(closing.topBottom, 1.2) << w << "x" << h << " seed " << seed;
        }
}

TEST(Synthesize, TheSameSeedGivesTheSameBytesOnAnyNumberOfThreads) {
    const TFastDIB sample = Bricks(80, 64);
    ExpectSameOnOneThread([&] { return SynthesizeTexture(sample, 150, 120, 3); });
    EXPECT_TRUE(SameImage(SynthesizeTexture(sample, 150, 120, 3), SynthesizeTexture(sample, 150, 120, 3)));
    EXPECT_FALSE(SameImage(SynthesizeTexture(sample, 150, 120, 3), SynthesizeTexture(sample, 150, 120, 4)));
}

TEST(Synthesize, BlocksFollowTheSampleAndTheTile) {
    struct Case {
        int sw, sh, w, h, side;
    };
    const Case cases[] = {
        {512, 512, 2048, 2048, 128}, {1024, 800, 4096, 4096, 128}, {96, 86, 200, 150, 21},
        {16, 16, 16, 16, 8},         {512, 512, 40, 300, 20},      {40, 40, 16, 16, 8},
        {16, 16, 8, 8, 4},           {20, 200, 20, 14, 7},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SynthesizeBlockSide(c.sw, c.sh, c.w, c.h), c.side) << c.sw << " " << c.sh << " " << c.w << " " << c.h;
    EXPECT_FALSE(SynthesizeError(16, 16, 8, 8));
    EXPECT_TRUE(SynthesizeError(15, 40, 64, 64));
    EXPECT_TRUE(SynthesizeError(40, 40, 64, 7));
}

TEST(SynthesizeCommand, IsOneUndoStepWithItsLogLineAndReplaysToTheSameBytes) {
    const TFastDIB sample = Bricks(64, 48);
    LoggedDocument f(sample);
    f.host.sizeDialogAnswers.push_back(Answer(100, 80));
    ASSERT_TRUE(RunRowNamed(f, "Synthesize1"));
    EXPECT_TRUE(SameImage(f.doc.WorkImage, SynthesizeTexture(sample, 100, 80, 0)));
    EXPECT_TRUE(SameImage(f.doc.Display, f.doc.WorkImage));
    EXPECT_EQ(f.doc.Undo.UndoCount(), 1);
    EXPECT_EQ(f.host.progressDones, 1);
    EXPECT_EQ(f.host.progressReports.back(), "Synthesize 100");
    f.doc.Random.SetSeed(9);
    f.host.sizeDialogAnswers.push_back(Answer(70, 50));
    ASSERT_TRUE(RunRowNamed(f, "Synthesize1"));
    EXPECT_EQ(f.doc.Random.Seed(), 9u);
    const TFastDIB result = f.doc.WorkImage;
    const std::string log = f.LogText();
    EXPECT_EQ(log, "Synthesize, Width 100, Height 80\r\nSynthesize, Width 70, Height 50, Seed 9\r\n");

    const ReplayedLog again(sample, log);
    EXPECT_TRUE(again.result.ok) << again.result.error;
    EXPECT_TRUE(SameImage(again.doc.WorkImage, result));
}

TEST(SynthesizeCommand, CancelRefusalsAndAClosedDialogChangeNothing) {
    struct Case {
        const char* what;
        int w, h, stopAfter;
        bool dialog;
        const char* message;
    };
    const Case cases[] = {
        {"cancelled", 100, 80, 1, true, ""},
        {"dialog closed", 100, 80, -1, false, ""},
        {"tile too small", 7, 80, -1, true, "at least 8 x 8"},
        {"tile too large", 20000, 80, -1, true, "16384"},
    };
    for (const Case& c : cases) {
        LoggedDocument f(Bricks(64, 48));
        if (c.dialog) f.host.sizeDialogAnswers.push_back(Answer(c.w, c.h));
        f.host.stopAfter = c.stopAfter;
        const DocumentState before(f);
        f.host.busyCalls.clear();
        EXPECT_FALSE(SynthesizeCommand(f.doc, f.doc.Sizer)) << c.what;
        ExpectUnchanged(f, before, c.what);
        if (*c.message) {
            ASSERT_EQ(f.host.errors.size(), 1u) << c.what;
            EXPECT_NE(f.host.errors[0].find(c.message), std::string::npos) << c.what << ": " << f.host.errors[0];
        } else {
            EXPECT_TRUE(f.host.errors.empty()) << c.what;
        }
        EXPECT_EQ(f.LogText(), "") << c.what;
    }
    // A sample too small for any tile is refused before the dialog.
    LoggedDocument small(Bricks(12, 40));
    small.host.sizeDialogAnswers.push_back(Answer(64, 64));
    EXPECT_FALSE(SynthesizeCommand(small.doc, small.doc.Sizer));
    ASSERT_EQ(small.host.errors.size(), 1u);
    EXPECT_NE(small.host.errors[0].find("as its sample"), std::string::npos) << small.host.errors[0];
}

TEST(SynthesizeCommand, RunsFromTheCommandLineWithItsSize) {
    const std::string folder = TempFolder();
    const std::string in = folder + "/bricks.bmp", out = folder + "/out.bmp", log = folder + "/log.txt";
    ASSERT_TRUE(SaveImageFile(in, Bricks(64, 48), nullptr));
    const CliRun r = Cli({"apply", "--log", log, "--size", "90x70", in, out, "synthesize"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(LoggedLines(log), "Synthesize, Width 90, Height 70\r\n");
    TFastDIB written;
    ASSERT_TRUE(LoadImageFile(out, written, nullptr));
    EXPECT_TRUE(SameImage(written, SynthesizeTexture(Bricks(64, 48), 90, 70, 0)));

    // Without its size it is a usage error, found before anything runs.
    const CliRun noSize = Cli({"apply", in, folder + "/none.bmp", "42", "synthesize"});
    EXPECT_EQ(noSize.status, 2);
    EXPECT_NE(noSize.err.find("--size WxH"), std::string::npos) << noSize.err;
    EXPECT_FALSE(std::filesystem::exists(folder + "/none.bmp"));
}
