/*
 * Catches only std::bad_alloc around event delivery, warns, and reports the event as not handled;
 * other exceptions pass on.
 */
#include "ui/guarded_application.h"

#include <new>

#include <QMessageBox>

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::bad_alloc&) {
        QMessageBox::warning(nullptr, "Tessellor 99", "There is not enough memory to finish this action.");
        return false;
    }
}
