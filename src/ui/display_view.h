#pragma once
// imSine: shows the document's display copy.  It paints straight from the
// surface's memory (a QImage view, no copy) and always has the size of the
// view (the picture, zoomed, once or 3 x 3 in the tiled view), so the scroll
// area around it scrolls large pictures.  The zoom, the tiled view and the
// mapping of mouse positions to picture pixels live in its DisplayViewport.
//
// Painting runs in named steps: the picture (every copy that meets the
// exposed rectangle, each scaled from the exposed part of the surface only),
// the tiled view's frame round the centre copy, then the overlays added
// with AddOverlay, in the order they were added.

#include <functional>
#include <vector>

#include <QWidget>

#include "tools/display_viewport.h"

class QPainter;
class TFastDIB;

class DisplayView : public QWidget {
    Q_OBJECT
public:
    explicit DisplayView(QWidget* parent = nullptr);
    void SetPicture(const TFastDIB* picture);
    QSize sizeHint() const override;

    // The zoom and the tiled view; call ViewChanged after changing it.
    DisplayViewport& Viewport() { return viewport_; }
    const DisplayViewport& Viewport() const { return viewport_; }
    void ViewChanged();

    // A paint step drawn over the picture (a map of the seams, a grid):
    // painter on the widget, the exposed rectangle in widget pixels.
    using Overlay = std::function<void(QPainter& painter, const QRect& exposed, const DisplayViewport& viewport)>;
    void AddOverlay(Overlay overlay) { overlays_.push_back(std::move(overlay)); }

    // The widget rectangle of the picture itself (the centre copy).
    QRect PictureRect() const;

    // Paints the exposed rectangle into `painter` as a paint event does
    // (for the paint-path benchmark and the tests).
    void PaintView(QPainter& painter, const QRect& exposed) const;

Q_SIGNALS:
    void MouseMovedTo(int x, int y);
    void ContextMenuAt(const QPoint& globalPos);
    // Ctrl + wheel: steps in (positive) or out, at a widget position.
    void ZoomWheel(int steps, const QPoint& at);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void PaintPicture(QPainter& painter, const QRect& exposed) const;
    void PaintTileFrame(QPainter& painter) const;
    void PaintOverlays(QPainter& painter, const QRect& exposed) const;

    const TFastDIB* picture_ = nullptr;
    DisplayViewport viewport_;
    std::vector<Overlay> overlays_;
    int wheelRest_ = 0;
};
