#include <tbb/task_arena.h>

#include <gtest/gtest.h>

#include <cstring>

#include "commands/command_routines.h"
#include "commands/session_commands.h"
#include "core/colour_balance.h"
#include "effects/colour_sliders.h"
#include "support/test_support.h"

namespace {

// Fills the buffer with repeatable noise from a linear congruential generator. Overflow of the
// unsigned seed wraps by definition, so the same seed gives the same picture on each run; the byte
// is taken from bits 23 to 30, as the low bits of such a generator repeat quickly.
TFastDIB Busy(int w, int h, std::uint32_t seed = 3) {
    TFastDIB d(w, h);
    for (int i = 0; i < d.ImageBytes(); ++i) {
        seed = seed * 1103515245u + 12345u;
        d.Bits()[i] = static_cast<std::uint8_t>(seed >> 23);
    }
    return d;
}

bool SameBytes(const TFastDIB& a, const TFastDIB& b) {
    // The sizes are compared first, because memcmp runs over the byte count of a and would
    // otherwise read past a smaller b.
    return a.Width() == b.Width() && a.Height() == b.Height() &&
           std::memcmp(a.Bits(), b.Bits(), static_cast<std::size_t>(a.ImageBytes())) == 0;
}

// The recomputation step by step: a copy, then each pass that is off centre.
TFastDIB ByPasses(const TFastDIB& work, const SliderPositions& p) {
    TFastDIB preview;
    CopySurface(work, preview);
    if (p[0] != 255) AdjustLightness(preview, p[0] - 255, p[0] - 255, p[0] - 255);
    if (p[1] != 255) AdjustContrast(preview, p[1] - 255, p[1] - 255, p[1] - 255);
    // Saturation receives the raw position from 0 to 510, while the other adjustments take the
    // distance from the centre, 255. Each pass works on the bytes left by the one before, so their
    // order is part of the result.
    if (p[2] != 255) AdjustSaturation(preview, p[2]);
    if (p[3] != 255 || p[4] != 255 || p[5] != 255) AdjustChannels(preview, p[3] - 255, p[4] - 255, p[5] - 255);
    return preview;
}

// Positions run from 0 to 510 with 255 as neutral. The first sets move one slider to its ends or
// just off centre, the later ones combine several, including opposite extremes that push channels
// into their limits.
const SliderPositions kPositionSets[] = {
    {255, 255, 255, 255, 255, 255}, {510, 255, 255, 255, 255, 255}, {0, 255, 255, 255, 255, 255},
    {255, 510, 255, 255, 255, 255}, {255, 0, 255, 255, 255, 255},   {255, 255, 0, 255, 255, 255},
    {255, 255, 510, 255, 255, 255}, {255, 255, 256, 255, 255, 255}, {255, 255, 255, 300, 255, 255},
    {255, 255, 255, 0, 510, 254},   {275, 255, 200, 255, 250, 300}, {0, 510, 510, 0, 510, 0},
    {510, 0, 0, 510, 0, 510},       {300, 200, 400, 100, 350, 260}, {17, 490, 3, 509, 1, 256},
};

struct SliderFixture : ::testing::Test {
    ScriptedHost host;
    // Built from host, so host has to stay declared before it: members are initialised in the
    // order of declaration.
    Session doc{host};
    ColourSliders sliders;
    void SetUp() override {
        doc.WorkImage = Busy(17, 13);
        doc.RefreshDisplay(doc.WorkImage);
    }
    // Opens a log in a temporary folder for the tests that read it. The folder is set before the
    // path is asked for, and the function returns void because ASSERT_TRUE leaves it with a plain
    // return.
    void StartLog() {
        doc.ProgramFolder = TempFolder();
        std::string error;
        ASSERT_TRUE(doc.Log.StartNew(doc.LogFilePath(), &error)) << error;
    }
};

}  // namespace

