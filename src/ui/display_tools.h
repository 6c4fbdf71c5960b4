#pragma once
// Forwards the picture's mouse events to the drawing tools (in picture
// pixels, through the display's viewport at any zoom and view), repaints
// the display after each one, and gives the display the current tool's
// cursor.  The right button stays with the display's pop-up menu.

#include <functional>

#include <QObject>

#include "tools/display_viewport.h"
#include "tools/drawing_tools.h"

class QWidget;

class DisplayTools : public QObject {
    Q_OBJECT
public:
    // Watches `display` (the DisplayView) from now on; owned by it.
    DisplayTools(DrawingTools& tools, QWidget* display);

    // After a button's release: a stroke may have changed the picture.
    std::function<void()> onReleased;

    // Sets the display's cursor for the current tool.
    void UpdateCursor();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    DrawingTools& tools_;
    QWidget* display_;
    // A stroke started on a side copy of the tiled view works on the
    // picture: its press, moves and release all take the press's shift.
    ViewPoint strokeShift_{0, 0};
    bool pressed_ = false;
};
