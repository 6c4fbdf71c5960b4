#include "tools/drawing_tools.h"

#include <gtest/gtest.h>

#include <limits>

#include "core/number_format.h"
#include "commands/session_commands.h"
#include "support/sketch.h"
#include "support/test_support.h"

namespace {

using Rows = std::vector<std::string>;

constexpr TColor kBlack = RGBColour(0, 0, 0);
constexpr TColor kWhite = RGBColour(255, 255, 255);
constexpr TColor kRed = RGBColour(255, 0, 0);

// Returns a copy of the pixel buffer, so a result kept in a test stays as it was while later drags
// change the picture.
std::vector<std::uint8_t> Bytes(const TFastDIB& pic) {
    return std::vector<std::uint8_t>(pic.Bits(), pic.Bits() + pic.ImageBytes());
}

struct Drawing : ::testing::Test {
    // Declaration order matters: doc is built from host and tools from doc, so each must be
    // constructed before the next and destroyed after it.
    ScriptedHost host;
    Session doc{host};
    DrawingTools tools{doc};
    std::string logPath;

    void SetUp() override {
        // White and coloured pixels stand out in a sketch of a black picture. The pen starts black
        // as well, so tests that need a visible stroke set another colour first.
        Picture(Flat(5, 5, MakePixel(0, 0, 0)));
        logPath = TempFolder() + "/VornLog.txt";
        std::string error;
        ASSERT_TRUE(doc.Log.StartNew(logPath, &error)) << error;
    }
    void Picture(TFastDIB pic) { doc.TakeNewPicture(std::move(pic)); }
    std::string Log() const { return ReadFile(logPath); }
    // A left drag through the given points, released at the last one.
    void Drag(std::initializer_list<std::pair<int, int>> points, MouseButton button = MouseButton::Left) {
        // The list must hold at least one point, because the first and last are read unchecked. A
        // single point gives a press and a release with no move; with more, the last point is both
        // moved to and released at.
        auto it = points.begin();
        tools.MouseDown(button, it->first, it->second);
        for (++it; it != points.end(); ++it) tools.MouseMove(it->first, it->second);
        const auto last = *(points.end() - 1);
        tools.MouseUp(button, last.first, last.second);
    }
    // After a release both images must match byte for byte; a rubber band left in Display would
    // show up here.
    void ExpectDisplayIsWork() { EXPECT_EQ(Bytes(doc.Display), Bytes(doc.WorkImage)); }
};

}  // namespace

TEST_F(Drawing, StartsWithTheFreeHandToolAndTheDocumentsColours) {
    EXPECT_EQ(tools.Tool(), DrawingTool::FreeHand);
    EXPECT_EQ(tools.PenSize, "2");
    EXPECT_EQ(tools.PenColour(), kBlack);
    EXPECT_EQ(tools.BrushColour(), kWhite);
    EXPECT_FALSE(tools.Filled);
    tools.SelectTool(DrawingTool::Fill);
    EXPECT_TRUE(tools.FillFlag());
    EXPECT_FALSE(tools.TextFlag());
    tools.SelectTool(DrawingTool::Text);
    EXPECT_TRUE(tools.TextFlag());
    EXPECT_FALSE(tools.FillFlag());
}

TEST_F(Drawing, AFreeHandClickPaintsNothingButTakesASnapshotAndLogs) {
    tools.SetPenColour(kWhite);
    const auto before = Bytes(doc.WorkImage);
    Drag({{2, 2}});
    // Free-hand paint comes from the segments between points, and a press and release at one point
    // give none.
    EXPECT_EQ(Bytes(doc.WorkImage), before);
    EXPECT_FALSE(doc.Undo.UndoEmpty());
    EXPECT_EQ(Log(), "FreeHand Drawing, Pen Size 2, Pen Color R: 255 G: 255 B: 255\r\n");
}

TEST_F(Drawing, AMiddleFreeHandClickPaintsNothingButLogsToo) {
    tools.SetPenColour(kWhite);
    tools.PenSize = "3";
    const auto before = Bytes(doc.WorkImage);
    Drag({{1, 1}, {3, 3}}, MouseButton::Middle);
    EXPECT_EQ(Bytes(doc.WorkImage), before);
    EXPECT_EQ(doc.Undo.UndoCount(), 1);
    EXPECT_EQ(Log(), "FreeHand Drawing, Pen Size 3, Pen Color R: 255 G: 255 B: 255\r\n");
    // The line tool's middle button stops before its log line.
    tools.SelectTool(DrawingTool::Line);
    Drag({{1, 1}, {3, 3}}, MouseButton::Middle);
    EXPECT_EQ(Bytes(doc.WorkImage), before);
    EXPECT_EQ(Log(), "FreeHand Drawing, Pen Size 3, Pen Color R: 255 G: 255 B: 255\r\n");
}

