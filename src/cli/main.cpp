#include "cli/command_line.h"
#include "cli/interrupt.h"
#include "core/atomic_file.h"
#include "core/resource_limits.h"

int main(int argc, char** argv) {
    // First, before any thread starts: every thread inherits the mask.
    InstallInterruptHandlers();
    IgnoreFileSizeSignal();
    FitWorkerThreadsToAddressSpace();
    return RunCommandLine(argc, argv);
}
