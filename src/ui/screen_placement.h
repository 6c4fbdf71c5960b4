#pragma once
// Brings a window position and size read from the settings file onto the
// screens that are there now (see ClampWindowToScreens).

#include <QRect>

class QWidget;

// `frameLeft`, `frameTop`: the window's outer corner as stored; `width`,
// `height`: its inside.  Any 32-bit values (they never pass through QRect,
// whose edges would overflow).  Returns the corner and inside size to use,
// with frame and title bar on one screen.  The frame is the one the window
// has when it already has one, else a title bar's height above the inside.
QRect ClampedFrameToScreens(const QWidget& window, int frameLeft, int frameTop, int width, int height);
