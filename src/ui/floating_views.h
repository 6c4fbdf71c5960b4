#pragma once
// The floating pictures over the display: pPaste (Paste As Selection, with
// the 100 ms position timer) and imText (the text tool's preview).  Both are
// children of the display's panel, beside imSine, and hold no pixel logic.

#include <QTimer>
#include <QWidget>

class Session;
class PanelModel;
class DrawingTools;
class TextTool;

class PasteOverlay : public QWidget {
    Q_OBJECT
public:
    // `display` is imSine; the overlay is placed in its parent.  The stamp
    // runs the Paste As Selection row on `doc` and `panel`.
    PasteOverlay(Session& doc, PanelModel& panel, QWidget* display);
    // AsSelection1Click.
    void AsSelection1Click();
    QTimer* Timer() { return &Timer1_; }
    // Follows the display's zoom and view.
    void ViewChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void Follow();
    void Stamp();
    Session& doc_;
    PanelModel& panel_;
    QWidget* display_;
    QTimer Timer1_;
    bool dragging_ = false;
    QPoint grab_;
};

class TextOverlay : public QWidget {
    Q_OBJECT
public:
    TextOverlay(TextTool& text, DrawingTools& tools, QWidget* display);
    // DrawingTools::onTextPress.
    void TextPress(int x, int y);
    // Follows the display's zoom and view.
    void ViewChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    TextTool& text_;
    DrawingTools& tools_;
    QWidget* display_;
    QImage shown_;
};
