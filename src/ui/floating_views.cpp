#include "ui/floating_views.h"

#include <sstream>
#include <string>
#include <vector>

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include "core/fast_dib.h"
#include "commands/command_table.h"
#include "commands/session.h"
#include "document/command_guard.h"
#include "tools/drawing_tools.h"
#include "tools/text_tool.h"
#include "ui/display_view.h"

namespace {

// The display's zoom and view; a plain widget shows the picture at 1:1.
const DisplayViewport& ViewportOf(const QWidget* display) {
    // Static because a reference to it is returned; it serves any display that is not a
    // DisplayView.
    static const DisplayViewport actualSize;
    if (const auto* view = qobject_cast<const DisplayView*>(display)) return view->Viewport();
    return actualSize;
}

// Where picture pixel (x, y) lies in the display's parent.
QPoint PlaceOf(const QWidget* display, int x, int y) {
    const ViewPoint p = ViewportOf(display).ToWidget(x, y);
    return display->pos() + QPoint(p.x, p.y);
}

// The picture pixel under the parent's point `at`.
ViewPoint PixelAt(const QWidget* display, const QPoint& at) {
    const QPoint local = at - display->pos();
    return ViewportOf(display).ToPicture(local.x(), local.y());
}

QSize ScaledSize(const QWidget* display, int w, int h) {
    const DisplayViewport& vp = ViewportOf(display);
    // At least one pixel each way, so a small picture does not vanish when its scaled length comes
    // to 0.
    return QSize(std::max(1, vp.ScaleLength(w)), std::max(1, vp.ScaleLength(h)));
}

// Ctrl + wheel over a floating picture zooms the display under it, as it
// does over the display itself; a plain wheel goes on to the scroll area.
void ForwardZoomWheel(QWidget* display, QWheelEvent* event) {
    if (!(event->modifiers() & Qt::ControlModifier)) {
        event->ignore();
        return;
    }
    // The position is recomputed for the display, because the signal it sends on carries a point
    // in its own coordinates. sendEvent finishes before returning, so a local event is enough.
    QWheelEvent there(display->mapFromGlobal(event->globalPosition()), event->globalPosition(), event->pixelDelta(),
                      event->angleDelta(), event->buttons(), event->modifiers(), event->phase(), event->inverted(),
                      event->source());
    QApplication::sendEvent(display, &there);
    event->accept();
}

}  // namespace

PasteOverlay::PasteOverlay(Session& doc, PanelModel& panel, QWidget* display)
    : QWidget(display->parentWidget()), doc_(doc), panel_(panel), display_(display) {
    setObjectName("pPaste");
    setCursor(Qt::PointingHandCursor);
    setMouseTracking(true);
    hide();
    Timer1_.setObjectName("Timer1");
    Timer1_.setInterval(100);
    connect(&Timer1_, &QTimer::timeout, this, [this] {
        Follow();
        doc_.host().SetStatusText(4, doc_.Floating.PositionText());
    });
}

// The model's place is the picture pixel under the panel's corner.
void PasteOverlay::Follow() {
    const ViewPoint p = PixelAt(display_, pos());
    doc_.Floating.MoveTo(p.x, p.y);
}

// Run this straight after a zoom change, before the event loop resumes. Otherwise the timer's
// Follow would read the old panel position at the new zoom: 40 pixels into a single-copy view
// means pixel 40 at 1:1 but pixel 20 at 2:1, and the model would move.
void PasteOverlay::ViewChanged() {
    if (!doc_.Floating.Floating() || isHidden()) return;
    const TFastDIB& picture = doc_.Floating.Picture();
    setFixedSize(ScaledSize(display_, picture.Width(), picture.Height()));
    move(PlaceOf(display_, doc_.Floating.Left(), doc_.Floating.Top()));
    update();
}

void PasteOverlay::AsSelection1Click() {
    // When the model refuses to start, the panel and the timer stay as they were.
    if (!doc_.Floating.Start(doc_)) return;
    const TFastDIB& picture = doc_.Floating.Picture();
    setFixedSize(ScaledSize(display_, picture.Width(), picture.Height()));
    move(PlaceOf(display_, 0, 0));
    show();
    raise();
    update();
    Timer1_.start();
}

void PasteOverlay::paintEvent(QPaintEvent*) {
    if (!doc_.Floating.Floating()) return;
    QPainter painter(this);
    painter.drawImage(rect(), doc_.Floating.Picture().ConstView());
}

