#include "tools/selection.h"

#include <gtest/gtest.h>

#include "commands/session_commands.h"
#include "support/logged_document.h"
#include "support/test_support.h"
#include "tools/drawing_tools.h"

namespace {

// Every pixel different: red = x, green = y, blue = 7.
TFastDIB Numbered(int w, int h) {
    // The position is held in the colour channels, so width and height must stay at 256 or less
    // for the pixels to differ.
    TFastDIB pic(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) pic.PutPixel(y, x, MakePixel(x, y, 7));
    return pic;
}

struct Selecting : ::testing::Test {
    ScriptedHost host;
    Session doc{host};
    DrawingTools tools{doc};
    std::string logPath;

    void SetUp() override {
        doc.TakeNewPicture(Numbered(17, 13));
        logPath = TempFolder() + "/VornLog.txt";
        std::string error;
        ASSERT_TRUE(doc.Log.StartNew(logPath, &error)) << error;
        tools.SelectTool(DrawingTool::Select);
        // The select tool only reports its corners; without this callback they would go nowhere
        // and no dialog would appear.
        tools.onSelectRelease = [this](int x1, int y1, int x2, int y2) { SelectRelease(doc, tools, x1, y1, x2, y2); };
    }
    std::string Log() const { return ReadFile(logPath); }
    void Select(int x1, int y1, int x2, int y2) {
        tools.MouseDown(MouseButton::Left, x1, y1);
        tools.MouseMove((x1 + x2) / 2, (y1 + y2) / 2);
        tools.MouseMove(x2, y2);
        tools.MouseUp(MouseButton::Left, x2, y2);
    }
};

// Compares part with the area of the numbered picture that starts at left, top. The size is
// checked first so the loop never reads outside part. A failure leaves this helper but not the
// calling test.
void ExpectPart(const TFastDIB& part, int left, int top, int w, int h, const char* what) {
    ASSERT_EQ(part.Width(), w) << what;
    ASSERT_EQ(part.Height(), h) << what;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) ASSERT_EQ(part.PixelAt(y, x), MakePixel(left + x, top + y, 7)) << what;
}

TEST(SelectionPixels, CopiesTheRectangleUnmirroredWhicheverWayTheDragWent) {
    const TFastDIB pic = Numbered(17, 13);
    struct Case { const char* what; int x1, y1, x2, y2; };
    const Case cases[] = {
        {"down right", 3, 2, 10, 9}, {"up left", 10, 9, 3, 2}, {"down left", 10, 2, 3, 9}, {"up right", 3, 9, 10, 2}};
    // The far edge is excluded whichever corner came first: 10 - 3 and 9 - 2 both give 7, starting
    // at 3,2.
    for (const auto& c : cases) ExpectPart(SelectionPixels(pic, c.x1, c.y1, c.x2, c.y2), 3, 2, 7, 7, c.what);
}

TEST(SelectionPixels, IsClippedToThePicture) {
    const TFastDIB pic = Numbered(17, 13);
    // Clipping cuts off what lies outside and does not shift the rest: -4 to 5 keeps columns 0 to
    // 4, and 12 to 40 keeps 12 to 16.
    ExpectPart(SelectionPixels(pic, -4, -2, 5, 3), 0, 0, 5, 3, "above left");
    ExpectPart(SelectionPixels(pic, 12, 10, 40, 30), 12, 10, 5, 3, "below right");
    EXPECT_TRUE(SelectionPixels(pic, 20, 0, 30, 5).Empty());
    EXPECT_TRUE(SelectionPixels(pic, 4, 4, 4, 9).Empty());
}

TEST_F(Selecting, CopyToClipboardLogsTheRawCorners) {
    host.selectAnswers = {1};
    const TFastDIB before = doc.WorkImage;
    Select(12, 9, 2, 3);
    ASSERT_TRUE(host.clipboard);
    // Sorted corners 2,3 and 12,9 give 10 x 6, while the log line below keeps the order of the
    // drag.
    ExpectPart(*host.clipboard, 2, 3, 10, 6, "clipboard");
    EXPECT_EQ(Log(), "Select Area From Left 12 Top 9, Right 2 Bottom 3, Copy to Clipboard\r\n");
    // The rubber band is gone: the picture is as it was.
    ExpectPart(doc.WorkImage, 0, 0, 17, 13, "work image");
    ExpectPart(doc.Display, 0, 0, 17, 13, "display");
    EXPECT_EQ(host.status[4], "Idle...");
    EXPECT_EQ(host.selectDialogShowings, 1);
}

