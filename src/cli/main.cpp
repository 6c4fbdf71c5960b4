/*
 * Prepares the process first, then returns the command line's status.
 */
#include "cli/command_line.h"
#include "core/atomic_file.h"
#include "core/resource_limits.h"

int main(int argc, char** argv) {
    IgnoreFileSizeSignal();
    FitWorkerThreadsToAddressSpace();
    return RunCommandLine(argc, argv);
}
