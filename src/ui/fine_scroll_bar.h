#pragma once
// A horizontal scroll bar whose thumb moves the value by one step per pixel
// of mouse movement, however narrow the bar is, so a hand can set a 0 .. 510
// range to the unit.  Clicks beside the thumb, the arrows, the wheel and the
// keyboard (arrows one step, page keys a page) work as on any scroll bar;
// dragging the thumb reports sliderPressed, valueChanged for every step and
// sliderReleased at the end, as a scroll bar's own drag does.  The thumb is
// drawn in a strong colour so that it stands out from the groove.

#include <QScrollBar>

class FineScrollBar : public QScrollBar {
    Q_OBJECT
public:
    explicit FineScrollBar(QWidget* parent = nullptr);

    // Steps per pixel of a thumb drag.
    static constexpr int kStepsPerPixel = 1;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool OnThumb(const QPoint& at) const;
    QRect ThumbRect() const;

    bool dragging_ = false;
    int dragStartX_ = 0;
    int dragStartValue_ = 0;
};
