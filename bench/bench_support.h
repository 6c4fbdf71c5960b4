#pragma once
// Shared pieces of the benchmarks: test pictures, cold copies of them,
// libvips at one thread or its own default threads, and libvips results
// written into memory made once (as our kernels write into theirs).

#include <benchmark/benchmark.h>
#include <tbb/global_control.h>
#include <tbb/task_arena.h>
#include <vips/vips.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "core/fast_dib.h"

// A deterministic, busy 24-bit picture (not flat, so no kernel shortcut helps).
TFastDIB BenchPicture(int width, int height);
// Starts libvips once.
void EnsureVips();
// libvips on one thread (vips_concurrency_set(1)) or on its default number
// of threads (one per core unless VIPS_CONCURRENCY says otherwise).
void SetVipsThreads(bool oneThread);
// A libvips image over a packed copy of the surface's pixels (caller unrefs).
VipsImage* VipsFromSurface(const TFastDIB& surface);

// Memory made once for libvips results of one size: `Write` pulls every
// pixel of a result through its pipeline into the same bytes each time.
class VipsOutput {
public:
    VipsOutput(int width, int height, int bands = 3);
    ~VipsOutput();
    VipsOutput(const VipsOutput&) = delete;
    VipsOutput& operator=(const VipsOutput&) = delete;
    // Writes `result` (and unrefs it); false with libvips' error otherwise.
    bool Write(VipsImage* result);
    const std::uint8_t* Bytes() const { return bytes_.data(); }

private:
    std::vector<std::uint8_t> bytes_;
    VipsImage* image_ = nullptr;
};

// Copies of a picture taken in turn, each made again right after its use,
// so the copy a kernel gets was last written two copies ago and is no longer
// in the processor's caches (three copies of 48 MiB against a 32 MiB cache).
class ColdCopies {
public:
    explicit ColdCopies(const TFastDIB& picture, int count = 3);
    TFastDIB& Current() { return copies_[index_]; }
    // Makes the copy just used fresh again and moves on to the next one.
    void Renew();

private:
    const TFastDIB& picture_;
    std::vector<TFastDIB> copies_;
    std::size_t index_ = 0;
};

// Our kernels on state.range(0) threads for the life of `threads` (1: one
// thread, else all), with the row's label saying which.
void SetThreads(benchmark::State& state, std::unique_ptr<tbb::global_control>& threads);

// Runs f on one thread (in an arena of its own) or on all.
template <class F>
void InArena(bool oneThread, F&& f) {
    if (oneThread) {
        static tbb::task_arena one(1);
        one.execute(f);
    } else {
        f();
    }
}
