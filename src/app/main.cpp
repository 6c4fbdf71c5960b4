#include "core/atomic_file.h"
#include "core/resource_limits.h"
#include "io/library_messages.h"
#include "ui/application.h"
#include "ui/guarded_application.h"

int main(int argc, char** argv) {
    // First, before any thread starts: every thread inherits the blocked
    // signals.
    TakeWindowSignals();
    IgnoreFileSizeSignal();
    FitWorkerThreadsToAddressSpace();
    RouteImageLibraryMessages();
    return RunTessellorApplication(argc, argv);
}
