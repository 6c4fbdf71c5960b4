#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include "commands/panel_model.h"
#include "commands/session_commands.h"
#include "support/sketch.h"
#include "support/test_support.h"
#include "tools/drawing_tools.h"
#include "tools/text_tool.h"
#include "ui/display_tools.h"
#include "ui/display_view.h"
#include "ui/floating_views.h"
#include "ui/tool_box.h"
#include "ui/view_menu.h"
#include "ui/vorn_tile.h"

namespace {

// A document, its display view at a zoom, and the tools' adapter.
struct Zoomed {
    ScriptedHost host;
    Session doc{host};
    DrawingTools tools{doc};
    // The panel owns the view and deletes it. Being declared after doc and tools, it is destroyed
    // before them, so the view never outlives the display picture it points to.
    QWidget panel;
    DisplayView* view = new DisplayView(&panel);
    std::string logPath = TempFolder() + "/VornLog.txt";

    Zoomed(TFastDIB picture, ZoomStep zoom, bool tiled = false) {
        doc.TakeNewPicture(std::move(picture));
        view->SetPicture(&doc.Display);
        // The viewport takes an index into kZoomSteps, so the fraction is looked up first. A
        // fraction missing from the table would leave the view at its starting zoom.
        for (int i = 0; i < static_cast<int>(kZoomSteps.size()); ++i)
            if (kZoomSteps[i].num == zoom.num && kZoomSteps[i].den == zoom.den) view->Viewport().SetStepIndex(i);
        view->Viewport().SetTiled(tiled);
        // Comes after both the zoom and the tiling are set, so that the widget's size is worked
        // out from the two together.
        view->ViewChanged();
        new DisplayTools(tools, view);
        tools.SetPenColour(RGBColour(255, 255, 255));
        tools.PenSize = "1";
        std::string error;
        EXPECT_TRUE(doc.Log.StartNew(logPath, &error)) << error;
    }
    void Send(QEvent::Type type, int x, int y) {
        // Follows Qt's rules for mouse events: a move names no button but lists the held ones, and
        // a release no longer lists the button let go.
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
        // Aims at the middle of the widget pixel. The receiver has to cut the fraction off:
        // rounding would turn 3.5 into 4 and shift every tool by one.
        const QPointF local(x + 0.5, y + 0.5);
        QMouseEvent event(type, local, view->mapToGlobal(local), button, held, Qt::NoModifier);
        QApplication::sendEvent(view, &event);
    }
    void Drag(QPoint from, QPoint to) {
        Send(QEvent::MouseButtonPress, from.x(), from.y());
        Send(QEvent::MouseMove, to.x(), to.y());
        Send(QEvent::MouseButtonRelease, to.x(), to.y());
    }
    std::string Log() const { return ReadFile(logPath); }
    // Paints straight into an image of the widget's size, so pixels can be compared without
    // showing a window.
    QImage Painted() const {
        QImage shown(view->size(), QImage::Format_RGB32);
        QPainter painter(&shown);
        view->PaintView(painter, shown.rect());
        return shown;
    }
};

QRgb Rgb(TPixel24 p) { return qRgb(p.r, p.g, p.b); }

}  // namespace

