// The seam meter at 4096 x 4096 against one plain copy of the picture (the
// goal: within twice the copy on all threads), and its heat map.  Arg 1 = one
// thread, 0 = all threads.
#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <tbb/task_arena.h>

#include <benchmark/benchmark.h>

#include <cstring>

#include "bench_support.h"
#include "effects/seam_meter.h"

namespace {

constexpr int kSize = 4096;

const TFastDIB& Picture() {
    static const TFastDIB picture = BenchPicture(kSize, kSize);
    return picture;
}


// The copy, the score and the heat map all count the bytes of the source picture, so their rates
// compare directly, whatever each of them writes.
void SetBytes(benchmark::State& state) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * Picture().ImageBytes());
}

void SeamPlainCopy(benchmark::State& state) {
    const bool oneThread = state.range(0) != 0;
    const TFastDIB& src = Picture();
    TFastDIB dst(kSize, kSize);
    const std::size_t stride = static_cast<std::size_t>(src.Stride());
    for (auto _ : state) {
        InArena(oneThread, [&] {
            tbb::parallel_for(tbb::blocked_range<int>(0, kSize), [&](const tbb::blocked_range<int>& r) {
                // One memcpy moves the whole range of rows, which relies on rows following one
                // another in memory at the same stride in both surfaces; dst is made with the
                // picture's size for this.
                std::memcpy(dst.Row(r.begin()), src.Row(r.begin()), stride * r.size());
            });
        });
        // Makes the compiler treat the copied bytes as read, so that it cannot drop the copy.
        benchmark::ClobberMemory();
    }
    SetBytes(state);
}
BENCHMARK(SeamPlainCopy)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

void SeamScore(benchmark::State& state) {
    const bool oneThread = state.range(0) != 0;
    for (auto _ : state) {
        InArena(oneThread, [&] {
            // The scores are used nowhere else, so they are handed to DoNotOptimize to keep the
            // measurement from being removed.
            SeamScores s = MeasureSeam(Picture());
            benchmark::DoNotOptimize(s);
        });
    }
    SetBytes(state);
}
BENCHMARK(SeamScore)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

void SeamHeatMap4096(benchmark::State& state) {
    const bool oneThread = state.range(0) != 0;
    for (auto _ : state) {
        InArena(oneThread, [&] {
            // The map is created and released inside the loop, so its memory is part of the time.
            TFastDIB map = SeamHeatMap(Picture());
            benchmark::DoNotOptimize(map.Bits());
        });
    }
    SetBytes(state);
}
BENCHMARK(SeamHeatMap4096)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
