/*
 * Widens a top-level window as it is shown until its title fits. CaptionFitter catches the Show
 * event and passes the window to FitWindowToCaption, which compares its size with the estimate
 * from CaptionWidth. The filter has to be installed on the objects it should watch.
 */
#include "ui/caption_fit.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QWidget>

namespace {
// The title bar's icon and minimize, maximize and close buttons, and margins.
constexpr int kTitleBarFurniture = 120;
}  // namespace

int CaptionWidth(const QString& caption) {
    QFont font = QApplication::font();
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(caption) + kTitleBarFurniture;
}

void FitWindowToCaption(QWidget& window) {
    if (!window.isWindow() || window.windowTitle().isEmpty()) return;
    for (const char* own : {"QMessageBox", "QFileDialog", "QColorDialog", "QAbstractPrintDialog", "QInputDialog",
                            "QPageSetupDialog", "QSplashScreen"})
        if (window.inherits(own)) return;
    const int need = CaptionWidth(window.windowTitle());
    // A window that is wide enough but has a smaller minimum goes on, so it cannot be narrowed
    // below its caption later.
    if (window.width() >= need && window.minimumWidth() >= need) return;
    // The maximum goes up first, or a window fixed at 200 could not grow to 320.
    if (window.maximumWidth() < need) window.setMaximumWidth(need);
    if (window.minimumWidth() < need) window.setMinimumWidth(need);
    if (window.width() < need) window.resize(need, window.height());
}

bool CaptionFitter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto* w = static_cast<QWidget*>(watched);
        if (w->isWindow()) FitWindowToCaption(*w);
    }
    return QObject::eventFilter(watched, event);
}
