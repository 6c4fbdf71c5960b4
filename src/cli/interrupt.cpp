#include "cli/interrupt.h"

#include <atomic>
#include <cstring>

#include <unistd.h>

namespace {

std::atomic<bool> gOutputWritten{false};

void OnInterrupt(int signal) {
    // Only async-signal-safe calls here.
    const char* text = gOutputWritten ? "tessellor: interrupted; OUTPUT was written.\n"
                                      : "tessellor: interrupted; OUTPUT was not written.\n";
    // Neither write nor _exit touches stdio buffers or exit handlers, which the signal may have
    // caught half way. SIGINT, number 2, gives status 130.
    [[maybe_unused]] auto n = ::write(STDERR_FILENO, text, std::strlen(text));
    ::_exit(128 + signal);
}

}  // namespace

void InstallInterruptHandlers() { TakeSignalsInOnePlace(OnInterrupt); }

void MarkOutputWritten() { gOutputWritten = true; }
