#pragma once
// Brings a rectangle read from the settings file onto the screens that are
// there now (see ClampWindowToScreens).

#include <QRect>

class QWidget;

// The window's client area as stored (any 32-bit values: they never pass
// through QRect, whose edges would overflow); the frame is the one the
// window has when it already has one, else a title bar's height above it.
QRect ClampedToScreens(const QWidget& window, int left, int top, int width, int height);