TEST_F(Selecting, CropMakesTheWorkImageTheSelectionAndUndoBringsItBack) {
    host.selectAnswers = {6};
    // A loaded image of another size shows that cropping leaves it alone.
    doc.LoadedImage = Flat(3, 3, MakePixel(1, 2, 3));
    Select(4, 5, 9, 12);
    ExpectPart(doc.WorkImage, 4, 5, 5, 7, "cropped work image");
    ExpectPart(doc.Display, 4, 5, 5, 7, "cropped display");
    EXPECT_EQ(doc.LoadedImage.Width(), 3);
    EXPECT_EQ(Log(), "Select Area From Left 4 Top 5, Right 9 Bottom 12, Crop to Selection\r\n");
    doc.UndoCommand();
    ExpectPart(doc.WorkImage, 0, 0, 17, 13, "undone");
}

TEST_F(Selecting, CopyToBufferFillsTheBufferButLeavesItsLabel) {
    host.selectAnswers = {7};
    Select(0, 0, 3, 2);
    ExpectPart(doc.BufferImage, 0, 0, 3, 2, "buffer");
    EXPECT_TRUE(doc.BufferFilled);
    EXPECT_FALSE(doc.BufferLabelRaised);
    EXPECT_EQ(host.bufferChanges, 1);
    EXPECT_EQ(Log(), "Select Area From Left 0 Top 0, Right 3 Bottom 2, Copy to Buffer\r\n");
    ExpectPart(doc.WorkImage, 0, 0, 17, 13, "work image");
}

TEST_F(Selecting, CancelAndEmptySelectionsChangeNothing) {
    // One answer for each selection below. Crop and copy are chosen for areas with no pixels,
    // which must neither shrink the work image to nothing nor fill the clipboard.
    host.selectAnswers = {2, 6, 1};
    Select(1, 1, 8, 8);  // cancelled
    Select(5, 2, 5, 9);  // no width
    Select(30, 30, 40, 40);  // outside the picture
    ExpectPart(doc.WorkImage, 0, 0, 17, 13, "work image");
    EXPECT_FALSE(host.clipboard);
    EXPECT_EQ(Log(), "");
    EXPECT_EQ(host.selectDialogShowings, 3);
}

// --- Paste As Selection ---------------------------------------------------------

TEST(FocusRect, MarksEveryOtherEdgePixelAndTwiceGivesThePictureBack) {
    // Pictures one pixel wide or high have edges that coincide. Inverting each side separately
    // would hit the shared pixels twice and wipe the marks out.
    for (auto [w, h] : {std::pair{5, 4}, std::pair{1, 3}, std::pair{4, 1}, std::pair{1, 1}}) {
        TFastDIB pic = Flat(w, h, MakePixel(10, 20, 30));
        DrawFocusRect(pic);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const bool edge = x == 0 || y == 0 || x == w - 1 || y == h - 1;
                // Marked pixels are inverted, 255 - 10 = 245 and so on, which is why a second call
                // restores them.
                const TPixel24 want = edge && (x + y) % 2 == 0 ? MakePixel(245, 235, 225) : MakePixel(10, 20, 30);
                ASSERT_EQ(pic.PixelAt(y, x), want) << w << "x" << h << " at " << x << "," << y;
            }
        DrawFocusRect(pic);
        EXPECT_EQ(pic.PixelAt(0, 0), MakePixel(10, 20, 30));
    }
}

struct Pasting : Selecting {};

TEST_F(Pasting, NothingFloatsWithoutAClipboardPicture) {
    EXPECT_FALSE(doc.Floating.Start(doc));
    EXPECT_FALSE(doc.Floating.Floating());
    // With nothing to paste, the command stops before the dialog and before the snapshot.
    EXPECT_FALSE(PasteTransparentCommand(doc));
    EXPECT_EQ(host.transparentDialogShowings, 0);
    EXPECT_TRUE(doc.Undo.UndoEmpty());
}