// Every tool receives picture pixels: the log lines name them, at zooms 1/4,
// 1, 3 and 16, plainly and in the tiled view.
TEST(DisplayZoom, ToolsGetPicturePixelsAtEveryZoom) {
    struct Case { ZoomStep zoom; bool tiled; QPoint from, to; const char* line; };
    // At 1/4 a widget pixel stands for four picture pixels, so 1, 2 becomes 4, 8; at 16, 31 / 16
    // is 1 and 47 / 16 is 2. Tiled at 3 the centre copy starts at 20 * 3 = 60, so 59 lies one
    // widget pixel before it and must round down to -1, not towards zero to 0.
    const Case cases[] = {
        {{1, 4}, false, {1, 2}, {4, 0}, "Line from X 4 Y 8 To X 16 Y 0"},
        {{1, 1}, false, {3, 2}, {17, 9}, "Line from X 3 Y 2 To X 17 Y 9"},
        {{3, 1}, false, {5, 3}, {59, 2}, "Line from X 1 Y 1 To X 19 Y 0"},
        {{16, 1}, false, {31, 47}, {16, 320}, "Line from X 1 Y 2 To X 1 Y 20"},
        {{1, 1}, true, {21, 22}, {25, 39}, "Line from X 1 Y 2 To X 5 Y 19"},
        {{3, 1}, true, {60, 61}, {59, 59}, "Line from X 0 Y 0 To X -1 Y -1"},
        {{1, 4}, true, {5, 5}, {6, 6}, "Line from X 0 Y 0 To X 4 Y 4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Zoomed z(Flat(20, 20, MakePixel(0, 0, 0)), c.zoom, c.tiled);
        z.tools.SelectTool(DrawingTool::Line);
        z.Drag(c.from, c.to);
        // Only the part before the first comma is compared, which leaves out the pen's details.
        EXPECT_EQ(z.Log().substr(0, z.Log().find(',')), c.line);
    }
}

TEST(DisplayZoom, ThePanelsShowPicturePixelsAndTheEyedropperReadsThem) {
    Zoomed z(Gradient(6, 6), {3, 1});
    // 14 / 3 is 4 and 9 / 3 is 3, cut down to whole picture pixels.
    z.Send(QEvent::MouseMove, 14, 9);
    EXPECT_EQ(z.host.status[2], "X: 4");
    EXPECT_EQ(z.host.status[3], "Y: 3");
    z.tools.SelectTool(DrawingTool::EyeDropper);
    z.Send(QEvent::MouseButtonPress, 14, 9);
    z.Send(QEvent::MouseButtonRelease, 14, 9);
    EXPECT_EQ(z.tools.PenColour(), ColourOf(At(Gradient(6, 6), 4, 3)));
}

// With Wrap Tools a press on a side copy of the tiled view paints the
// picture pixel it shows.
TEST(DisplayZoom, TheTiledViewsSideCopiesPaintThePictureWithWrapTools) {
    Zoomed z(Flat(5, 5, MakePixel(0, 0, 0)), {1, 1}, true);
    // Has to be on before the press: with it off, a fill that starts beside the picture does
    // nothing.
    z.doc.WrapTools = true;
    z.tools.SelectTool(DrawingTool::Fill);
    z.tools.SetBrushColour(RGBColour(255, 0, 0));
    // The centre copy starts at 5, 5, so the press lies at -4, 8 from it, which wraps by 5 to 1,
    // 3.
    z.Send(QEvent::MouseButtonPress, 1, 13);  // bottom-left copy, picture (1, 3)
    z.Send(QEvent::MouseButtonRelease, 1, 13);
    EXPECT_EQ(z.Log(), "FloodFill at location X 1 Y 3, Brush Color R: 255 G: 0 B: 0\r\n");
    // Every copy shows the change: the view paints from the one display.
    const QImage shown = z.Painted();
    // The picture is one flat colour, so the fill covers it all; the points lie in the top-left,
    // centre and bottom-right copies.
    for (QPoint at : {QPoint(1, 1), QPoint(7, 7), QPoint(13, 12)}) EXPECT_EQ(shown.pixel(at), qRgb(255, 0, 0));
}

TEST(DisplayZoom, PaintsCrispPixelsEachCopyAndTheCentreFrame) {
    const TFastDIB p = Gradient(4, 3);
    {
        Zoomed z(TFastDIB(p), {3, 1});
        EXPECT_EQ(z.view->size(), QSize(12, 9));
        const QImage shown = z.Painted();
        // Each picture pixel must be an even 3 x 3 block; smoothing while scaling would blend the
        // colours where blocks meet.
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 12; ++x) ASSERT_EQ(shown.pixel(x, y), Rgb(At(p, x / 3, y / 3))) << x << "," << y;
    }
    {
        Zoomed z(TFastDIB(p), {1, 1}, true);
        EXPECT_EQ(z.view->size(), QSize(12, 9));
        // Tiling lays three copies each way, so the 4 x 3 picture gives 12 x 9 and its centre copy
        // starts one picture in, at 4, 3.
        EXPECT_EQ(z.view->PictureRect(), QRect(4, 3, 4, 3));
        const QImage shown = z.Painted();
        // The centre copy untouched; the frame runs just outside it.
        for (int y = 3; y < 6; ++y)
            for (int x = 4; x < 8; ++x) ASSERT_EQ(shown.pixel(x, y), Rgb(At(p, x % 4, y % 3))) << x << "," << y;
        EXPECT_EQ(shown.pixel(0, 0), Rgb(At(p, 0, 0)));
        EXPECT_EQ(shown.pixel(10, 7), Rgb(At(p, 2, 1)));
        // The centre copy covers x 4 to 7 and y 3 to 5, so these points lie on the frame's left,
        // right and bottom sides, over pixels of the side copies.
        for (QPoint at : {QPoint(3, 3), QPoint(8, 4), QPoint(5, 6)}) {
            const QRgb frame = shown.pixel(at);
            EXPECT_TRUE(frame == qRgb(0, 0, 0) || frame == qRgb(255, 255, 255)) << at.x() << "," << at.y();
        }
    }
    {
        // Reduced, every widget pixel still shows the picture (no black).
        Zoomed z(Flat(16, 16, MakePixel(200, 100, 50)), {1, 4}, true);
        EXPECT_EQ(z.view->size(), QSize(12, 12));
        // Tiling goes off before painting, which leaves 16 / 4 = 4 widget pixels each way and
        // keeps the frame out of the checked area.
        z.view->Viewport().SetTiled(false);
        z.view->ViewChanged();
        const QImage shown = z.Painted();
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) ASSERT_EQ(shown.pixel(x, y), qRgb(200, 100, 50)) << x << "," << y;
    }
}

