#include "ui/floating_views.h"

#include <QMouseEvent>
#include <QPainter>

#include "core/fast_dib.h"
#include "document/working_document.h"
#include "tools/drawing_tools.h"
#include "tools/text_tool.h"

PasteOverlay::PasteOverlay(WorkingDocument& doc, QWidget* display)
    : QWidget(display->parentWidget()), doc_(doc), display_(display) {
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

// The model's place is the panel's offset from the picture's corner.
void PasteOverlay::Follow() { doc_.Floating.MoveTo(x() - display_->x(), y() - display_->y()); }

void PasteOverlay::AsSelection1Click() {
    if (!doc_.Floating.Start(doc_)) return;
    const TFastDIB& picture = doc_.Floating.Picture();
    setFixedSize(picture.Width(), picture.Height());
    move(display_->pos());
    show();
    raise();
    update();
    Timer1_.start();
}

void PasteOverlay::paintEvent(QPaintEvent*) {
    if (!doc_.Floating.Floating()) return;
    QPainter painter(this);
    painter.drawImage(0, 0, doc_.Floating.Picture().ConstView());
}

void PasteOverlay::mousePressEvent(QMouseEvent* event) {
    doc_.Floating.Press();
    dragging_ = true;
    grab_ = event->position().toPoint();
}

void PasteOverlay::mouseMoveEvent(QMouseEvent* event) {
    if (dragging_) {
        move(pos() + event->position().toPoint() - grab_);
        Follow();
        return;
    }
    Follow();
    if (doc_.Floating.MouseMove(doc_)) {
        Timer1_.stop();
        hide();
        display_->update();
    }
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
        auto* line = reinterpret_cast<QRgb*>(shown_.scanLine(py));
        for (int px = 0; px < shown_.width(); ++px)
            if ((line[px] & 0xFFFFFF) == (key & 0xFFFFFF)) line[px] = 0;
    }
    setFixedSize(std::max(1, shown_.width()), std::max(1, shown_.height()));
    move(display_->pos() + QPoint(text_.Left(), text_.Top()));
    show();
    raise();
    grabMouse();
}

void TextOverlay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, shown_);
}

void TextOverlay::mouseMoveEvent(QMouseEvent* event) {
    if (!text_.Dragging()) return;
    const QPoint at = event->position().toPoint();
    text_.DragMove(at.x(), at.y());
    move(display_->pos() + QPoint(text_.Left(), text_.Top()));
}

void TextOverlay::mousePressEvent(QMouseEvent*) {
    if (!text_.Pending()) return;
    releaseMouse();
    hide();
    text_.Stamp(tools_);
    display_->update();
}
