#include "ui/display_tools.h"

#include <cmath>

#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

#include "ui/display_view.h"
#include "ui/tool_glyphs.h"

DisplayTools::DisplayTools(DrawingTools& tools, QWidget* display) : QObject(display), tools_(tools), display_(display) {
    setObjectName("DisplayTools");
    display_->installEventFilter(this);
    // The subscription may outlast this object, so the callback checks a guarded pointer instead
    // of using this directly.
    QPointer<DisplayTools> self(this);
    tools_.Subscribe([self] {
        if (self) self->UpdateCursor();
    });
    UpdateCursor();
}

void DisplayTools::UpdateCursor() { display_->setCursor(ToolCursor(tools_.Tool())); }

bool DisplayTools::eventFilter(QObject* watched, QEvent* event) {
    if (watched != display_) return false;
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick && type != QEvent::MouseMove &&
        type != QEvent::MouseButtonRelease)
        return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const QPointF at = mouse->position();
    int x = static_cast<int>(std::floor(at.x())), y = static_cast<int>(std::floor(at.y()));
    // Widget pixels to picture pixels, at the display's zoom and view.
    if (const auto* view = qobject_cast<const DisplayView*>(display_)) {
        const ViewPoint p = view->Viewport().ToPicture(x, y);
        x = p.x;
        y = p.y;
    }
    if (type == QEvent::MouseMove) {
        tools_.MouseMove(x, y);
    } else {
        MouseButton button;
        switch (mouse->button()) {
            case Qt::LeftButton: button = MouseButton::Left; break;
            case Qt::MiddleButton: button = MouseButton::Middle; break;
            case Qt::RightButton: button = MouseButton::Right; break;
            default: return false;
        }
        // A double click arrives instead of the second press.
        // With the clone brush a Ctrl+click sets its source.
        const bool setsSource = type != QEvent::MouseButtonRelease && button == MouseButton::Left &&
                                (mouse->modifiers() & Qt::ControlModifier) && tools_.Tool() == DrawingTool::Clone;
        if (setsSource) tools_.SetCloneSource(x, y);
        else if (type == QEvent::MouseButtonRelease) tools_.MouseUp(button, x, y);
        else tools_.MouseDown(button, x, y);
    }
    display_->update();
    return false;
}
