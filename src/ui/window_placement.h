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

// Where the floating tool box goes so that it is on the screen and clear
// of the main window's menu bar and tool bar (`bars`, in screen
// coordinates): a box already clear and on the screen stays where it is;
// one over the bars moves down below them, against the picture area's
// right edge when the main window fills the screen (`picture`), else where
// it was across.  An overlap of a few pixels (frames side by side) is left.  Rectangles are frames, screen coordinates throughout.
QRect ToolBoxPlaceClearOfBars(const QRect& toolBox, const QRect& bars, const QRect& picture, const QRect& screen);

// The values to store for a window in its normal state: the frame corner
// and the inside's size (the counterpart of PlaceWindowFrame).
QRect WindowFramePlacement(const QWidget& window);
