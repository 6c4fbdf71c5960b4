#include "cli/command_line.h"
#include "core/atomic_file.h"

int main(int argc, char** argv) {
    IgnoreFileSizeSignal();
    return RunCommandLine(argc, argv);
}