TEST_F(Drawing, AFreeHandStrokeJoinsItsSegmentsAndReachesTheWorkImageOnRelease) {
    tools.SetPenColour(kWhite);
    tools.PenSize = "1";
    tools.MouseDown(MouseButton::Left, 0, 2);
    tools.MouseMove(2, 2);
    tools.MouseMove(4, 4);
    // The end point of a segment is not painted: 0,2 to 2,2 sets columns 0 and 1, then 2,2 to 4,4
    // sets 2,2 and 3,3, and 4,4 stays black. The start of the next segment fills the gap left by
    // the one before.
    EXPECT_EQ(Sketch(doc.Display), (Rows{".....", ".....", "###..", "...#.", "....."}));
    EXPECT_EQ(Sketch(doc.WorkImage)[2], ".....") << "the work image changes only on release";
    EXPECT_EQ(host.status[2], "X: 4");
    EXPECT_EQ(host.status[3], "Y: 4");
    tools.MouseUp(MouseButton::Left, 4, 4);
    ExpectDisplayIsWork();
    EXPECT_FALSE(tools.Drawing());
}

TEST_F(Drawing, ALineShowsAnXorRubberBandAndThenThePenLine) {
    tools.SetPenColour(kRed);
    tools.PenSize = "1";
    doc.EffectLogName = "Twist";
    tools.SelectTool(DrawingTool::Line);
    tools.MouseDown(MouseButton::Left, 4, 0);
    tools.MouseMove(0, 0);
    tools.MouseMove(0, 4);
    // Drawing a band a second time with XOR restores the pixels, so the band to 0,0 has gone when
    // the one to 0,4 appears. The pen's red is not used until the release.
    EXPECT_EQ(Sketch(doc.Display), (Rows{"....#", "...#.", "..#..", ".#...", "....."}))
        << "only the last band is shown, in white";
    // This field holds absolute distances during a drag: from 4,0 to 0,4 gives 4 and 4 although x
    // went down. On release it goes back to EffectLogName.
    EXPECT_EQ(host.status[4], "Width: 4  Height: 4");
    tools.MouseUp(MouseButton::Left, 0, 4);
    EXPECT_EQ(Sketch(doc.WorkImage), (Rows{"....R", "...R.", "..R..", ".R...", "....."}));
    EXPECT_EQ(host.status[4], "Twist");
    EXPECT_EQ(Log(), "Line from X 4 Y 0 To X 0 Y 4, Pen Size 1, Pen Color R: 255 G: 0 B: 0, Pen Normal\r\n");
}

TEST_F(Drawing, EachPenModeCombinesLinesAndStrokesWithThePicture) {
    const TFastDIB picture = Gradient(5, 1, 0x12, 0x34, 0x56);
    const TColor pen = RGBColour(0x0F, 0xF0, 0x33);
    for (int mode = 0; mode < kPenModeCount; ++mode) {
        for (const DrawingTool tool : {DrawingTool::Line, DrawingTool::FreeHand}) {
            // Each round starts from the unpainted picture, because the expected colours combine
            // the pen with the original pixels once.
            Picture(picture);
            tools.SetPenColour(pen);
            tools.PenSize = "1";
            tools.SetPenMode(mode);
            tools.SelectTool(tool);
            Drag({{0, 0}, {2, 0}, {4, 0}});
            for (int x = 0; x < 5; ++x) {
                const TPixel24 d = picture.PixelAt(0, x), p = PixelOf(pen);
                const RasterOp op = kPenModes[static_cast<std::size_t>(mode)].op;
                // Column 4 is the unpainted end point. Column 2, where the two free-hand segments
                // meet, must be painted just once: under XOR a second pass would bring the
                // picture's colour back.
                const TPixel24 want = x == 4 ? d
                                             : MakePixel(ApplyRasterOp(op, p.r, d.r), ApplyRasterOp(op, p.g, d.g),
                                                         ApplyRasterOp(op, p.b, d.b));
                EXPECT_EQ(doc.WorkImage.PixelAt(0, x), want) << "mode " << mode << " tool " << int(tool) << " x " << x;
            }
        }
    }
    EXPECT_NE(Log().find(", Pen XORPen\r\n"), std::string::npos);
    EXPECT_NE(Log().find(", Pen NotCopyPen\r\n"), std::string::npos);
}

