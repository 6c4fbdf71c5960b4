#include <gtest/gtest.h>

#include "core/resource_limits.h"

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
