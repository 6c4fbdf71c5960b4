#include "ui/display_view.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>

#include "core/fast_dib.h"

DisplayView::DisplayView(QWidget* parent) : QWidget(parent) {
    setObjectName("imSine");
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void DisplayView::SetPicture(const TFastDIB* picture) {
    picture_ = picture;
    const QSize size = picture ? QSize(picture->Width(), picture->Height()) : QSize(0, 0);
    if (this->size() != size) setFixedSize(size);
    update();
}

QSize DisplayView::sizeHint() const {
    return picture_ ? QSize(picture_->Width(), picture_->Height()) : QSize(0, 0);
}

void DisplayView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    if (!picture_ || picture_->Empty()) {
        painter.fillRect(event->rect(), Qt::black);
        return;
    }
    const QImage view = picture_->ConstView();
    painter.drawImage(event->rect(), view, event->rect());
    PaintOverlay(painter, rect());
}

void DisplayView::SetOverlay(const TFastDIB* overlay) {
    overlay_ = overlay;
    update();
}

void DisplayView::PaintOverlay(QPainter& painter, const QRect& pictureArea) const {
    if (!overlay_ || overlay_->Empty()) return;
    painter.drawImage(pictureArea, overlay_->ConstView());
}

void DisplayView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    Q_EMIT MouseMovedTo(p.x(), p.y());
    QWidget::mouseMoveEvent(event);
}

void DisplayView::contextMenuEvent(QContextMenuEvent* event) { Q_EMIT ContextMenuAt(event->globalPos()); }