TEST_F(Drawing, NamedPenModeCases) {
    struct Case {
        const char* what;
        int mode;
        TColor pen;
        int lines;
        // When true, the picture must come out as it went in and want is not looked at.
        bool unchanged;
        TColor want;
    };
    // Not XOR undoes itself as XOR does: with picture byte 0x12 and pen byte 0x01 the first pass
    // gives 0xEC and the second gives 0x12 again. Not Copy ignores the picture, so pen 0 gives
    // 255.
    const Case cases[] = {
        {"XOR twice gives the picture back", 11, RGBColour(0x5A, 0xC3, 0x99), 2, true, 0},
        {"Not Copy with a black pen paints white", 7, kBlack, 1, false, kWhite},
        {"Mask with a white pen changes nothing", 2, kWhite, 1, true, 0},
        {"Not XOR twice gives the picture back", 10, RGBColour(1, 2, 3), 2, true, 0},
    };
    for (const auto& c : cases) {
        Picture(Gradient(7, 5));
        const auto before = Bytes(doc.WorkImage);
        tools.SetPenColour(c.pen);
        tools.SetPenMode(c.mode);
        tools.SelectTool(DrawingTool::Line);
        tools.PenSize = "3";
        for (int i = 0; i < c.lines; ++i) Drag({{1, 1}, {3, 2}, {5, 3}});
        if (c.unchanged) {
            EXPECT_EQ(Bytes(doc.WorkImage), before) << c.what;
        } else {
            // PixelAt takes the row first, so this is x 3, y 2, the middle of the line from 1,1 to
            // 5,3.
            EXPECT_EQ(ColourOf(doc.WorkImage.PixelAt(2, 3)), c.want) << c.what;
        }
        ExpectDisplayIsWork();
    }
}

TEST_F(Drawing, AnUnknownPenModeDrawsAsNormal) {
    tools.SetPenColour(kRed);
    tools.PenSize = "1";
    tools.SetPenMode(13);
    tools.SelectTool(DrawingTool::Line);
    Drag({{0, 0}, {2, 0}});
    EXPECT_EQ(Sketch(doc.WorkImage)[0], "RR...");
    EXPECT_NE(Log().find(", Pen Normal\r\n"), std::string::npos);
}

TEST_F(Drawing, EllipsesAndRectanglesIgnoreThePenModeAndHonourTheFill) {
    struct Case {
        DrawingTool tool;
        bool filled;
        std::pair<int, int> from, to;
        Rows want;
        const char* log;
    };
    // The right and bottom edges are left out after the corners are sorted: 0,0 to 5,5 covers 0 to
    // 4, and 4,4 to 1,1 covers 1 to 3. The log keeps the corners in drag order.
    const Case cases[] = {
        {DrawingTool::Rectangle, false, {0, 0}, {5, 5},
         {"RRRRR", "R...R", "R...R", "R...R", "RRRRR"},
         "Rectangle from X 0 Y 0, To X 5 Y 5, Pen Size 1, Pen Color R: 255 G: 0 B: 0, Brush Color R: 255 G: "
         "255 B: 255, Not Filled"},
        {DrawingTool::Rectangle, true, {4, 4}, {1, 1},
         {".....", ".RRR.", ".R#R.", ".RRR.", "....."},
         "Rectangle from X 4 Y 4, To X 1 Y 1, Pen Size 1, Pen Color R: 255 G: 0 B: 0, Brush Color R: 255 G: "
         "255 B: 255, Filled"},
        {DrawingTool::Ellipse, false, {5, 0}, {0, 5},
         {".RRR.", "R...R", "R...R", "R...R", ".RRR."},
         "Ellipse from X 5 Y 0, To X 0 Y 5, Pen Size 1, Pen Color R: 255 G: 0 B: 0, Brush Color R: 255 G: 255 "
         "B: 255, Not Filled"},
        {DrawingTool::Ellipse, true, {0, 0}, {5, 5},
         {".RRR.", "R###R", "R###R", "R###R", ".RRR."},
         "Ellipse from X 0 Y 0, To X 5 Y 5, Pen Size 1, Pen Color R: 255 G: 0 B: 0, Brush Color R: 255 G: 255 "
         "B: 255, Filled"},
    };
    for (const auto& c : cases) {
        Picture(Flat(5, 5, MakePixel(0, 0, 0)));
        std::string error;
        ASSERT_TRUE(doc.Log.StartNew(logPath, &error));
        tools.SetPenColour(kRed);
        tools.SetPenMode(11);  // XOR: not for shapes
        tools.PenSize = "1";
        tools.Filled = c.filled;
        tools.SelectTool(c.tool);
        // The drag wanders before it settles: no trace of the bands stays.
        Drag({c.from, {2, 3}, {1, 4}, c.to});
        EXPECT_EQ(Sketch(doc.WorkImage), c.want) << c.log;
        EXPECT_EQ(Log(), std::string(c.log) + "\r\n");
        ExpectDisplayIsWork();
    }
}

