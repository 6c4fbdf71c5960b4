#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include "commands/session_commands.h"
#include "support/sketch.h"
#include "support/test_support.h"
#include "tools/drawing_tools.h"
#include "ui/display_tools.h"
#include "ui/display_view.h"
#include "ui/tool_palette.h"

namespace {

using Rows = std::vector<std::string>;

// A document on a small black picture, its display view with the adapter,
// and the tool box's drawing section.
struct Bench {
    // Members are built in this order and destroyed in reverse. The document takes the host, the
    // tools take the document and the palette takes the tools, so none may move above the one it
    // is built from.
    ScriptedHost host;
    Session doc{host};
    DrawingTools tools{doc};
    DisplayView view;
    DisplayTools* adapter;
    ToolPalette palette{tools};
    std::string logPath = TempFolder() + "/VornLog.txt";

    explicit Bench(TFastDIB picture = Flat(5, 5, MakePixel(0, 0, 0))) {
        doc.TakeNewPicture(std::move(picture));
        view.SetPicture(&doc.Display);
        adapter = new DisplayTools(tools, &view);
        std::string error;
        EXPECT_TRUE(doc.Log.StartNew(logPath, &error)) << error;
    }

    void Send(QEvent::Type type, Qt::MouseButton button, int x, int y,
              Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        const QPointF local(x + 0.25, y + 0.75);
        QMouseEvent event(type, local, view.mapToGlobal(local), type == QEvent::MouseMove ? Qt::NoButton : button,
                          held, modifiers);
        QApplication::sendEvent(&view, &event);
    }
    void Drag(std::initializer_list<QPoint> points, Qt::MouseButton button = Qt::LeftButton) {
        auto it = points.begin();
        Send(QEvent::MouseButtonPress, button, it->x(), it->y());
        QPoint last = *it;
        for (++it; it != points.end(); ++it) {
            Send(QEvent::MouseMove, button, it->x(), it->y());
            last = *it;
        }
        Send(QEvent::MouseButtonRelease, button, last.x(), last.y());
    }
};

// Reads the middle of the 14 by 14 icon, away from its edges, without the alpha byte.
QRgb SwatchColour(QPushButton* b) { return b->icon().pixmap(14, 14).toImage().pixel(7, 7) & 0xFFFFFF; }

}  // namespace

TEST(ToolPalette, ShowsTheToolsAndForwardsClicksAndEdits) {
    Bench b;
    for (const ToolInfo& info : kTools)
        EXPECT_NE(b.palette.findChild<QToolButton*>(QString::fromUtf8(info.button.data(), int(info.button.size()))),
                  nullptr)
            << info.button;
    EXPECT_TRUE(b.palette.ToolButton(DrawingTool::FreeHand)->isChecked());
    EXPECT_EQ(b.palette.PenSizeField()->text(), "2");
    b.palette.ToolButton(DrawingTool::Rectangle)->click();
    EXPECT_EQ(b.tools.Tool(), DrawingTool::Rectangle);
    EXPECT_FALSE(b.palette.ToolButton(DrawingTool::FreeHand)->isChecked());
    // Without the selection the typed 7 would be added to the "2" in the field.
    b.palette.PenSizeField()->selectAll();
    QTest::keyClicks(b.palette.PenSizeField(), "7");
    EXPECT_EQ(b.tools.PenSize, "7");
    b.palette.FillBox()->click();
    EXPECT_TRUE(b.tools.Filled);
}

TEST(ToolPalette, ColourButtonsAskForAColourAndShowIt) {
    Bench b;
    EXPECT_EQ(SwatchColour(b.palette.PenButton()), 0x000000u);
    EXPECT_EQ(SwatchColour(b.palette.BrushButton()), 0xFFFFFFu);
    // Only one answer is queued, so the second request, from the brush button, finds none and
    // leaves the brush white.
    b.host.colourAnswers = {RGBColour(0x12, 0x34, 0x56)};
    b.palette.PenButton()->click();
    EXPECT_EQ(b.doc.PenColor, RGBColour(0x12, 0x34, 0x56));
    EXPECT_EQ(SwatchColour(b.palette.PenButton()), 0x123456u);
    b.palette.BrushButton()->click();  // cancelled
    EXPECT_EQ(b.doc.BrushColor, RGBColour(255, 255, 255));
}

TEST(DisplayTools, AStrokeThroughTheDisplayReachesTheWorkImage) {
    Bench b;
    b.tools.SetPenColour(RGBColour(255, 255, 255));
    b.palette.PenSizeField()->selectAll();
    QTest::keyClicks(b.palette.PenSizeField(), "1");
    b.Drag({{0, 2}, {2, 2}, {4, 2}});
    // The end point is not painted: a stroke from x = 0 to x = 4 fills columns 0 to 3.
    EXPECT_EQ(Sketch(b.doc.WorkImage), (Rows{".....", ".....", "####.", ".....", "....."}));
    EXPECT_EQ(b.host.status[2], "X: 4");
    EXPECT_EQ(ReadFile(b.logPath), "FreeHand Drawing, Pen Size 1, Pen Color R: 255 G: 255 B: 255\r\n");
    b.doc.UndoCommand();
    // One undo takes back the whole stroke, not just its last segment.
    EXPECT_EQ(Sketch(b.doc.WorkImage)[2], ".....");
}

