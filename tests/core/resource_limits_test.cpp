#include <mutex>
#include <set>
#include <string>
#include <thread>

#include <sched.h>

#include <tbb/global_control.h>
#include <tbb/parallel_for.h>
#include <gtest/gtest.h>

#include "cli/replay_command.h"
#include "core/resource_limits.h"
#include "support/child_process.h"

TEST(ResourceLimits, WorkerThreadsFitTheAddressSpace) {
    constexpr unsigned long long MiB = 1ull << 20;
    struct Case {
        unsigned long long limit;
        int cores, threads;
    };
    const Case cases[] = {
        {0, 8, 8},           // no limit: every core
        {100 * MiB, 8, 1},   // tight: the calling thread alone
        {300 * MiB, 8, 1},   {600 * MiB, 8, 2}, {1300 * MiB, 8, 5},
        {64000 * MiB, 8, 8}, // roomy: every core
        {600 * MiB, 0, 1},   // an unknown core count counts as one
    };
    for (const Case& c : cases)
        EXPECT_EQ(WorkerThreadsForAddressSpace(c.limit, c.cores), c.threads) << c.limit / MiB << " MiB";
}

TEST(ResourceLimits, WorkerThreadsFollowTheCpuSet) {
    // In a child, so that the test runner keeps its cores.
    const ChildResult r = RunInChild({}, [](const auto& report) {
        cpu_set_t all;
        CPU_ZERO(&all);
        if (sched_getaffinity(0, sizeof all, &all) != 0) return 3;
        int first = 0;
        while (!CPU_ISSET(first, &all)) ++first;
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(first, &one);
        if (sched_setaffinity(0, sizeof one, &one) != 0) return 4;
        FitWorkerThreadsToAddressSpace();
        std::size_t loopThreads = 0;
        std::mutex lock;
        std::set<std::thread::id> seen;
        tbb::parallel_for(0, 2000, [&](int) {
            const std::lock_guard<std::mutex> guard(lock);
            seen.insert(std::this_thread::get_id());
        });
        loopThreads = seen.size();
        report(std::to_string(UsableCores()) + " " + std::to_string(AllowedWorkerThreads()) + " " +
               std::to_string(BatchWorkers(40)) + " " +
               std::to_string(tbb::global_control::active_value(tbb::global_control::max_allowed_parallelism)) + " " +
               std::to_string(loopThreads));
        return 0;
    });
    ASSERT_TRUE(r.exited);
    ASSERT_EQ(r.status, 0);
    // cores, allowed threads, the batch replay's workers for 40 pictures,
    // the loops' parallelism, the threads one loop ran on
    EXPECT_EQ(r.report, "1 1 1 1 1");
}
