#pragma once
// The View menu: Zoom In, Zoom Out, Actual Size, Fit in Window and the Tiled
// View check item, the display's Ctrl + wheel zoom and the zoom panel at the
// status bar's right end.  The zoom and the tiled view live in the display's
// viewport; this keeps the scroll area on the point the user zoomed at.
// At start the display shows the picture at 1:1, once, as it always did.

#include <functional>

#include <QObject>
#include <QPoint>
#include <QString>

class DisplayView;
class QAction;
class QLabel;
class QScrollArea;

class ViewMenu : public QObject {
    Q_OBJECT
public:
    ViewMenu(DisplayView* display, QScrollArea* scrollBox, QObject* parent);

    // The Tiled View item (TiledView1), whose check mark follows SetTiled.
    // The View menu's items come from the command table; the window runs
    // them through ZoomBy, ActualSize, FitInWindow and SetTiled.
    void UseTiledItem(QAction* item) { tiled_ = item; }

    // The status bar panel that shows the zoom ("Zoom 1:1").
    QLabel* ZoomPanel() const { return zoomPanel_; }

    // Steps the zoom in (positive) or out, keeping the picture point under
    // the display's widget point `anchor` where it is on the screen.
    void ZoomBy(int steps, QPoint anchor);
    void ZoomBy(int steps);  // about the middle of what is visible
    void ActualSize();
    void FitInWindow();
    void SetTiled(bool tiled);

    // After every change of the zoom or the view (the floating pictures
    // follow).
    std::function<void()> onViewChanged;

private:
    void ShowZoom();  // the zoom panel's text, and whether it shows at all

    void Changed(QPoint anchor, int stripX, int stripY);
    QPoint VisibleMiddle() const;

    DisplayView* display_;
    QScrollArea* scrollBox_;
    QLabel* zoomPanel_;
    QAction* tiled_ = nullptr;
};