TEST(DisplayTools, ShapesAndTheRightButton) {
    Bench b;
    b.tools.SetPenColour(RGBColour(255, 0, 0));
    b.tools.PenSize = "1";
    b.palette.ToolButton(DrawingTool::Rectangle)->click();
    b.Drag({{4, 4}, {2, 2}, {1, 1}});
    // The rectangle from (4, 4) to (1, 1) covers 1 to 3 both ways, as the larger edge is left out.
    // The intermediate point (2, 2) must leave no trace.
    EXPECT_EQ(Sketch(b.doc.WorkImage), (Rows{".....", ".RRR.", ".R.R.", ".RRR.", "....."}));
    const int snapshots = b.doc.Undo.UndoCount();
    b.Drag({{0, 0}, {4, 4}}, Qt::RightButton);
    // A right button drag draws nothing and must not take an undo snapshot either.
    EXPECT_EQ(b.doc.Undo.UndoCount(), snapshots);
    EXPECT_EQ(Sketch(b.doc.WorkImage)[0], ".....");
}

TEST(DisplayTools, TheEyedropperShowsThePickedColourOnThePenButton) {
    Bench b(Gradient(5, 5));
    b.palette.ToolButton(DrawingTool::EyeDropper)->click();
    b.Drag({{2, 3}});
    // PixelAt takes the row first, so the click at X 2, Y 3 is pixel (3, 2).
    const TPixel24 p = Gradient(5, 5).PixelAt(3, 2);
    EXPECT_EQ(b.doc.PenColor, ColourOf(p));
    EXPECT_EQ(SwatchColour(b.palette.PenButton()), qRgb(p.r, p.g, p.b) & 0xFFFFFFu);
    EXPECT_EQ(ReadFile(b.logPath), "Eyedropper at location X 2 Y 3\r\n");
}

TEST(DisplayTools, FloodFillWithTheMiddleButton) {
    Bench b(FromSketch({".....", ".###.", ".#.#.", ".###.", "....."}));
    b.tools.SetBrushColour(RGBColour(255, 0, 0));
    b.palette.ToolButton(DrawingTool::Fill)->click();
    b.Drag({{2, 2}}, Qt::MiddleButton);
    // The fill stays inside the ring, so only the single pixel in its middle changes.
    EXPECT_EQ(Sketch(b.doc.WorkImage), (Rows{".....", ".###.", ".#R#.", ".###.", "....."}));
}

TEST(DisplayTools, TheDisplayShowsTheToolsCursor) {
    Bench b;
    EXPECT_EQ(b.view.cursor().shape(), Qt::BitmapCursor);
    EXPECT_EQ(b.view.cursor().hotSpot(), QPoint(10, 23));
    b.palette.ToolButton(DrawingTool::EyeDropper)->click();
    EXPECT_EQ(b.view.cursor().hotSpot(), QPoint(6, 26));
    EXPECT_EQ(b.view.cursor().pixmap().size(), QSize(32, 32));
    b.palette.ToolButton(DrawingTool::Text)->click();
    EXPECT_EQ(b.view.cursor().shape(), Qt::IBeamCursor);
}

TEST(ToolPalette, TheCloneBrushSitsBesideTheOtherToolsAndCtrlClickSetsItsSource) {
    Bench b(FromSketch({"....#", ".....", ".....", ".....", "....."}));
    QToolButton* clone = b.palette.findChild<QToolButton*>("bClone");
    ASSERT_NE(clone, nullptr);
    EXPECT_FALSE(clone->toolTip().isEmpty());
    clone->click();
    EXPECT_EQ(b.tools.Tool(), DrawingTool::Clone);
    b.palette.PenSizeField()->selectAll();
    QTest::keyClicks(b.palette.PenSizeField(), "0");
    // Ctrl+click on the white pixel: the source, and no undo step.
    b.Send(QEvent::MouseButtonPress, Qt::LeftButton, 4, 0, Qt::ControlModifier);
    b.Send(QEvent::MouseButtonRelease, Qt::LeftButton, 4, 0, Qt::ControlModifier);
    ASSERT_TRUE(b.tools.HasCloneSource());
    EXPECT_EQ(b.tools.CloneSource(), (ClonePoint{4, 0}));
    EXPECT_EQ(b.doc.Undo.UndoCount(), 0);
    EXPECT_EQ(Sketch(b.doc.WorkImage), (Rows{"....#", ".....", ".....", ".....", "....."}));
    // A drag paints from there: the white pixel and the black ones after it.
    b.Drag({QPoint(1, 2), QPoint(0, 2)});
    EXPECT_EQ(Sketch(b.doc.WorkImage), (Rows{"....#", ".....", ".#...", ".....", "....."}));
    EXPECT_EQ(b.doc.Undo.UndoCount(), 1);
}
