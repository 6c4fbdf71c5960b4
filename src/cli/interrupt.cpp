/*
 * Ends the process on SIGINT or SIGTERM with a message chosen by one flag, and lets a scope hold
 * both signals back.
 */
#include "cli/interrupt.h"

#include <csignal>
#include <cstring>

#include <unistd.h>

namespace {

volatile std::sig_atomic_t gOutputWritten = 0;

void OnInterrupt(int signal) {
    // Only async-signal-safe calls here.
    const char* text = gOutputWritten ? "tessellor: interrupted; OUTPUT was written.\n"
                                      : "tessellor: interrupted; OUTPUT was not written.\n";
    // Neither write nor _exit touches stdio buffers or exit handlers, which the signal may have
    // caught half way. SIGINT, number 2, gives status 130.
    [[maybe_unused]] auto n = ::write(STDERR_FILENO, text, std::strlen(text));
    ::_exit(128 + signal);
}

sigset_t InterruptSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    return set;
}

}  // namespace

void InstallInterruptHandlers() {
    struct sigaction sa = {};
    sa.sa_handler = OnInterrupt;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
}

HoldInterrupts::HoldInterrupts() {
    const sigset_t set = InterruptSignals();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

HoldInterrupts::~HoldInterrupts() {
    const sigset_t set = InterruptSignals();
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

// Call this while a HoldInterrupts still lives, or a signal could report a written file as not
// written.
void MarkOutputWritten() { gOutputWritten = 1; }
