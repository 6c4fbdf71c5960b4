/*
 * Makes two set-up calls, then runs the application, whose result is the exit status.
 */
#include "core/atomic_file.h"
#include "core/resource_limits.h"
#include "ui/application.h"

int main(int argc, char** argv) {
    IgnoreFileSizeSignal();
    FitWorkerThreadsToAddressSpace();
    return RunTessellorApplication(argc, argv);
}