TEST_F(Drawing, AReleaseAwayFromTheLastMoveStillRemovesTheBand) {
    tools.SetPenColour(kRed);
    tools.PenSize = "1";
    tools.SelectTool(DrawingTool::Rectangle);
    tools.MouseDown(MouseButton::Left, 0, 0);
    tools.MouseMove(4, 4);
    // The band on screen runs to 4,4, so erasing has to use the point of the last move. An XOR at
    // 3,3 would leave the old band and add another.
    tools.MouseUp(MouseButton::Left, 3, 3);
    EXPECT_EQ(Sketch(doc.WorkImage), (Rows{"RRR..", "R.R..", "RRR..", ".....", "....."}));
}

TEST_F(Drawing, FloodFillPaintsTheAreaOnPressAndLogs) {
    Picture(FromSketch({".....", ".###.", ".#.#.", ".###.", "....."}));
    tools.SetBrushColour(kRed);
    tools.SetPenMode(11);
    tools.SelectTool(DrawingTool::Fill);
    // Filling happens on the press and takes the middle button too. It starts in the lower left
    // corner, and the white ring stops it, so the black centre at 2,2 stays black.
    tools.MouseDown(MouseButton::Middle, 0, 4);
    EXPECT_EQ(Sketch(doc.Display), (Rows{"RRRRR", "R###R", "R#.#R", "R###R", "RRRRR"}));
    EXPECT_EQ(Log(), "FloodFill at location X 0 Y 4, Brush Color R: 255 G: 0 B: 0\r\n");
    const int repaints = host.repaints;
    tools.MouseUp(MouseButton::Middle, 0, 4);
    ExpectDisplayIsWork();
    EXPECT_GT(host.repaints, repaints);
    EXPECT_EQ(Log(), "FloodFill at location X 0 Y 4, Brush Color R: 255 G: 0 B: 0\r\n") << "no second line";
    doc.UndoCommand();
    EXPECT_EQ(Sketch(doc.WorkImage)[0], ".....");
}

TEST_F(Drawing, FillingAnAreaOfTheBrushColourChangesNothing) {
    tools.SetBrushColour(kBlack);
    tools.SelectTool(DrawingTool::Fill);
    const auto before = Bytes(doc.WorkImage);
    // Old and new colour are equal here, a case in which a fill that tells painted from unpainted
    // by colour alone cannot see its own progress.
    Drag({{1, 1}});
    EXPECT_EQ(Bytes(doc.WorkImage), before);
}

TEST_F(Drawing, TheEyedropperTakesThePenColourAndUndoGivesTheSamePicture) {
    Picture(Gradient(5, 5));
    int changes = 0;
    tools.Subscribe([&] { ++changes; });
    tools.SelectTool(DrawingTool::EyeDropper);
    const auto before = Bytes(doc.WorkImage);
    const TColor brush = tools.BrushColour();
    Drag({{3, 1}});
    EXPECT_EQ(tools.PenColour(), ColourOf(Gradient(5, 5).PixelAt(1, 3)));
    EXPECT_EQ(doc.PenColor, tools.PenColour());
    EXPECT_EQ(tools.BrushColour(), brush);
    // The two notifications span both the choice of the tool and the picked colour.
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(Log(), "Eyedropper at location X 3 Y 1\r\n");
    EXPECT_FALSE(doc.Undo.UndoEmpty());
    doc.UndoCommand();
    EXPECT_EQ(Bytes(doc.WorkImage), before);
}

