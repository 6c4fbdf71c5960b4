#pragma once
// Where a top-level window stands.  "Top" and "Left" of the settings file
// name the window's outer corner, frame and title bar included, so a window
// placed at Top 1 shows its whole title bar; "Width" and "Height" are its
// inside (the client area), as the window was designed.

#include <QRect>

class QWidget;

// Places the window's frame corner at (left, top) and gives its inside the
// size (width, height).  Works before the window is shown.
void PlaceWindowFrame(QWidget& window, int left, int top, int width, int height);

// The values to store for a window in its normal state: the frame corner
// and the inside's size (the counterpart of PlaceWindowFrame).
QRect WindowFramePlacement(const QWidget& window);
