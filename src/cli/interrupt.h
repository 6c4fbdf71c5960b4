#pragma once
// SIGINT and SIGTERM during `tessellor apply`: the program stops at once
// with status 128 + the signal's number and says whether OUTPUT was written.
// While OUTPUT is being written the two signals wait, so the file is never
// left half written; the commands before it change nothing on disk.

// Installs the handlers (the command line's own process only).
void InstallInterruptHandlers();

// Holds SIGINT and SIGTERM back while it lives; a signal that came
// meanwhile is taken when it ends.
class HoldInterrupts {
public:
    HoldInterrupts();
    ~HoldInterrupts();
    HoldInterrupts(const HoldInterrupts&) = delete;
    HoldInterrupts& operator=(const HoldInterrupts&) = delete;
};

// Tells the handlers that OUTPUT has been written.
void MarkOutputWritten();
