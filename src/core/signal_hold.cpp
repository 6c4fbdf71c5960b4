#include "core/signal_hold.h"

#include <atomic>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <thread>
#include <vector>

#include <pthread.h>
#include <ucontext.h>
#include <signal.h>
#include <unistd.h>

namespace {

std::mutex gLock;
std::condition_variable gHoldsEnded;
int gHolds = 0;               // HoldSignals alive, over all threads
thread_local int tHolds = 0;  // those of this thread
std::vector<int> gPending;    // signals that came while held, in order
void (*gOnSignal)(int) = nullptr;
std::atomic<bool> gStarted{false};

// More than this many signals during one hold say nothing more.
constexpr std::size_t kMostPending = 8;

sigset_t TheSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    return set;
}

// A thread that had the signals unblocked before the mask was set (one
// started by a library before main) can still be handed one: it blocks them
// for itself on return and sends the signal on, to the waiting thread.
void PassOn(int signal, siginfo_t*, void* context) {
    auto* uc = static_cast<ucontext_t*>(context);
    sigaddset(&uc->uc_sigmask, SIGINT);
    sigaddset(&uc->uc_sigmask, SIGTERM);
    ::kill(::getpid(), signal);
}

void WaitForSignals() {
    pthread_setname_np(pthread_self(), kSignalThreadName);
    const sigset_t set = TheSignals();
    for (;;) {
        int signal = 0;
        if (sigwait(&set, &signal) != 0) continue;
        const std::lock_guard<std::mutex> guard(gLock);
        if (gHolds > 0) {
            if (gPending.size() < kMostPending) gPending.push_back(signal);
            continue;
        }
        gOnSignal(signal);
    }
}

}  // namespace

void TakeSignalsInOnePlace(void (*onSignal)(int)) {
    if (gStarted.exchange(true)) return;
    gOnSignal = onSignal;
    gPending.reserve(kMostPending);
    const sigset_t set = TheSignals();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    struct sigaction sa = {};
    sa.sa_sigaction = PassOn;
    sa.sa_flags = SA_SIGINFO | SA_RESTART;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
    std::thread(WaitForSignals).detach();
}

HoldSignals::HoldSignals() {
    const std::lock_guard<std::mutex> guard(gLock);
    ++gHolds;
    ++tHolds;
}

HoldSignals::~HoldSignals() {
    const std::lock_guard<std::mutex> guard(gLock);
    --tHolds;
    --gHolds;
    gHoldsEnded.notify_all();
    if (gHolds > 0 || gPending.empty() || !gOnSignal) return;
    // Taken out first: each is handed on once, even by a handler that
    // returns.
    std::vector<int> pending;
    pending.swap(gPending);
    for (const int signal : pending) gOnSignal(signal);
    pending.clear();
    pending.swap(gPending);  // the room kept for the next ones
}

void ExitOutsideHolds(int status) {
    std::unique_lock<std::mutex> lock(gLock);
    gHoldsEnded.wait(lock, [] { return gHolds == tHolds; });
    ::_exit(status);
}

void UnblockSignalsInChild() {
    const sigset_t set = TheSignals();
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

bool SignalsBlockedInThisThread() {
    sigset_t current;
    if (pthread_sigmask(SIG_BLOCK, nullptr, &current) != 0) return false;
    return sigismember(&current, SIGINT) == 1 && sigismember(&current, SIGTERM) == 1;
}
