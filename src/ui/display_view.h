#pragma once
// imSine: shows the document's display copy at 1:1.  It paints straight from
// the surface's memory (a QImage view, no copy) and always has the picture's
// size, so the scroll area around it scrolls large pictures.

#include <functional>

#include <QWidget>

class TFastDIB;

class DisplayView : public QWidget {
    Q_OBJECT
public:
    explicit DisplayView(QWidget* parent = nullptr);
    void SetPicture(const TFastDIB* picture);
    QSize sizeHint() const override;

Q_SIGNALS:
    void MouseMovedTo(int x, int y);
    void ContextMenuAt(const QPoint& globalPos);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    const TFastDIB* picture_ = nullptr;
};