TEST(DisplayZoom, OverlaysPaintAfterThePicture) {
    Zoomed z(Flat(4, 4, MakePixel(0, 0, 0)), {2, 1});
    QRect seen;
    z.view->AddOverlay([&](QPainter& painter, const QRect& exposed, const DisplayViewport& vp) {
        seen = exposed;
        // At 2:1 picture pixel 1, 1 starts at widget pixel 2, 2, so the green square covers 2 and
        // 3 each way: 2, 3 is inside it and 4, 4 is not.
        const ViewPoint at = vp.ToWidget(1, 1);
        painter.fillRect(at.x, at.y, 2, 2, Qt::green);
    });
    const QImage shown = z.Painted();
    EXPECT_EQ(seen, QRect(0, 0, 8, 8));
    EXPECT_EQ(shown.pixel(2, 3), qRgb(0, 255, 0));
    EXPECT_EQ(shown.pixel(4, 4), qRgb(0, 0, 0));
}

TEST(DisplayZoom, TheFloatingPasteFollowsTheZoomAndStampsAtPicturePixels) {
    Zoomed z(Flat(20, 20, MakePixel(0, 0, 0)), {2, 1});
    z.view->move(4, 0);
    PanelModel values(z.doc);
    PasteOverlay overlay(z.doc, values, z.view);
    z.host.clipboard = Flat(3, 2, MakePixel(9, 8, 7));
    overlay.AsSelection1Click();
    EXPECT_EQ(overlay.size(), QSize(6, 4));
    EXPECT_EQ(overlay.pos(), QPoint(4, 0));
    z.panel.show();
    QTest::mousePress(&overlay, Qt::LeftButton, {}, QPoint(1, 1));
    QTest::mouseMove(&overlay, QPoint(8, 6));  // 7, 5 widget pixels: 3, 2 picture pixels, snapped
    QTest::mouseRelease(&overlay, Qt::LeftButton, {}, QPoint(8, 6));
    EXPECT_EQ(overlay.pos(), QPoint(4 + 6, 4));
    EXPECT_EQ(z.doc.Floating.Left(), 3);
    EXPECT_EQ(z.doc.Floating.Top(), 2);
    z.view->Viewport().ZoomIn();  // 3:1: the overlay follows
    z.view->ViewChanged();
    overlay.ViewChanged();
    EXPECT_EQ(overlay.size(), QSize(9, 6));
    EXPECT_EQ(overlay.pos(), QPoint(4 + 9, 6));
    QTest::mouseMove(&overlay, QPoint(1, 1));
    EXPECT_FALSE(overlay.isVisible());
    EXPECT_EQ(At(z.doc.WorkImage, 4, 3), MakePixel(9, 8, 7));
    EXPECT_EQ(At(z.doc.WorkImage, 2, 3), MakePixel(0, 0, 0));
    EXPECT_NE(z.Log().find("Paste As Selection at Left 3, Top 2"), std::string::npos) << z.Log();
}

