/*
 * Paints a picture it does not own into a widget sized to match, and passes mouse input on as
 * signals. SetPicture and ViewChanged give the picture's size to the viewport, and the widget
 * size, PictureRect and the paint steps all take their coordinates from it. A change of zoom or
 * tiling therefore takes effect only once ViewChanged has run. Ctrl + wheel changes no zoom here;
 * it only leaves as a signal.
 */
#include "ui/display_view.h"

#include <algorithm>

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include "core/fast_dib.h"

DisplayView::DisplayView(QWidget* parent) : QWidget(parent) {
    setObjectName("imSine");
    setMouseTracking(true);
    // Qt no longer clears the background under this attribute, so the paint code has to cover the
    // exposed area itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// Keeps the bare pointer, so the picture must stay alive until another call replaces it. Null is
// accepted and counts as 0 x 0.
void DisplayView::SetPicture(const TFastDIB* picture) {
    picture_ = picture;
    ViewChanged();
}

void DisplayView::ViewChanged() {
    if (picture_) viewport_.SetPictureSize(picture_->Width(), picture_->Height());
    else viewport_.SetPictureSize(0, 0);
    const QSize size(viewport_.ViewWidth(), viewport_.ViewHeight());
    if (this->size() != size) setFixedSize(size);
    // Needed even when the size stayed the same: a new picture of equal dimensions would otherwise
    // cause no repaint.
    update();
}

QSize DisplayView::sizeHint() const { return QSize(viewport_.ViewWidth(), viewport_.ViewHeight()); }

QRect DisplayView::PictureRect() const {
    const ViewPoint a = viewport_.ToWidget(0, 0);
    const ViewPoint b = viewport_.ToWidget(viewport_.PictureWidth(), viewport_.PictureHeight());
    // This QRect constructor takes inclusive corners, hence the - 1: edges at 0 and 100 give
    // columns 0 to 99.
    return QRect(QPoint(a.x, a.y), QPoint(b.x - 1, b.y - 1));
}

void DisplayView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    PaintView(painter, event->rect());
}

void DisplayView::PaintView(QPainter& painter, const QRect& exposed) const {
    if (!picture_ || picture_->Empty()) {
        painter.fillRect(exposed, Qt::black);
        return;
    }
    PaintPicture(painter, exposed);
    PaintTileFrame(painter);
    PaintOverlays(painter, exposed);
}

void DisplayView::PaintPicture(QPainter& painter, const QRect& exposed) const {
    const QImage view = picture_->ConstView();
    // With one copy at 1:1, widget and picture coordinates coincide, so the same rectangle serves
    // as target and source.
    if (viewport_.IsActualSize() && !viewport_.Tiled()) {
        painter.drawImage(exposed, view, exposed);
        return;
    }
    const ZoomStep z = viewport_.Zoom();
    const int w = picture_->Width(), h = picture_->Height();
    // The scaled copies may leave a sliver of the rounded-up widget.
    painter.fillRect(exposed, Qt::black);
    // Crisp pixels when enlarging, smooth when shrinking.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, z.num < z.den);
    const double scale = double(z.num) / double(z.den);
    for (int cy = 0; cy < viewport_.Copies(); ++cy) {
        for (int cx = 0; cx < viewport_.Copies(); ++cx) {
            const long long ox = static_cast<long long>(cx) * w, oy = static_cast<long long>(cy) * h;
            // Neighbouring copies round their shared edge through the same call, so they leave
            // neither gap nor overlap.
            const QRect copy(QPoint(viewport_.StripToWidget(ox), viewport_.StripToWidget(oy)),
                             QPoint(viewport_.StripToWidget(ox + w) - 1, viewport_.StripToWidget(oy + h) - 1));
            const QRect part = copy.intersected(exposed);
            if (part.isEmpty()) continue;
            // Only the surface pixels under the exposed part are scaled.
            const int sx0 = std::clamp<long long>(viewport_.WidgetToStrip(part.left()) - ox, 0, w);
            const int sy0 = std::clamp<long long>(viewport_.WidgetToStrip(part.top()) - oy, 0, h);
            // Exclusive ends: every strip pixel that any exposed widget pixel shows.
            const auto end = [&](int last) { return ((last + 1LL) * z.den + z.num - 1) / z.num; };
            // end() rounds up: at 2:1 a last widget pixel of 4 gives (5 + 1) / 2 = 3, so strip
            // pixels 0 to 2 are drawn.
            const int sx1 = std::clamp<long long>(end(part.right()) - ox, 0, w);
            const int sy1 = std::clamp<long long>(end(part.bottom()) - oy, 0, h);
            if (sx1 <= sx0 || sy1 <= sy0) continue;
            // Kept fractional so partial repaints line up with full ones: at 3:2, source columns 1
            // to 3 map to 1.5 to 4.5.
            const QRectF target((ox + sx0) * scale, (oy + sy0) * scale, (sx1 - sx0) * scale, (sy1 - sy0) * scale);
            painter.drawImage(target, view, QRectF(sx0, sy0, sx1 - sx0, sy1 - sy0));
        }
    }
}

void DisplayView::PaintTileFrame(QPainter& painter) const {
    if (!viewport_.Tiled()) return;
    // Just outside the centre copy, so the picture itself stays uncovered.
    const QRect frame = PictureRect().adjusted(-1, -1, 0, 0);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::black, 0));
    // A one-pixel pen draws the right edge at left + width. For a picture on columns 100 to 199
    // the lines fall on 99 and 200.
    painter.drawRect(frame);
    painter.setPen(QPen(Qt::white, 0, Qt::DashLine));
    painter.drawRect(frame);
}

void DisplayView::PaintOverlays(QPainter& painter, const QRect& exposed) const {
    for (const Overlay& overlay : overlays_) {
        painter.save();
        overlay(painter, exposed, viewport_);
        painter.restore();
    }
}

void DisplayView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    Q_EMIT MouseMovedTo(p.x(), p.y());
    QWidget::mouseMoveEvent(event);
}

void DisplayView::contextMenuEvent(QContextMenuEvent* event) { Q_EMIT ContextMenuAt(event->globalPos()); }

void DisplayView::wheelEvent(QWheelEvent* event) {
    if (!(event->modifiers() & Qt::ControlModifier)) {
        QWidget::wheelEvent(event);  // the scroll area scrolls
        return;
    }
    // One step per notch (120), whatever the wheel's resolution.
    wheelRest_ += event->angleDelta().y();
    const int steps = wheelRest_ / 120;
    // Keeps the remainder with its sign: three deltas of 50 give one step and leave 30.
    wheelRest_ -= steps * 120;
    if (steps != 0) Q_EMIT ZoomWheel(steps, event->position().toPoint());
    // Accepted even without a full step, so the scroll area does not scroll on part of a notch.
    event->accept();
}
