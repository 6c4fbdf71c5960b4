#pragma once
// The application object with a last line of defence: running out of memory
// in any event handler that is not a command (the commands have their own
// boundary, RunCommandSafely) shows a message instead of letting the
// exception pass through the event loop, which would end the program.
//
// And the desktop program's SIGTERM and SIGINT (a logout, a service
// manager, Ctrl+C in a terminal).  `TakeWindowSignals`, called first in
// main before any thread starts, takes them in one place
// (core/signal_hold.h): no thread is interrupted by them, and none while a
// file is written.  The first one is handed to the interface thread, to
// whatever event loop runs there (a running command's, a dialog's), through
// `WatchTerminationSignal`; the window then stops its command and ends.  A
// second one while that is under way ends the program at once, with 128 +
// its number, once no file is being written.

#include <functional>

#include <QApplication>

class GuardedApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override;
};

// Takes SIGTERM and SIGINT as described above; later calls do nothing.
void TakeWindowSignals();
// The first signal's number; 0 while none has come.
int TerminationSignal();
// Runs `onFirst` with the first signal's number on the interface thread once
// it has come (at once, from the event loop, when it came before); nothing
// when the signals are not taken (`TakeWindowSignals`).  The watch lives as
// long as `context`.
void WatchTerminationSignal(QObject* context, std::function<void(int signal)> onFirst);
// Ends the program after a signal: 128 + `signal`, once no file is being
// written (`ExitOutsideHolds`).
[[noreturn]] void EndAfterSignal(int signal);
