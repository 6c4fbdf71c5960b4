#include "ui/screen_placement.h"

#include <vector>

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>

#include "document/window_placement.h"

QRect ClampedToScreens(const QWidget& window, int left, int top, int width, int height) {
    std::vector<WindowBox> screens;
    for (const QScreen* s : QGuiApplication::screens()) {
        const QRect a = s->availableGeometry();
        screens.push_back({a.left(), a.top(), a.width(), a.height()});
    }
    FrameExtents frame;
    const QRect outer = window.frameGeometry(), inner = window.geometry();
    if (outer != inner) {
        frame = {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                 outer.bottom() - inner.bottom()};
    } else {
        frame.top = window.style()->pixelMetric(QStyle::PM_TitleBarHeight);
    }
    const WindowBox box = ClampWindowToScreens({left, top, width, height}, frame, screens);
    return QRect(box.left, box.top, box.width, box.height);
}
