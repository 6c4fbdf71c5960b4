#include "core/resource_limits.h"

#include <algorithm>
#include <thread>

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

void FitWorkerThreadsToAddressSpace() {
    rlimit r{};
    if (getrlimit(RLIMIT_AS, &r) != 0 || r.rlim_cur == RLIM_INFINITY) return;
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    const int threads = WorkerThreadsForAddressSpace(r.rlim_cur, cores);
    if (threads >= cores) return;
    // Held for the rest of the program and never destroyed: taking it down
    // among the static destructors at exit races with the thread library's
    // own teardown.
    static tbb::global_control* const control =
        new tbb::global_control(tbb::global_control::max_allowed_parallelism, static_cast<std::size_t>(threads));
    (void)control;
}
