#include "core/atomic_file.h"
#include "core/resource_limits.h"
#include "io/library_messages.h"
#include "ui/application.h"

int main(int argc, char** argv) {
    IgnoreFileSizeSignal();
    FitWorkerThreadsToAddressSpace();
    RouteImageLibraryMessages();
    return RunTessellorApplication(argc, argv);
}
