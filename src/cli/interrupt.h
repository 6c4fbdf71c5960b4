#pragma once
// SIGINT and SIGTERM on the command line: the program stops at once with
// status 128 + the signal's number and says whether OUTPUT was written.
// The signals are taken by one thread (core/signal_hold.h); while any file
// is being written they wait, so no file is left half written and no
// temporary file is left behind; the commands before it change nothing on
// disk.

#include "core/signal_hold.h"

// Takes the signals in one place; called first in main, before any other
// thread starts.
void InstallInterruptHandlers();

// Holds SIGINT and SIGTERM back while it lives; a signal that came
// meanwhile is taken when the last hold ends.
using HoldInterrupts = HoldSignals;

// Tells the handler that OUTPUT has been written.
void MarkOutputWritten();
