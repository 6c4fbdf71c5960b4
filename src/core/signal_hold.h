#pragma once
// SIGINT and SIGTERM taken in one place, and held back while a file is
// being written.
//
// `TakeSignalsInOnePlace` blocks the two signals in the calling thread and
// starts a thread that waits for them (sigwait); every thread started
// afterwards inherits the blocked mask, so no worker of the thread pool can
// take a signal in the middle of a write.  It must be called before any
// other thread starts.  A signal that arrives while a `HoldSignals` lives
// (in any thread) waits until the last one ends.  Then `onSignal` runs, once
// for each signal that came, in the order they came: on the waiting thread,
// or on the thread whose hold ended last.  While it runs no hold lives and
// none can begin, so it may end the program (`_exit`) without leaving a
// file half written; if it returns, it must return at once (it may not
// hold signals itself).
//
// Every file write holds them (`AtomicFileWriter` from Open to its commit or
// abandon, the activity log's line), so a signal never leaves a temporary
// file or half a line behind.  Without `TakeSignalsInOnePlace` a hold only
// counts.

// The waiting thread's name (while it waits, the system shows the two
// signals unblocked in it).
inline constexpr const char* kSignalThreadName = "signals";

// Starts the signal thread once; later calls do nothing.
void TakeSignalsInOnePlace(void (*onSignal)(int signal));

// Holds SIGINT and SIGTERM back while it lives (counted over all threads).
class HoldSignals {
public:
    HoldSignals();
    ~HoldSignals();
    HoldSignals(const HoldSignals&) = delete;
    HoldSignals& operator=(const HoldSignals&) = delete;
};

// Ends the process with `status` (`_exit`) as soon as no other thread holds
// the signals, so that no file is left half written; no hold can begin
// meanwhile.  Holds of the calling thread itself are not waited for (they
// could never end).
[[noreturn]] void ExitOutsideHolds(int status);

// In a child process, between fork and exec: the signals unblocked again,
// so that the program it runs takes them as usual (a blocked mask outlives
// exec).  Async-signal-safe.
void UnblockSignalsInChild();

// Whether the calling thread has SIGINT and SIGTERM blocked.
bool SignalsBlockedInThisThread();
