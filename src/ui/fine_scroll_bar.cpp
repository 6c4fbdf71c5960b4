/*
 * Replaces the thumb drag of a horizontal scroll bar with one that counts pixels from the press
 * point, and paints the thumb over in its own colours. A left press on the thumb stores position
 * and value, moves work from that pair, and the release ends the drag; other mouse events go to
 * QScrollBar. The style supplies both the thumb's rectangle and the hit test.
 */
#include "ui/fine_scroll_bar.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>

FineScrollBar::FineScrollBar(QWidget* parent) : QScrollBar(Qt::Horizontal, parent) {}

QRect FineScrollBar::ThumbRect() const {
    QStyleOptionSlider option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this);
}

void FineScrollBar::paintEvent(QPaintEvent* event) {
    QScrollBar::paintEvent(event);
    // The style's own thumb is pale on a pale groove: paint it over in a
    // strong colour, with a mark at its middle.
    const QRect thumb = ThumbRect().adjusted(1, 2, -1, -2);
    if (thumb.width() <= 0 || thumb.height() <= 0) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QColor(30, 50, 100));
    p.setBrush(isEnabled() ? QColor(58, 96, 168) : QColor(150, 150, 150));
    // The outline adds a pixel at the right and bottom, hence the - 1.
    p.drawRect(thumb.adjusted(0, 0, -1, -1));
    p.setPen(Qt::white);
    const int mid = thumb.center().x();
    p.drawLine(mid, thumb.top() + 3, mid, thumb.bottom() - 3);
}

bool FineScrollBar::OnThumb(const QPoint& at) const {
    QStyleOptionSlider option;
    initStyleOption(&option);
    return style()->hitTestComplexControl(QStyle::CC_ScrollBar, &option, at, this) == QStyle::SC_ScrollBarSlider;
}

void FineScrollBar::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !OnThumb(event->position().toPoint())) {
        QScrollBar::mousePressEvent(event);
        return;
    }
    dragging_ = true;
    dragStartX_ = event->position().toPoint().x();
    dragStartValue_ = value();
    setSliderDown(true);
    event->accept();
}

void FineScrollBar::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_) {
        QScrollBar::mouseMoveEvent(event);
        return;
    }
    const int dx = event->position().toPoint().x() - dragStartX_;
    const int steps = layoutDirection() == Qt::RightToLeft ? -dx : dx;
    // Counts from the press, so overshoot is not lost: from 500 in a 0 to 510 range, 30 pixels
    // right stops at 510, and coming back to 5 gives 505.
    setValue(dragStartValue_ + steps * kStepsPerPixel);
    event->accept();
}

void FineScrollBar::mouseReleaseEvent(QMouseEvent* event) {
    if (!dragging_ || event->button() != Qt::LeftButton) {
        QScrollBar::mouseReleaseEvent(event);
        return;
    }
    dragging_ = false;
    setSliderDown(false);
    event->accept();
}
