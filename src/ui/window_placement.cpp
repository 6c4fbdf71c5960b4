#include "ui/window_placement.h"

#include <QWidget>

void PlaceWindowFrame(QWidget& window, int left, int top, int width, int height) {
    window.resize(width, height);
    // move() places a top-level window by its frame; setGeometry() would
    // place the inside there and push the title bar above the screen.
    window.move(left, top);
}

QRect WindowFramePlacement(const QWidget& window) { return QRect(window.pos(), window.size()); }
