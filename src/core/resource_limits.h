#pragma once
// Living within the limits the process was started with.

// Under an address-space limit (RLIMIT_AS, "ulimit -v") every worker thread
// costs address space of its own (its stack and its allocator arena), and a
// worker that cannot be started ends the program from inside the thread
// library.  So under such a limit the number of worker threads is cut to
// what the limit can carry (at least the calling thread alone); without a
// limit nothing changes.  Called once at program start.
void FitWorkerThreadsToAddressSpace();

// The number of threads FitWorkerThreadsToAddressSpace allows for a limit
// of `limitBytes` on a machine with `cores` cores (0: no limit).
int WorkerThreadsForAddressSpace(unsigned long long limitBytes, int cores);