TEST_F(Drawing, UndoTakesBackOneStroke) {
    tools.SetPenColour(kWhite);
    const auto black = Bytes(doc.WorkImage);
    Drag({{0, 0}, {4, 4}});
    const auto first = Bytes(doc.WorkImage);
    Drag({{0, 4}, {4, 0}});
    EXPECT_NE(Bytes(doc.WorkImage), first);
    doc.UndoCommand();
    EXPECT_EQ(Bytes(doc.WorkImage), first);
    doc.UndoCommand();
    EXPECT_EQ(Bytes(doc.WorkImage), black);
    ExpectDisplayIsWork();
}

TEST_F(Drawing, APenSizeThatIsNoNumberIsRefusedAndChangesNothing) {
    tools.PenSize = "2x";
    tools.SetPenColour(kWhite);
    Drag({{0, 0}, {4, 4}});
    // One error for a press, a move and a release shows that the refused press starts no drag.
    ASSERT_EQ(host.errors.size(), 1u);
    EXPECT_EQ(host.errors[0], InvalidIntegerMessage("2x"));
    EXPECT_TRUE(doc.Undo.UndoEmpty());
    EXPECT_EQ(Sketch(doc.WorkImage)[2], ".....");
    EXPECT_EQ(Log(), "");
    // The pen size field is not read by tools that do not draw with it.
    tools.SelectTool(DrawingTool::EyeDropper);
    Drag({{0, 0}});
    EXPECT_EQ(host.errors.size(), 1u);
}

TEST_F(Drawing, ThePenSizeIsLoggedAsTyped) {
    tools.PenSize = " 3";
    Drag({{0, 0}});
    // The leading space passes the number check and is kept in the text, hence two spaces before
    // the 3.
    EXPECT_EQ(Log(), "FreeHand Drawing, Pen Size  3, Pen Color R: 0 G: 0 B: 0\r\n");
}

TEST_F(Drawing, TheRightButtonIsLeftToThePopUpMenu) {
    tools.SetPenColour(kWhite);
    Drag({{0, 0}, {4, 4}}, MouseButton::Right);
    EXPECT_TRUE(doc.Undo.UndoEmpty());
    EXPECT_EQ(Log(), "");
}

TEST_F(Drawing, TheMiddleButtonTakesASnapshotButDrawsNoShape) {
    tools.SetPenColour(kWhite);
    tools.SelectTool(DrawingTool::Rectangle);
    Drag({{0, 0}, {4, 4}});  // an earlier press point
    const auto before = Bytes(doc.WorkImage);
    Drag({{1, 1}, {3, 3}}, MouseButton::Middle);
    EXPECT_EQ(Bytes(doc.WorkImage), before);
    EXPECT_EQ(doc.Undo.UndoCount(), 2);
}

TEST_F(Drawing, ASecondButtonDuringADragIsIgnored) {
    tools.SetPenColour(kRed);
    tools.PenSize = "1";
    tools.SelectTool(DrawingTool::Rectangle);
    tools.MouseDown(MouseButton::Left, 0, 0);
    tools.MouseMove(3, 3);
    tools.MouseDown(MouseButton::Middle, 2, 2);
    // Neither the press nor the release of the other button may end the left drag, move its start
    // from 0,0 or add a snapshot.
    tools.MouseUp(MouseButton::Middle, 2, 2);
    EXPECT_TRUE(tools.Drawing());
    tools.MouseUp(MouseButton::Left, 3, 3);
    EXPECT_EQ(Sketch(doc.WorkImage), (Rows{"RRR..", "R.R..", "RRR..", ".....", "....."}));
    EXPECT_EQ(doc.Undo.UndoCount(), 1);
}

TEST_F(Drawing, TheSelectToolDrawsADashedBandAndHandsOverTheRawPoints) {
    Picture(Gradient(9, 9));
    const auto before = Bytes(doc.WorkImage);
    tools.PenSize = "nonsense";  // select does not read it
    tools.SelectTool(DrawingTool::Select);
    std::vector<int> seen;
    bool bandShown = false;
    tools.onSelectRelease = [&](int x1, int y1, int x2, int y2) {
        seen = {x1, y1, x2, y2};
        // The callback runs while the band is still in Display, so a handler that asks the user
        // something does so with the band visible.
        bandShown = Bytes(doc.Display) != before;
    };
    tools.MouseDown(MouseButton::Left, 8, 7);
    EXPECT_EQ(tools.Pen().width, 1);
    EXPECT_EQ(tools.Pen().style, PenStyle::Dash);
    tools.MouseMove(1, 2);
    EXPECT_EQ(host.status[4], "Width: 7  Height: 5");
    tools.MouseUp(MouseButton::Left, 1, 2);
    EXPECT_EQ(seen, (std::vector<int>{8, 7, 1, 2}));
    EXPECT_TRUE(bandShown);
    EXPECT_EQ(Bytes(doc.WorkImage), before);
    ExpectDisplayIsWork();
    EXPECT_EQ(host.status[4], "Idle...");
    EXPECT_EQ(tools.Pen().style, PenStyle::Solid);
    EXPECT_TRUE(host.errors.empty());
}

