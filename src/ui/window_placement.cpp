#include "ui/window_placement.h"

#include <QWidget>

void PlaceWindowFrame(QWidget& window, int left, int top, int width, int height) {
    window.resize(width, height);
    // move() places a top-level window by its frame; setGeometry() would
    // place the inside there and push the title bar above the screen.
    window.move(left, top);
}

QRect ToolBoxPlaceClearOfBars(const QRect& toolBox, const QRect& bars, const QRect& picture, const QRect& screen) {
    QRect placed = toolBox;
    auto keepOnScreen = [&screen](QRect r) {
        if (r.right() > screen.right()) r.moveRight(screen.right());
        if (r.bottom() > screen.bottom()) r.moveBottom(screen.bottom());
        if (r.left() < screen.left()) r.moveLeft(screen.left());
        if (r.top() < screen.top()) r.moveTop(screen.top());
        return r;
    };
    placed = keepOnScreen(placed);
    // A corner over the bars' edge (frames side by side, a pixel or two
    // apart) hides nothing.
    constexpr int kSlack = 12;
    const QRect covered = placed.intersected(bars);
    if (covered.width() < kSlack || covered.height() < kSlack) return placed;
    constexpr int kGap = 4;
    placed.moveTop(bars.bottom() + 1 + kGap);
    // A main window that fills the screen leaves no room beside it: over the
    // picture area, against its right edge.
    const bool fillsScreen = bars.width() >= screen.width() - 2 * kGap;
    if (fillsScreen && picture.isValid()) placed.moveRight(picture.right() - kGap);
    return keepOnScreen(placed);
}

QRect WindowFramePlacement(const QWidget& window) { return QRect(window.pos(), window.size()); }
