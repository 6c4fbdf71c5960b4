#include "core/resource_limits.h"

#include <algorithm>
#include <thread>

#include <sched.h>
#include <sys/resource.h>

#include <tbb/global_control.h>

namespace {

// Address space one worker may take: its stack and a malloc arena (64 MiB
// reserved each), with room to spare for the pictures themselves.
constexpr unsigned long long kBytesPerWorker = 256ull << 20;

}  // namespace

int WorkerThreadsForAddressSpace(unsigned long long limitBytes, int cores) {
    cores = std::max(cores, 1);
    if (limitBytes == 0) return cores;
    const unsigned long long fit = limitBytes / kBytesPerWorker;
    return static_cast<int>(std::clamp<unsigned long long>(fit, 1, static_cast<unsigned long long>(cores)));
}

int UsableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        const int n = CPU_COUNT(&set);
        if (n > 0) return n;
    }
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

int AllowedWorkerThreads() {
    const int cores = UsableCores();
    rlimit r{};
    if (getrlimit(RLIMIT_AS, &r) != 0 || r.rlim_cur == RLIM_INFINITY) return cores;
    return WorkerThreadsForAddressSpace(r.rlim_cur, cores);
}

void FitWorkerThreadsToAddressSpace() {
    const int threads = AllowedWorkerThreads();
    if (threads >= static_cast<int>(std::max(1u, std::thread::hardware_concurrency()))) return;
    // Held for the rest of the program and never destroyed: taking it down
    // among the static destructors at exit races with the thread library's
    // own teardown.
    static tbb::global_control* const control =
        new tbb::global_control(tbb::global_control::max_allowed_parallelism, static_cast<std::size_t>(threads));
    (void)control;
}
