#include "ui/view_menu.h"

#include <algorithm>
#include <cstdlib>

#include <QAction>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

#include "ui/display_view.h"
#include "core/qt_text.h"

ViewMenu::ViewMenu(DisplayView* display, QScrollArea* scrollBox, QObject* parent)
    : QObject(parent), display_(display), scrollBox_(scrollBox) {
    setObjectName("ViewMenu");
    zoomPanel_ = new QLabel;
    zoomPanel_->setObjectName("stBarZoom");
    zoomPanel_->setFrameShape(QFrame::Panel);
    zoomPanel_->setFrameShadow(QFrame::Sunken);
    zoomPanel_->setMinimumWidth(75);
    ShowZoom();
    connect(display_, &DisplayView::ZoomWheel, this, [this](int steps, const QPoint& at) { ZoomBy(steps, at); });
}

QPoint ViewMenu::VisibleMiddle() const {
    const QWidget* port = scrollBox_->viewport();
    const QPoint middle = display_->mapFrom(port, QPoint(port->width() / 2, port->height() / 2));
    return QPoint(std::clamp(middle.x(), 0, std::max(0, display_->width() - 1)),
                  std::clamp(middle.y(), 0, std::max(0, display_->height() - 1)));
}

void ViewMenu::ZoomBy(int steps) { ZoomBy(steps, VisibleMiddle()); }

void ViewMenu::ZoomBy(int steps, QPoint anchor) {
    DisplayViewport& vp = display_->Viewport();
    const int sx = vp.WidgetToStrip(anchor.x()), sy = vp.WidgetToStrip(anchor.y());
    bool moved = false;
    for (int i = 0; i < std::abs(steps); ++i) moved = (steps > 0 ? vp.ZoomIn() : vp.ZoomOut()) || moved;
    if (!moved) return;
    Changed(anchor, sx, sy);
}

void ViewMenu::ActualSize() {
    const QPoint anchor = VisibleMiddle();
    DisplayViewport& vp = display_->Viewport();
    const int sx = vp.WidgetToStrip(anchor.x()), sy = vp.WidgetToStrip(anchor.y());
    vp.ActualSize();
    Changed(anchor, sx, sy);
}

void ViewMenu::FitInWindow() {
    // The room the scroll area offers without scroll bars, less the display's
    // margin in its panel.
    const QSize room = scrollBox_->maximumViewportSize();
    const QPoint margin = display_->pos();
    display_->Viewport().Fit(room.width() - margin.x(), room.height() - margin.y());
    Changed(QPoint(0, 0), 0, 0);
}

void ViewMenu::SetTiled(bool tiled) {
    if (tiled_ && tiled_->isChecked() != tiled) tiled_->setChecked(tiled);
    DisplayViewport& vp = display_->Viewport();
    if (vp.Tiled() == tiled) return;
    // Keep the picture point in the middle where it is.
    const QPoint anchor = VisibleMiddle();
    int sx = vp.WidgetToStrip(anchor.x()) - vp.OffsetX(), sy = vp.WidgetToStrip(anchor.y()) - vp.OffsetY();
    vp.SetTiled(tiled);
    sx += vp.OffsetX();
    sy += vp.OffsetY();
    Changed(anchor, sx, sy);
}

// The view took its new size; scrolls so that strip pixel (sx, sy) is again
// where `anchor` was on the screen.
void ViewMenu::Changed(QPoint anchor, int sx, int sy) {
    const QPoint before = display_->mapTo(scrollBox_->viewport(), anchor);
    display_->ViewChanged();
    if (QWidget* panel = scrollBox_->widget()) panel->adjustSize();
    const DisplayViewport& vp = display_->Viewport();
    const QPoint now(vp.StripToWidget(sx), vp.StripToWidget(sy));
    const QPoint inPanel = display_->pos() + now;
    scrollBox_->horizontalScrollBar()->setValue(inPanel.x() - before.x());
    scrollBox_->verticalScrollBar()->setValue(inPanel.y() - before.y());
    ShowZoom();
    if (onViewChanged) onViewChanged();
}

void ViewMenu::ShowZoom() {
    const DisplayViewport& vp = display_->Viewport();
    zoomPanel_->setText(QText(vp.ZoomText()));
    // At 1:1 the status bar keeps the panels it always had; the zoom panel
    // shows up only while the picture is zoomed.
    zoomPanel_->setVisible(!vp.IsActualSize());
}