TEST_F(Drawing, TheTextToolStartsOnPressAndAPendingTextSetsTheDrawingFlag) {
    tools.SelectTool(DrawingTool::Text);
    std::vector<int> at;
    tools.onTextPress = [&](int x, int y) { at = {x, y}; };
    tools.MouseDown(MouseButton::Left, 2, 3);
    EXPECT_EQ(at, (std::vector<int>{2, 3}));
    EXPECT_FALSE(doc.Undo.UndoEmpty());
    // With this flag set, Drawing is true after a move and the release clears it; the tool writes
    // no log line of its own.
    tools.TextPending = true;
    tools.MouseMove(1, 1);
    EXPECT_TRUE(tools.Drawing());
    tools.MouseUp(MouseButton::Left, 1, 1);
    EXPECT_FALSE(tools.Drawing());
    EXPECT_EQ(Log(), "");
}

TEST_F(Drawing, ThePenMenusTableNamesTheItemsAndLogNames) {
    // The index into kPenModes is what SetPenMode takes and doc.PenMode stores, so reordering the
    // table would change the meaning of a mode number.
    EXPECT_EQ(kPenModes[0].menuItem, "Normal1");
    EXPECT_EQ(kPenModes[11].menuItem, "XORPen1");
    EXPECT_EQ(kPenModes[10].logName, "NotXORPen");
    EXPECT_EQ(kPenModes[3].op, RasterOp::MaskPenNot);
    EXPECT_EQ(ToolInfoOf(DrawingTool::EyeDropper).cursor, "EYEDROP");
    EXPECT_EQ(ToolInfoOf(DrawingTool::Fill).hotY, 25);
    int changes = 0;
    tools.Subscribe([&] { ++changes; });
    tools.SetPenMode(5);
    EXPECT_EQ(doc.PenMode, 5);
    EXPECT_EQ(changes, 1);
}

TEST_F(Drawing, TheColourButtonsAskTheHostAndCancelKeepsTheColour) {
    host.colourAnswers = {kRed, std::nullopt};
    EXPECT_TRUE(tools.ChoosePenColour());
    EXPECT_EQ(doc.PenColor, kRed);
    EXPECT_EQ(tools.Pen().colour, kRed) << "the canvas pen follows at once";
    EXPECT_FALSE(tools.ChooseBrushColour());
    EXPECT_EQ(doc.BrushColor, kWhite);
    // Each dialog opens on the colour then in use, black for the pen and white for the brush.
    EXPECT_EQ(host.colourInitials, (std::vector<TColor>{kBlack, kWhite}));
}

namespace {

// The shape's size in the status bar is worked out in 64 bits: a drag from
// one end of the int range to the other shows its true size.
TEST_F(Drawing, TheShapeSizeOfADragAcrossTheWholeIntRange) {
    tools.SelectTool(DrawingTool::Select);
    tools.MouseDown(MouseButton::Left, std::numeric_limits<int>::min(), 0);
    tools.MouseMove(std::numeric_limits<int>::max(), 3);
    EXPECT_EQ(host.status[4], "Width: 4294967295  Height: 3");
}

}  // namespace

namespace {

// With Wrap Tools a press at the far end of the int range is the picture
// pixel it repeats, worked out without overflow.
TEST_F(Drawing, AWrappedPressAtTheEndOfTheIntRangeIsAPicturePixel) {
    doc.WrapTools = true;
    tools.SelectTool(DrawingTool::EyeDropper);
    Picture(Gradient(5, 5));
    const int min = std::numeric_limits<int>::min();  // -2^31 = 2 (mod 5)
    tools.MouseDown(MouseButton::Left, min, min + 1);
    tools.MouseUp(MouseButton::Left, min, min + 1);
    EXPECT_EQ(doc.PenColor, ColourOf(doc.Display.PixelAt(3, 2)));
}

}  // namespace