TEST(RecomputeSliderPreview, OnePassGivesTheBytesOfTheSeparatePasses) {
    const TFastDIB pictures[] = {Busy(17, 13), Busy(61, 37, 11), Gradient(5, 5)};
    for (const auto& work : pictures)
        for (const auto& p : kPositionSets) {
            TFastDIB preview;
            RecomputeSliderPreview(work, preview, p);
            EXPECT_TRUE(SameBytes(preview, ByPasses(work, p)))
                << work.Width() << "x" << work.Height() << " at " << p[0] << " " << p[1] << " " << p[2]
                << " " << p[3] << " " << p[4] << " " << p[5];
        }
}

TEST(RecomputeSliderPreview, ThreadsGiveTheSameBytesAsOneThread) {
    const TFastDIB work = Busy(509, 301, 5);
    const SliderPositions p{300, 200, 400, 100, 350, 260};
    TFastDIB threaded, serial;
    RecomputeSliderPreview(work, threaded, p);
    // An arena with one slot keeps the parallel work inside execute on a single thread, which
    // gives the serial result to compare with.
    tbb::task_arena one(1);
    one.execute([&] { RecomputeSliderPreview(work, serial, p); });
    EXPECT_TRUE(SameBytes(threaded, serial));
}

TEST(RecomputeSliderPreview, PreviewTakesTheWorkImageSize) {
    const TFastDIB work = Busy(17, 13);
    TFastDIB preview(3, 3);
    RecomputeSliderPreview(work, preview, {300, 255, 255, 255, 255, 255});
    EXPECT_EQ(preview.Width(), 17);
    EXPECT_EQ(preview.Height(), 13);
    // With all sliders at the centre no adjustment is due, yet the preview still has to receive
    // the picture.
    RecomputeSliderPreview(work, preview, {255, 255, 255, 255, 255, 255});
    EXPECT_TRUE(SameBytes(preview, work));
}

TEST(SliderLogTexts, SignedValuesInSliderOrder) {
    EXPECT_EQ(SliderLogTexts({275, 255, 200, 255, 250, 300}),
              (std::vector<std::string>{"20", "0", "-55", "0", "-5", "45"}));
}

TEST_F(SliderFixture, ScrollShowsThePreviewAndLeavesTheWorkImage) {
    const TFastDIB start = doc.WorkImage;
    EXPECT_FALSE(sliders.Pending());
    sliders.Scroll(doc, ColourSlider::Lightness, 300);
    EXPECT_TRUE(sliders.Pending());
    EXPECT_EQ(sliders.Position(ColourSlider::Lightness), 300);
    EXPECT_TRUE(SameBytes(doc.WorkImage, start));
    EXPECT_TRUE(SameBytes(doc.PreviewImage, ByPasses(start, sliders.Positions())));
    EXPECT_TRUE(SameImage(doc.Display, doc.PreviewImage));

    // Every move starts again from the unchanged work image.
    sliders.Scroll(doc, ColourSlider::Blue, 400);
    sliders.Scroll(doc, ColourSlider::Lightness, 255);
    sliders.Scroll(doc, ColourSlider::Blue, 255);
    // Moving all sliders back to the centre does not end the preview. It stays pending until
    // Accept or Reject, though it now equals the work image.
    EXPECT_TRUE(sliders.Pending());
    EXPECT_TRUE(SameBytes(doc.PreviewImage, start));
    EXPECT_EQ(doc.Undo.UndoCount(), 0);
}

TEST_F(SliderFixture, PositionsStayWithinTheScrollRange) {
    // Values outside the range are limited, not refused: 600 becomes 510 and -5 becomes 0.
    sliders.Scroll(doc, ColourSlider::Red, 600);
    EXPECT_EQ(sliders.Position(ColourSlider::Red), 510);
    sliders.Scroll(doc, ColourSlider::Saturation, -5);
    EXPECT_EQ(sliders.Position(ColourSlider::Saturation), 0);
}