TEST_F(Pasting, FloatingPasteIsStampedWhereItWasDraggedAfterThePress) {
    host.clipboard = Flat(4, 3, MakePixel(200, 100, 50));
    ASSERT_TRUE(doc.Floating.Start(doc));
    EXPECT_TRUE(doc.Floating.TimerEnabled());
    EXPECT_EQ(doc.Floating.PositionText(), "Left: 0 Top: 0");
    // The picture underneath is unchanged and no snapshot is taken yet.
    ExpectPart(doc.WorkImage, 0, 0, 17, 13, "before the stamp");
    EXPECT_TRUE(doc.Undo.UndoEmpty());
    // A move over it without a press stamps nothing.
    EXPECT_FALSE(doc.Floating.StampDue());

    doc.Floating.Press();
    doc.Floating.MoveTo(15, 2);
    EXPECT_EQ(doc.Floating.PositionText(), "Left: 15 Top: 2");
    EXPECT_TRUE(doc.Floating.StampDue());
    // The stamp is the row's routine, which writes the row's line.
    ASSERT_TRUE(RunRowNamed(doc, "AsSelection1"));
    EXPECT_FALSE(doc.Floating.Floating());
    EXPECT_FALSE(doc.Floating.TimerEnabled());
    for (int y = 0; y < 13; ++y)
        for (int x = 0; x < 17; ++x) {
            const bool inside = x >= 15 && y >= 2 && y < 5;
            // No dotted edge left in the stamp; clipped at the right edge.
            ASSERT_EQ(doc.WorkImage.PixelAt(y, x), inside ? MakePixel(200, 100, 50) : MakePixel(x, y, 7))
                << x << "," << y;
        }
    EXPECT_EQ(Log(), "Paste As Selection at Left 15, Top 2\r\n");
    EXPECT_EQ(host.status[4], "Idle...");
    doc.UndoCommand();
    ExpectPart(doc.WorkImage, 0, 0, 17, 13, "undone");
}

TEST_F(Pasting, ANewPasteReplacesTheFloatingPicture) {
    host.clipboard = Flat(4, 3, MakePixel(1, 1, 1));
    ASSERT_TRUE(doc.Floating.Start(doc));
    doc.Floating.MoveTo(5, 5);
    host.clipboard = Flat(2, 2, MakePixel(9, 9, 9));
    ASSERT_TRUE(doc.Floating.Start(doc));
    EXPECT_EQ(doc.Floating.Picture().Width(), 2);
    EXPECT_EQ(doc.Floating.Left(), 0);
    doc.Floating.Press();
    ASSERT_TRUE(doc.Floating.StampDue());
    doc.Floating.Stamp(doc);
    EXPECT_EQ(doc.WorkImage.PixelAt(1, 1), MakePixel(9, 9, 9));
    EXPECT_EQ(doc.WorkImage.PixelAt(2, 2), MakePixel(2, 2, 7));
    EXPECT_EQ(Log(), "") << "the stamp itself writes no line; the row's routine does";
}

// --- Paste Transparent ------------------------------------------------------------

TEST(DrawTransparent, LeavesTheChosenColourOutAndCutsOffTheRest) {
    TFastDIB target = Numbered(5, 4);
    // Wider than the target but lower: columns 5 and 6 are cut off, and rows 2 and 3 of the target
    // are not touched.
    TFastDIB clip(7, 2);
    clip.Fill(MakePixel(0, 255, 0));
    clip.PutPixel(0, 1, MakePixel(9, 9, 9));
    clip.PutPixel(1, 4, MakePixel(8, 8, 8));
    DrawTransparent(target, clip, MakePixel(0, 255, 0));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x) {
            TPixel24 want = MakePixel(x, y, 7);
            if (x == 1 && y == 0) want = MakePixel(9, 9, 9);
            if (x == 4 && y == 1) want = MakePixel(8, 8, 8);
            ASSERT_EQ(target.PixelAt(y, x), want) << x << "," << y;
        }
}