TEST(ViewMenuInTheWindow, ZoomsTilesAndShowsTheZoom) {
    TfVornTile w;
    w.show();
    // Part of the window's start runs only after it is shown, from the event loop. The count of 20
    // keeps a start that never finishes from hanging the test.
    for (int i = 0; i < 20 && !w.DeferredStartDone(); ++i) QApplication::processEvents();
    auto* zoom = w.findChild<QLabel*>("stBarZoom");
    ASSERT_NE(zoom, nullptr);
    EXPECT_EQ(zoom->text(), "Zoom 1:1");
    for (const char* name : {"ZoomIn1", "ZoomOut1", "ActualSize1", "FitinWindow1", "TiledView1"})
        ASSERT_NE(w.Action(name), nullptr) << name;
    EXPECT_FALSE(w.Action("TiledView1")->isChecked());
    w.Action("ZoomIn1")->trigger();
    // The start picture is 256 x 256, so 2:1 gives 512; tiled, three copies make 1536, and at 1:2
    // three times 128 is 384.
    EXPECT_EQ(w.Display()->size(), QSize(512, 512));
    EXPECT_EQ(zoom->text(), "Zoom 2:1");
    w.Action("TiledView1")->trigger();
    EXPECT_TRUE(w.Action("TiledView1")->isChecked());
    EXPECT_EQ(w.Display()->size(), QSize(1536, 1536));
    w.Action("ZoomOut1")->trigger();
    w.Action("ZoomOut1")->trigger();
    EXPECT_EQ(zoom->text(), "Zoom 1:2");
    EXPECT_EQ(w.Display()->size(), QSize(384, 384));
    w.Action("ActualSize1")->trigger();
    w.Action("TiledView1")->trigger();
    EXPECT_EQ(w.Display()->size(), QSize(256, 256));
    // Ctrl + wheel over the picture.
    const QPointF at(10, 10);
    // A wheel notch is 120 units, so 240 is two notches and goes up two steps, from 1:1 to 3:1.
    QWheelEvent wheel(at, w.Display()->mapToGlobal(at), QPoint(), QPoint(0, 240), Qt::NoButton, Qt::ControlModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(w.Display(), &wheel);
    EXPECT_EQ(zoom->text(), "Zoom 3:1");
    w.Action("FitinWindow1")->trigger();
    EXPECT_LE(w.Display()->width(), w.findChild<QWidget*>("ScrollBox1")->width());
    // The picture still changes through the tools at the new zoom.
    w.Drawing().SelectTool(DrawingTool::EyeDropper);
    w.Document().TakeNewPicture(Gradient(40, 30));
    // Fitting to the window leaves a zoom that depends on the window's size. Going back to 1:1
    // first gives the three steps a known start.
    w.View()->ActualSize();
    w.View()->ZoomBy(3);  // 4:1
    // At 4:1, 9 / 4 is 2 and 14 / 4 is 3, the pixel expected below.
    QTest::mouseClick(w.Display(), Qt::LeftButton, Qt::NoModifier, QPoint(9, 14));
    EXPECT_EQ(w.Drawing().PenColour(), ColourOf(At(Gradient(40, 30), 2, 3)));
}

TEST(RedoInTheWindow, TheMenuItemAndTheToolBoxButtonRedo) {
    TfVornTile w;
    QAction* redo = w.Action("Redo1");
    ASSERT_NE(redo, nullptr);
    EXPECT_FALSE(redo->isEnabled());
    EXPECT_EQ(redo->shortcut(), QKeySequence("Ctrl+Shift+Z"));
    // The list shows shortcuts in the platform's own notation, so the expected text is made the
    // same way instead of being written out.
    EXPECT_TRUE(w.ShortcutList().contains("Edit > Redo\t" + QKeySequence("Ctrl+Shift+Z").toString(QKeySequence::NativeText)));
    w.Document().TakeNewPicture(Flat(3, 3, MakePixel(1, 2, 3)));
    // The snapshot must be taken before the picture is changed, since it is what undo goes back
    // to.
    w.Document().PushSnapshot();
    w.Document().WorkImage.Fill(MakePixel(9, 9, 9));
    w.Action("UnDo1")->trigger();
    EXPECT_TRUE(redo->isEnabled());
    EXPECT_EQ(At(w.Document().WorkImage, 0, 0), MakePixel(1, 2, 3));
    redo->trigger();
    EXPECT_EQ(At(w.Document().WorkImage, 0, 0), MakePixel(9, 9, 9));
    // The one undone step has been used up. Another undo is needed before the tool box button has
    // anything to redo.
    EXPECT_FALSE(redo->isEnabled());
    w.Action("UnDo1")->trigger();
    auto* button = w.ToolBox()->findChild<QPushButton*>("bRedo2");
    ASSERT_NE(button, nullptr);
    button->click();
    EXPECT_EQ(At(w.Document().WorkImage, 0, 0), MakePixel(9, 9, 9));
    EXPECT_EQ(At(w.Document().Display, 0, 0), MakePixel(9, 9, 9));
}

TEST(WrapToolsInTheWindow, ThePenMenuItemSwitchesThemOffAtStart) {
    TfVornTile w;
    QAction* wrap = w.Action("WrapTools1");
    ASSERT_NE(wrap, nullptr);
    EXPECT_TRUE(wrap->isCheckable());
    EXPECT_FALSE(wrap->isChecked());
    EXPECT_FALSE(w.Document().WrapTools);
    // The menu tick and the document's flag have to move together, so the flag is checked after
    // each trigger, both on and off.
    wrap->trigger();
    EXPECT_TRUE(w.Document().WrapTools);
    wrap->trigger();
    EXPECT_FALSE(w.Document().WrapTools);
}

TEST(DisplayZoom, TheFloatingTextFollowsTheZoomAndStampsAtPicturePixels) {
    Zoomed z(Flat(60, 40, MakePixel(0, 0, 0)), {2, 1});
    TextTool text{z.doc};
    text.Dialog.FormCreate({{"DejaVu Sans", 4}});
    z.host.textDialogAnswers.push_back([](TextDialogModel& m) {
        m.FontNameChange("DejaVu Sans");
        m.SizeChange("8");
        m.MemoChange("Hi");
        m.ColourChange(RGBColour(255, 0, 0));
        return true;
    });
    TextOverlay overlay(text, z.tools, z.view);
    z.tools.SelectTool(DrawingTool::Text);
    // The press goes through the overlay and not straight to the text tool, so that the overlay
    // can place itself over the new text.
    z.tools.onTextPress = [&](int x, int y) { overlay.TextPress(x, y); };
    z.panel.show();
    z.Send(QEvent::MouseButtonPress, 11, 7);  // picture (5, 3)
    ASSERT_TRUE(text.Pending());
    const int w = text.Layout().width, h = text.Layout().height;
    EXPECT_EQ(overlay.size(), QSize(2 * w, 2 * h));
    // The press at 11, 7 falls in the middle of picture pixel 5, 3. The overlay snaps to that
    // pixel's corner at 10, 6.
    EXPECT_EQ(overlay.pos(), QPoint(10, 6));
    // The mouse over the floating text is read in picture pixels: its centre
    // follows, 4 and 2 picture pixels on.
    QTest::mouseMove(&overlay, QPoint(2 * (w / 2 + 4), 2 * (h / 2 + 2)));
    EXPECT_EQ(text.Left(), 9);
    EXPECT_EQ(text.Top(), 5);
    EXPECT_EQ(overlay.pos(), QPoint(18, 10));
    QTest::mouseClick(&overlay, Qt::LeftButton);
    EXPECT_FALSE(text.Pending());
    EXPECT_NE(z.Log().find("Location X 9 Y 5"), std::string::npos) << z.Log();
    // Gives back any grab of the mouse the overlay may still hold, so that it cannot affect later
    // tests.
    overlay.releaseMouse();
}

// Zooming with the wheel keeps the picture pixel under the mouse where it
// is on the screen.
TEST(ViewMenuInTheWindow, TheWheelZoomsAboutThePointUnderTheMouse) {
    TfVornTile w;
    w.show();
    for (int i = 0; i < 20 && !w.DeferredStartDone(); ++i) QApplication::processEvents();
    w.Document().TakeNewPicture(Gradient(400, 400));
    QApplication::processEvents();
    // This is the name Qt gives a scroll area's viewport, the part that stays still while the
    // display moves and grows inside it.
    QWidget* port = w.findChild<QWidget*>("ScrollBox1")->findChild<QWidget*>("qt_scrollarea_viewport");
    ASSERT_NE(port, nullptr);
    const QPoint at(120, 90);  // on the display, inside what is visible
    // Kept in the viewport's coordinates as the fixed point on the screen. Each round maps it back
    // onto the display, whose place and size the zoom has just changed.
    const QPoint onScreen = w.Display()->mapTo(port, at);
    // The notches add up to 1 + 2 - 1 = 2 steps above 1:1, which gives the final 3:1.
    for (int notches : {1, 2, -1}) {
        const QPoint local = w.Display()->mapFrom(port, onScreen);
        const ViewPoint before = w.Display()->Viewport().ToPicture(local.x(), local.y());
        QWheelEvent wheel(QPointF(local), w.Display()->mapToGlobal(QPointF(local)), QPoint(), QPoint(0, 120 * notches),
                          Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(w.Display(), &wheel);
        const QPoint after = w.Display()->mapFrom(port, onScreen);
        EXPECT_EQ(w.Display()->Viewport().ToPicture(after.x(), after.y()), before) << notches;
    }
    EXPECT_EQ(w.findChild<QLabel*>("stBarZoom")->text(), "Zoom 3:1");
}

// The floating paste lies over the display: Ctrl + wheel over it zooms all
// the same, and the plain wheel still reaches the scroll area.
TEST(ViewMenuInTheWindow, TheWheelOverTheFloatingPasteZooms) {
    TfVornTile w;
    w.show();
    for (int i = 0; i < 20 && !w.DeferredStartDone(); ++i) QApplication::processEvents();
    w.Document().TakeNewPicture(Gradient(400, 300));
    QApplication::processEvents();
    // Copy fills the clipboard with the whole picture and AsSelection1 floats it, so the overlay
    // starts at the picture's size of 400 x 300.
    w.Action("Copy1")->trigger();
    w.Action("AsSelection1")->trigger();
    auto* overlay = w.findChild<PasteOverlay*>("pPaste");
    ASSERT_NE(overlay, nullptr);
    ASSERT_TRUE(overlay->isVisible()) << "the clipboard gave no picture";
    auto* zoom = w.findChild<QLabel*>("stBarZoom");
    const QPointF at(30, 20);
    QWheelEvent plain(at, overlay->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    // Without Ctrl the wheel must not zoom, so this goes first, while the zoom is still 1:1.
    QApplication::sendEvent(overlay, &plain);
    EXPECT_EQ(zoom->text(), "Zoom 1:1");
    QWheelEvent wheel(at, overlay->mapToGlobal(at), QPoint(), QPoint(0, 240), Qt::NoButton, Qt::ControlModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(overlay, &wheel);
    EXPECT_EQ(zoom->text(), "Zoom 3:1");
    EXPECT_EQ(overlay->size(), QSize(1200, 900)) << "the floating paste follows the zoom";
}

// In the tiled view the centre copy moves when the picture changes size; the
// floating paste stays on the picture pixel it was on.
TEST(ViewMenuInTheWindow, TheFloatingPasteStaysOnItsPixelWhenThePictureChangesSize) {
    TfVornTile w;
    w.show();
    for (int i = 0; i < 20 && !w.DeferredStartDone(); ++i) QApplication::processEvents();
    w.Document().TakeNewPicture(Gradient(20, 10));
    w.Action("TiledView1")->trigger();
    w.Action("Copy1")->trigger();
    w.Action("AsSelection1")->trigger();
    auto* overlay = w.findChild<PasteOverlay*>("pPaste");
    ASSERT_NE(overlay, nullptr);
    ASSERT_TRUE(overlay->isVisible()) << "the clipboard gave no picture";
    EXPECT_EQ(overlay->pos(), w.Display()->pos() + QPoint(20, 10));
    w.Document().TakeNewPicture(Gradient(40, 30));
    EXPECT_EQ(overlay->pos(), w.Display()->pos() + QPoint(40, 30));
    // The position timer reads the overlay's place: wait for its next tick
    // (the deadline only guards against a timer that never runs).
    QSignalSpy ticks(overlay->Timer(), &QTimer::timeout);
    ASSERT_TRUE(ticks.wait(60'000));
    EXPECT_EQ(w.Document().Floating.Left(), 0);
    EXPECT_EQ(w.Document().Floating.Top(), 0);
}

// In the tiled view every copy is the picture: a stroke or a click on any
// copy works on the picture's pixels, with Wrap Tools on or off; Wrap Tools
// decides only whether a shape that runs over an edge goes on at the other
// side.  (A 5 x 5 picture: the centre copy is widget 5..9.)
TEST(DisplayZoom, EveryCopyOfTheTiledViewIsThePicture) {
    struct Case {
        const char* what;
        bool wrap;
        DrawingTool tool;
        QPoint from, to;  // widget pixels
        std::vector<std::string> sketch;
        const char* log;
    };
    const Case cases[] = {
        {"fill on the bottom-left copy", false, DrawingTool::Fill, {1, 13}, {1, 13},
         {"RRRRR", "RRRRR", "RRRRR", "RRRRR", "RRRRR"}, "FloodFill at location X 1 Y 3, Brush Color R: 255 G: 0 B: 0"},
        {"line on the left copy", false, DrawingTool::Line, {0, 6}, {4, 6},
         {".....", "####.", ".....", ".....", "....."},
         "Line from X 0 Y 1 To X 4 Y 1, Pen Size 1, Pen Color R: 255 G: 255 B: 255, Pen Normal"},
        {"line from the right copy over its right edge, no wrap: stops at the edge", false, DrawingTool::Line,
         {12, 7}, {17, 7}, {".....", ".....", "..###", ".....", "....."},
         "Line from X 2 Y 2 To X 7 Y 2, Pen Size 1, Pen Color R: 255 G: 255 B: 255, Pen Normal"},
        {"the same line with Wrap Tools: goes on at the left", true, DrawingTool::Line, {12, 7}, {17, 7},
         {".....", ".....", "#####", ".....", "....."},
         "Line from X 2 Y 2 To X 7 Y 2, Pen Size 1, Pen Color R: 255 G: 255 B: 255, Pen Normal"},
        {"rectangle on the top copy", false, DrawingTool::Rectangle, {6, 1}, {9, 4},
         {".....", ".###.", ".#.#.", ".###.", "....."},
         "Rectangle from X 1 Y 1, To X 4 Y 4, Pen Size 1, Pen Color R: 255 G: 255 B: 255, Brush Color R: 255 G: 0 "
         "B: 0, Not Filled"},
    };
    for (const Case& c : cases) {
        Zoomed z(Flat(5, 5, MakePixel(0, 0, 0)), {1, 1}, true);
        z.doc.WrapTools = c.wrap;
        z.tools.SelectTool(c.tool);
        z.tools.SetBrushColour(RGBColour(255, 0, 0));
        z.Drag(c.from, c.to);
        EXPECT_EQ(Sketch(z.doc.WorkImage), c.sketch) << c.what;
        EXPECT_EQ(z.Log(), std::string(c.log) + "\r\n") << c.what;
    }
}

TEST(DisplayZoom, TheStatusNamesThePicturePixelUnderTheMouseOnAnyCopy) {
    Zoomed z(Flat(5, 5, MakePixel(0, 0, 0)), {1, 1}, true);
    z.Send(QEvent::MouseMove, 13, 2);  // top-right copy, picture (3, 2)
    EXPECT_EQ(z.host.status[2], "X: 3");
    EXPECT_EQ(z.host.status[3], "Y: 2");
    z.Send(QEvent::MouseMove, 0, 14);
    EXPECT_EQ(z.host.status[2], "X: 0");
    EXPECT_EQ(z.host.status[3], "Y: 4");
}
