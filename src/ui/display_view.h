#pragma once
// imSine: shows the document's display copy at 1:1.  It paints straight from
// the surface's memory (a QImage view, no copy) and always has the picture's
// size, so the scroll area around it scrolls large pictures.

#include <functional>

#include <QWidget>

class QPainter;

class TFastDIB;

class DisplayView : public QWidget {
    Q_OBJECT
public:
    explicit DisplayView(QWidget* parent = nullptr);
    void SetPicture(const TFastDIB* picture);
    // A picture of the same size painted over the display's picture (the
    // seam map); nullptr for none.  The view does not own it.
    void SetOverlay(const TFastDIB* overlay);
    const TFastDIB* Overlay() const { return overlay_; }
    QSize sizeHint() const override;

Q_SIGNALS:
    void MouseMovedTo(int x, int y);
    void ContextMenuAt(const QPoint& globalPos);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // Paints the overlay, when there is one, stretched over `pictureArea`.
    void PaintOverlay(QPainter& painter, const QRect& pictureArea) const;

    const TFastDIB* picture_ = nullptr;
    const TFastDIB* overlay_ = nullptr;
};