TEST(TransparentModel, TheSwatchFollowsTheChoice) {
    TransparentPasteModel m;
    m.Preset(RGBColour(1, 2, 3), RGBColour(4, 5, 6));
    EXPECT_EQ(m.Swatch, RGBColour(1, 2, 3));
    m.ChoosePen();
    EXPECT_EQ(m.Swatch, RGBColour(4, 5, 6));
    m.SwatchChosen(RGBColour(7, 7, 7));  // not the custom choice: ignored
    EXPECT_EQ(m.Swatch, RGBColour(4, 5, 6));
    m.ChooseCustom();
    EXPECT_EQ(m.Swatch, RGBColour(0, 0, 0));
    m.SwatchChosen(RGBColour(7, 8, 9));
    EXPECT_EQ(m.Swatch, RGBColour(7, 8, 9));
    m.ChooseNormal();
    m.ChooseCustom();
    EXPECT_EQ(m.Swatch, RGBColour(7, 8, 9));
    // A later Preset leaves a custom choice and its colour in place.
    m.Preset(RGBColour(1, 1, 1), RGBColour(2, 2, 2));
    EXPECT_EQ(m.Swatch, RGBColour(7, 8, 9));
}

TEST_F(Pasting, TransparentNormalUsesTheBottomLeftPixelAndKeepsTheSize) {
    TFastDIB clip = Flat(30, 2, MakePixel(50, 60, 70));  // wider than the picture
    clip.PutPixel(0, 2, MakePixel(1, 1, 1));
    clip.PutPixel(1, 3, MakePixel(2, 2, 2));
    host.clipboard = clip;
    host.transparentAnswers.push_back([](TransparentPasteModel& m) {
        EXPECT_EQ(m.Swatch, RGBColour(50, 60, 70));
        m.ReSize = false;
        return true;
    });
    ASSERT_TRUE(RunRowNamed(doc, "Transparent1"));
    EXPECT_EQ(doc.WorkImage.Width(), 17);
    for (int y = 0; y < 13; ++y)
        for (int x = 0; x < 17; ++x) {
            TPixel24 want = MakePixel(x, y, 7);
            if (x == 2 && y == 0) want = MakePixel(1, 1, 1);
            if (x == 3 && y == 1) want = MakePixel(2, 2, 2);
            ASSERT_EQ(doc.WorkImage.PixelAt(y, x), want) << x << "," << y;
        }
    EXPECT_EQ(doc.Display.PixelAt(0, 2), MakePixel(1, 1, 1));
    EXPECT_EQ(Log(), "Paste Transparent\r\n");
    EXPECT_EQ(doc.TransparentPaste.Captured, RGBColour(50, 60, 70));
    RunRowNamed(doc, "UnDo1");
    ExpectPart(doc.WorkImage, 0, 0, 17, 13, "undone");
}

TEST_F(Pasting, TransparentResizeStretchesTheClipToThePicture) {
    // 2 x 1: left half red, right half the leave-out colour after stretching.
    TFastDIB clip(2, 1);
    clip.PutPixel(0, 0, MakePixel(255, 0, 0));
    clip.PutPixel(0, 1, MakePixel(0, 0, 255));
    host.clipboard = clip;
    doc.PenColor = RGBColour(0, 0, 255);
    host.transparentAnswers.push_back([](TransparentPasteModel& m) {
        m.ChoosePen();
        return true;
    });
    ASSERT_TRUE(PasteTransparentCommand(doc));
    // Whole-number division picks the source column: x 8 gives 16 / 17 = 0, red, and x 9 gives 18
    // / 17 = 1, the blue that is left out. Columns 9 to 16 therefore keep the picture.
    for (int y = 0; y < 13; ++y)
        for (int x = 0; x < 17; ++x)
            ASSERT_EQ(doc.WorkImage.PixelAt(y, x), x * 2 / 17 == 0 ? MakePixel(255, 0, 0) : MakePixel(x, y, 7))
                << x << "," << y;
    // The choice stays for the next use.
    EXPECT_EQ(doc.TransparentPaste.Choice, TransparentChoice::Pen);
}

TEST_F(Pasting, TransparentOfOneColourPastesNothingAndCancelTakesNoSnapshot) {
    host.clipboard = Flat(3, 3, MakePixel(9, 9, 9));
    ASSERT_FALSE(RunRowNamed(doc, "Transparent1"));  // cancelled
    EXPECT_TRUE(doc.Undo.UndoEmpty());
    host.transparentAnswers.push_back([](TransparentPasteModel&) { return true; });
    ASSERT_TRUE(RunRowNamed(doc, "Transparent1"));
    ExpectPart(doc.WorkImage, 0, 0, 17, 13, "nothing visible");
    EXPECT_EQ(Log(), "Paste Transparent\r\n");
}

}  // namespace