void PasteOverlay::mousePressEvent(QMouseEvent* event) {
    doc_.Floating.Press();
    dragging_ = true;
    // The grabbed point within the panel; subtracting it in each move keeps that point under the
    // mouse.
    grab_ = event->position().toPoint();
}

void PasteOverlay::mouseMoveEvent(QMouseEvent* event) {
    if (dragging_) {
        // The panel snaps to whole picture pixels at every zoom.
        const ViewPoint p = PixelAt(display_, pos() + event->position().toPoint() - grab_);
        move(PlaceOf(display_, p.x, p.y));
        Follow();
        return;
    }
    Follow();
    if (doc_.Floating.StampDue()) {
        Stamp();
        Timer1_.stop();
        hide();
        display_->update();
    }
}

// The stamp is the Paste As Selection row's routine, run with the place the
// paste lies at, so the row writes its line.
void PasteOverlay::Stamp() {
    const CommandRow* row = FindCommandRow("AsSelection1");
    if (!row) return;
    const std::vector<std::string> place{std::to_string(doc_.Floating.Left()), std::to_string(doc_.Floating.Top())};
    std::ostringstream err;
    RunCommandSafely(doc_, [&] { RunCommandRow(*row, doc_, panel_, nullptr, err, &place); });
}

void PasteOverlay::mouseReleaseEvent(QMouseEvent*) {
    dragging_ = false;
    Follow();
}

TextOverlay::TextOverlay(TextTool& text, DrawingTools& tools, QWidget* display)
    : QWidget(display->parentWidget()), text_(text), tools_(tools), display_(display) {
    setObjectName("imText");
    setCursor(Qt::PointingHandCursor);
    setMouseTracking(true);
    hide();
}

void TextOverlay::TextPress(int x, int y) {
    if (!text_.Start(tools_, x, y)) return;
    // The preview shows with its background left out.
    const TColor bg = text_.Background();
    shown_ = text_.Preview().ConstView().convertToFormat(QImage::Format_ARGB32);
    const QRgb key = qRgb(RedOf(bg), GreenOf(bg), BlueOf(bg));
    for (int py = 0; py < shown_.height(); ++py) {
        // ARGB32 stores a row as QRgb values, which the cast relies on. The comparison ignores
        // alpha, and a match becomes 0, fully transparent, so a text pixel of exactly the
        // background colour disappears too.
        auto* line = reinterpret_cast<QRgb*>(shown_.scanLine(py));
        for (int px = 0; px < shown_.width(); ++px)
            if ((line[px] & 0xFFFFFF) == (key & 0xFFFFFF)) line[px] = 0;
    }
    setFixedSize(ScaledSize(display_, shown_.width(), shown_.height()));
    move(PlaceOf(display_, text_.Left(), text_.Top()));
    show();
    raise();
    // From here mouse events arrive even when the pointer is outside the panel, until
    // mousePressEvent releases the grab.
    grabMouse();
}

void TextOverlay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(rect(), shown_);
}

void TextOverlay::ViewChanged() {
    if (!text_.Pending() || isHidden()) return;
    setFixedSize(ScaledSize(display_, shown_.width(), shown_.height()));
    move(PlaceOf(display_, text_.Left(), text_.Top()));
    update();
}

void TextOverlay::mouseMoveEvent(QMouseEvent* event) {
    if (!text_.Dragging()) return;
    // The mouse over the floating text, in picture pixels from its corner.
    const QPoint at = event->position().toPoint();
    const DisplayViewport& vp = ViewportOf(display_);
    // The point is an offset from the panel's corner and not a place on the display, so it is only
    // scaled, without the display's position or tiling.
    text_.DragMove(vp.WidgetToStrip(at.x()), vp.WidgetToStrip(at.y()));
    move(PlaceOf(display_, text_.Left(), text_.Top()));
}

void TextOverlay::mousePressEvent(QMouseEvent*) {
    if (!text_.Pending()) return;
    // Any mouse button ends the preview. The grab is given up together with the panel, so the rest
    // of the window gets its mouse events again.
    releaseMouse();
    hide();
    text_.Stamp(tools_);
    display_->update();
}

void PasteOverlay::wheelEvent(QWheelEvent* event) { ForwardZoomWheel(display_, event); }

void TextOverlay::wheelEvent(QWheelEvent* event) { ForwardZoomWheel(display_, event); }
