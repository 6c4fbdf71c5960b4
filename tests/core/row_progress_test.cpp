// The row loops: every row once, in blocks that keep their rows in order;
// under a RowProgress they report from this thread and stop on "stop".

#include "core/row_progress.h"

#include <atomic>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/one_thread.h"

namespace {

// Runs `loop` over `height` rows and counts how often each row ran.
template <class Loop>
std::vector<int> RowVisits(int height, Loop&& loop) {
    std::vector<std::atomic<int>> visits(static_cast<std::size_t>(height));
    loop(visits);
    std::vector<int> counts;
    for (const auto& v : visits) counts.push_back(v.load());
    return counts;
}

TEST(RowLoops, BlocksCoverEveryRowOnceInOrderAndKeepHalfTheirGrain) {
    for (const int height : {0, 1, 7, 100, 1000}) {
        for (const int grain : {1, 16}) {
            std::atomic<bool> inOrder{true}, smallBlock{false};
            const auto counts = RowVisits(height, [&](auto& visits) {
                ParallelRowBlocks(
                    height,
                    [&](int first, int last) {
                        if (first >= last) inOrder = false;
                        // TBB halves a block while it is larger than the grain.
                        if (2 * (last - first) < grain && height >= grain) smallBlock = true;
                        for (int y = first; y < last; ++y) ++visits[static_cast<std::size_t>(y)];
                    },
                    grain);
            });
            EXPECT_EQ(counts, std::vector<int>(static_cast<std::size_t>(height), 1)) << height << " " << grain;
            EXPECT_TRUE(inOrder) << height;
            EXPECT_FALSE(smallBlock) << height << " " << grain;
        }
    }
}

TEST(RowLoops, BothFormsReportFromZeroToAHundredUnderARowProgress) {
    for (const bool blocks : {false, true}) {
        std::vector<int> reports;
        std::vector<int> counts;
        {
            RowProgress progress([&](int percent) {
                reports.push_back(percent);
                return true;
            });
            counts = RowVisits(64, [&](auto& visits) {
                if (blocks)
                    ParallelRowBlocks(64, [&](int first, int last) {
                        for (int y = first; y < last; ++y) ++visits[static_cast<std::size_t>(y)];
                    });
                else
                    ParallelRows(64, [&](int y) { ++visits[static_cast<std::size_t>(y)]; });
            });
        }
        EXPECT_EQ(counts, std::vector<int>(64, 1)) << blocks;
        ASSERT_FALSE(reports.empty()) << blocks;
        EXPECT_EQ(reports.front(), 0) << blocks;
        for (std::size_t i = 1; i < reports.size(); ++i) EXPECT_LE(reports[i - 1], reports[i]) << blocks;
        // On one thread every block reports, the last at 100.
        std::vector<int> oneThread;
        OnOneThread([&] {
            RowProgress progress([&](int percent) {
                oneThread.push_back(percent);
                return true;
            });
            if (blocks)
                ParallelRowBlocks(64, [](int, int) {});
            else
                ParallelRows(64, [](int) {});
        });
        ASSERT_FALSE(oneThread.empty());
        EXPECT_EQ(oneThread.back(), 100) << blocks;
    }
}

TEST(RowLoops, AStopSkipsTheBlocksNotBegun) {
    for (const int stopAt : {1, 3}) {
        int reports = 0;
        std::vector<int> counts;
        OnOneThread([&] {
            RowProgress progress([&](int) { return ++reports < stopAt; });
            counts = RowVisits(256, [&](auto& visits) {
                ParallelRowBlocks(256, [&](int first, int last) {
                    for (int y = first; y < last; ++y) ++visits[static_cast<std::size_t>(y)];
                });
            });
            EXPECT_TRUE(progress.Stopped());
        });
        int done = 0;
        for (const int c : counts) {
            EXPECT_LE(c, 1);
            done += c;
        }
        EXPECT_EQ(reports, stopAt);
        if (stopAt == 1) {
            EXPECT_EQ(done, 0);  // stopped at the report before any row
        }
        EXPECT_LT(done, 256) << stopAt;
    }
}

}  // namespace