TEST_F(SliderFixture, AcceptIsOneUndoStepAndLogsThePositions) {
    StartLog();
    const TFastDIB start = doc.WorkImage;
    const SliderPositions p{275, 255, 200, 255, 250, 300};
    const ColourSlider order[] = {ColourSlider::Lightness, ColourSlider::Contrast, ColourSlider::Saturation,
                                  ColourSlider::Red,       ColourSlider::Green,    ColourSlider::Blue};
    for (std::size_t i = 0; i < 6; ++i) sliders.Scroll(doc, order[i], p[i]);
    host.busyCalls.clear();

    ASSERT_TRUE(AcceptColourSliders(doc, sliders));
    EXPECT_TRUE(SameBytes(doc.WorkImage, ByPasses(start, p)));
    EXPECT_TRUE(SameImage(doc.Display, doc.WorkImage));
    EXPECT_EQ(doc.Undo.UndoCount(), 1);
    EXPECT_TRUE(host.busyCalls.empty());
    EXPECT_FALSE(sliders.Pending());
    for (ColourSlider s : order) EXPECT_EQ(sliders.Position(s), 255);
    doc.Log.Close();
    EXPECT_EQ(ReadFile(doc.LogFilePath()),
              "ToolBox Sliders to positions:  Lightness 20, Contrast 0, Saturation -55, Red 0, Green -5, "
              "Blue 45\r\n");

    doc.UndoCommand();
    EXPECT_TRUE(SameImage(doc.WorkImage, start));
}

TEST_F(SliderFixture, RejectLeavesTheWorkImageAndTheUndoRing) {
    StartLog();
    doc.PushSnapshot();  // an earlier change in the ring
    const TFastDIB start = doc.WorkImage;
    // The order of the ring is kept as well as its count, because a snapshot taken and discarded
    // again could leave the count at 1 and still disturb the order.
    const std::vector<int> order = doc.Undo.Order();
    sliders.Scroll(doc, ColourSlider::Contrast, 500);
    sliders.Scroll(doc, ColourSlider::Saturation, 10);
    sliders.Scroll(doc, ColourSlider::Green, 0);

    ASSERT_TRUE(sliders.Reject(doc));
    EXPECT_TRUE(SameBytes(doc.WorkImage, start));
    EXPECT_TRUE(SameImage(doc.Display, start));
    EXPECT_EQ(doc.Undo.UndoCount(), 1);
    EXPECT_EQ(doc.Undo.Order(), order);
    EXPECT_FALSE(sliders.Pending());
    EXPECT_EQ(sliders.Positions(), (SliderPositions{255, 255, 255, 255, 255, 255}));
    doc.Log.Close();
    EXPECT_EQ(ReadFile(doc.LogFilePath()), "");
}

TEST_F(SliderFixture, AcceptAndRejectWithoutAPreviewDoNothing) {
    const TFastDIB start = doc.WorkImage;
    // Setting up the fixture may already have caused repaints, so the count is compared with its
    // value here and not with 0.
    const int repaints = host.repaints;
    EXPECT_FALSE(sliders.Accept(doc));
    EXPECT_FALSE(sliders.Reject(doc));
    EXPECT_TRUE(SameBytes(doc.WorkImage, start));
    EXPECT_EQ(doc.Undo.UndoCount(), 0);
    EXPECT_EQ(host.repaints, repaints);
}

TEST(ColourSliders, PanelToggleSetsTheToolBoxHeight) {
    ColourSliders sliders;
    EXPECT_FALSE(sliders.PanelVisible());
    // The return value is the new height of the tool box: 446 with the panel shown, 270 with it
    // hidden.
    EXPECT_EQ(sliders.TogglePanel(), 446);
    EXPECT_TRUE(sliders.PanelVisible());
    EXPECT_EQ(sliders.TogglePanel(), 270);
    EXPECT_FALSE(sliders.PanelVisible());
}
