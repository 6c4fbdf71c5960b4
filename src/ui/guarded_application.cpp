#include "ui/guarded_application.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <new>

#include <QMessageBox>
#include <QSocketNotifier>

#include "core/signal_hold.h"

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::bad_alloc&) {
        QMessageBox::warning(nullptr, "Tessellor 99", "There is not enough memory to finish this action.");
        return false;
    }
}

namespace {

// The first signal's number goes through this pipe to the interface thread.
int gPipe[2] = {-1, -1};
std::atomic<int> gFirst{0};
std::atomic<int> gTaken{0};

// On the signal thread, or on the thread whose hold ended last: no file is
// being written, and none can begin until this returns.
void OnWindowSignal(int signal) {
    if (gTaken.fetch_add(1) > 0) ::_exit(128 + signal);
    gFirst.store(signal);
    const char number = static_cast<char>(signal);
    [[maybe_unused]] auto n = ::write(gPipe[1], &number, 1);
}

}  // namespace

void TakeWindowSignals() {
    if (gPipe[0] >= 0 || ::pipe2(gPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    TakeSignalsInOnePlace(OnWindowSignal);
}

int TerminationSignal() { return gFirst.load(); }

void WatchTerminationSignal(QObject* context, std::function<void(int)> onFirst) {
    if (gPipe[0] < 0) return;
    auto* notifier = new QSocketNotifier(gPipe[0], QSocketNotifier::Read, context);
    QObject::connect(notifier, &QSocketNotifier::activated, context, [notifier, onFirst = std::move(onFirst)] {
        char number = 0;
        if (::read(gPipe[0], &number, 1) != 1) return;
        // Once: the program is ending.
        notifier->setEnabled(false);
        onFirst(number);
    });
}

void EndAfterSignal(int signal) {
    std::fflush(nullptr);
    ExitOutsideHolds(128 + signal);
}
