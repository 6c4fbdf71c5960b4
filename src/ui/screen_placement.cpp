/*
 * Turns a stored outer corner into the corner of the window's inside, lets ClampWindowToScreens
 * fit that to the screens' available areas, and turns the result back.
 */
#include "ui/screen_placement.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>

#include "document/window_placement.h"

QRect ClampedFrameToScreens(const QWidget& window, int frameLeft, int frameTop, int width, int height) {
    std::vector<WindowBox> screens;
    for (const QScreen* s : QGuiApplication::screens()) {
        const QRect a = s->availableGeometry();
        screens.push_back({a.left(), a.top(), a.width(), a.height()});
    }
    FrameExtents frame;
    const QRect outer = window.frameGeometry(), inner = window.geometry();
    if (outer != inner) {
        // QRect's right() and bottom() are both inclusive edges, so their one-pixel offset cancels
        // out in these differences.
        frame = {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                 outer.bottom() - inner.bottom()};
    } else {
        frame.top = window.style()->pixelMetric(QStyle::PM_TitleBarHeight);
    }
    // The inside's corner, in 64 bits; a corner past the 32-bit range is off
    // every screen either way.
    const auto inside = [](int corner, int extent) {
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t(corner) + extent, INT32_MIN, INT32_MAX));
    };
    const WindowBox box = ClampWindowToScreens(
        {inside(frameLeft, frame.left), inside(frameTop, frame.top), width, height}, frame, screens);
    // This is not one real rectangle: the corner is the frame's but the size is the inside's, so
    // its right and bottom edges are not the window's.
    return QRect(box.left - frame.left, box.top - frame.top, box.width, box.height);
}
