#include "core/row_progress.h"

#include <tbb/global_control.h>
#include <tbb/task_arena.h>

#include <algorithm>
#include <utility>

std::atomic<RowProgress*> RowProgress::current_{nullptr};

RowProgress::RowProgress(std::function<bool(int)> report, bool anyThread)
    : report_(std::move(report)), owner_(std::this_thread::get_id()), anyThread_(anyThread) {
    current_.store(this, std::memory_order_release);
}

RowProgress::~RowProgress() { current_.store(nullptr, std::memory_order_release); }

bool RowProgress::Advance(long long done, long long total) {
    if (Stopped()) return false;
    if (anyThread_ && total > 0) {
        if (report_(static_cast<int>(std::min<long long>(100, 100 * done / total)))) return true;
        stopped_.store(true, std::memory_order_relaxed);
        return false;
    }
    if (std::this_thread::get_id() != owner_ || reporting_ || total <= 0) return true;
    reporting_ = true;
    const int percent = static_cast<int>(std::min<long long>(100, 100 * done / total));
    bool go = true;
    // Isolated, so that a parallel loop inside the report (a repaint) does
    // not hand this thread rows of the command's own loop meanwhile.
    tbb::this_task_arena::isolate([&] { go = report_(percent); });
    reporting_ = false;
    if (!go) stopped_.store(true, std::memory_order_relaxed);
    return go;
}

namespace {
thread_local const RowWindow* t_window = nullptr;
}  // namespace

RowWindow::RowWindow(int height_, int first_, int last_, int left_, int right_)
    : height(height_), first(first_), last(last_), left(left_), right(right_), saved_(t_window) {
    t_window = this;
}

RowWindow::~RowWindow() { t_window = saved_; }

const RowWindow* RowWindow::Current() { return t_window; }

RowWindow::Paused::Paused() : saved_(t_window) { t_window = nullptr; }

RowWindow::Paused::~Paused() { t_window = saved_; }

int BandCount(int height) {
    const auto threads = static_cast<int>(
        std::min<std::size_t>(1024, tbb::global_control::active_value(tbb::global_control::max_allowed_parallelism)));
    // The half is rounded down after adding one: 8 threads want 12 bands, 3 want 5; a height of
    // 100 allows only 3.
    const int wanted = threads <= 1 ? 1 : (3 * threads + 1) / 2;
    return std::clamp(std::min(wanted, height / 32), 1, 1536);
}
