#include "core/atomic_file.h"
#include "ui/application.h"

int main(int argc, char** argv) {
    IgnoreFileSizeSignal();
    return RunTessellorApplication(argc, argv);
}
