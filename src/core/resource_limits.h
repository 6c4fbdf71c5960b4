#pragma once
// Living within the limits the process was started with.

// The worker threads follow the CPU set the process may run on
// (sched_getaffinity: "taskset -c 3" gives one core) and, under an
// address-space limit (RLIMIT_AS, "ulimit -v") every worker thread
// costs address space of its own (its stack and its allocator arena), and a
// worker that cannot be started ends the program from inside the thread
// library.  So under such a limit the number of worker threads is cut to
// what the limit can carry (at least the calling thread alone).  Every
// parallel loop (oneTBB) is held to that number through a global_control;
// the few threads of our own (the batch replay's workers) ask
// AllowedWorkerThreads().  Called once at program start.
void FitWorkerThreadsToAddressSpace();

// The cores of the process's CPU set (at least 1).
int UsableCores();
// The number of worker threads the process may run: UsableCores(), cut to
// the address-space limit.
int AllowedWorkerThreads();

// The number of threads FitWorkerThreadsToAddressSpace allows for a limit
// of `limitBytes` on a machine with `cores` cores (0: no limit).
int WorkerThreadsForAddressSpace(unsigned long long limitBytes, int cores);
