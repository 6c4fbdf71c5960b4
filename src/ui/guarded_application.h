#pragma once
// The application object with a last line of defence: running out of memory
// in any event handler that is not a command (the commands have their own
// boundary, RunCommandSafely) shows a message instead of letting the
// exception pass through the event loop, which would end the program.

#include <QApplication>

class GuardedApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override;
};
