#pragma once
// Progress and stop for the row loops of a long command.  While a
// RowProgress is alive (one at a time, made on the interface thread), every
// ParallelRows loop counts its rows, reports how far it has come through the
// RowProgress's report function, and only ever from the thread that made it,
// so the report may let the window repaint.  When a report answers "stop",
// the loops skip the rows they have not begun; the command then runs to its
// end quickly with a picture that is of no use, and whoever made the
// RowProgress puts the picture back.  Without a RowProgress the loops are
// plain parallel loops.  Which thread does which row never changes a byte:
// the loops' rows are independent of each other.

#include <atomic>
#include <functional>
#include <thread>

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

class RowProgress {
public:
    // `report` takes a percent (0 to 100) and answers false to stop.
    explicit RowProgress(std::function<bool(int)> report);
    RowProgress(const RowProgress&) = delete;
    RowProgress& operator=(const RowProgress&) = delete;
    ~RowProgress();

    // The one alive, or nullptr.
    static RowProgress* Current() { return current_.load(std::memory_order_acquire); }

    bool Stopped() const { return stopped_.load(std::memory_order_relaxed); }
    // `done` of `total` steps are done: reports when called on the thread
    // that made this RowProgress (and not from inside a report).  False when
    // the command is to stop.
    bool Advance(long long done, long long total);

private:
    static std::atomic<RowProgress*> current_;
    std::function<bool(int)> report_;
    std::thread::id owner_;
    std::atomic<bool> stopped_{false};
    bool reporting_ = false;
};

// body(y) for y in 0 .. height - 1, over the cores, in blocks of at least
// `grain` rows.
template <class Body>
void ParallelRows(int height, Body&& body, int grain = 1) {
    RowProgress* progress = RowProgress::Current();
    if (!progress) {
        tbb::parallel_for(tbb::blocked_range<int>(0, height, grain), [&](const tbb::blocked_range<int>& rows) {
            for (int y = rows.begin(); y != rows.end(); ++y) body(y);
        });
        return;
    }
    // One report before any row, from this thread, so even a loop whose rows
    // all go to other threads can be stopped at its start.
    if (!progress->Advance(0, height)) return;
    std::atomic<long long> done{0};
    tbb::parallel_for(tbb::blocked_range<int>(0, height, grain), [&](const tbb::blocked_range<int>& rows) {
        for (int y = rows.begin(); y != rows.end(); ++y) {
            if (progress->Stopped()) return;
            body(y);
            progress->Advance(done.fetch_add(1, std::memory_order_relaxed) + 1, height);
        }
    });
}

// body(begin, end) for blocks of rows [begin, end) that together cover
// 0 .. height - 1, over the cores: the form for loops that keep a scratch
// buffer per block or treat a block's rows in order.  A block holds at least
// half of `grain` rows where there are that many (TBB halves a block while it
// is larger than `grain`).  Progress and stop as ParallelRows, counted a
// block at a time; a block not begun before "stop" is skipped whole.
template <class Body>
void ParallelRowBlocks(int height, Body&& body, int grain = 1) {
    RowProgress* progress = RowProgress::Current();
    if (!progress) {
        tbb::parallel_for(tbb::blocked_range<int>(0, height, grain),
                          [&](const tbb::blocked_range<int>& rows) { body(rows.begin(), rows.end()); });
        return;
    }
    if (!progress->Advance(0, height)) return;
    std::atomic<long long> done{0};
    tbb::parallel_for(tbb::blocked_range<int>(0, height, grain), [&](const tbb::blocked_range<int>& rows) {
        if (progress->Stopped()) return;
        body(rows.begin(), rows.end());
        const long long size = rows.end() - rows.begin();
        progress->Advance(done.fetch_add(size, std::memory_order_relaxed) + size, height);
    });
}

// Bands of rows for a drawing that each band repeats in full, keeping its
// own rows: three for every two threads allowed, at most one per 32 rows
// (and at least one).
int BandCount(int height);
