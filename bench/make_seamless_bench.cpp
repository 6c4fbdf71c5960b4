// Make Seamless at 4096 x 4096 on one thread and on all threads, beside one
// plain copy of the picture (libvips has no periodic-plus-smooth split to set
// beside it).  Goals: under 1 s on all threads, under 4 x the picture's bytes
// of extra memory, and a cost that grows as W H log(W H) (the size series).
//
// Counters: extra_MB is the transforms' memory (MakeSeamlessBytes),
// extra_x_picture that over the picture's bytes, and rss_growth_MB the rise
// of the process's peak resident memory over the first run (the workspace is
// written in full, so every page of it is counted).
#include <sys/resource.h>

#include <tbb/global_control.h>

#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "effects/make_seamless.h"

namespace {

constexpr int kSide = 4096;

const TFastDIB& Picture() {
    static const TFastDIB pic = BenchPicture(kSide, kSide);
    return pic;
}

double PeakResidentMB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}


void ExtraMemoryCounters(benchmark::State& state, int width, int height) {
    const double picture = static_cast<double>(TFastDIB::StrideFor(width)) * height;
    const double extra = static_cast<double>(MakeSeamlessBytes(width, height).value_or(0));
    state.counters["extra_MB"] = extra / (1024.0 * 1024.0);
    state.counters["extra_x_picture"] = extra / picture;
}

// Registered first, so the first run's rise of the peak is its own.
void MakeSeamless4096(benchmark::State& state) {
    std::unique_ptr<tbb::global_control> threads;
    SetThreads(state, threads);
    TFastDIB work = Picture();
    static double rssGrowth = -1;
    for (auto _ : state) {
        state.PauseTiming();
        CopySurface(Picture(), work);
        const double before = PeakResidentMB();
        state.ResumeTiming();
        const bool ok = MakeSeamless(work);
        benchmark::DoNotOptimize(work.Bits());
        state.PauseTiming();
        if (!ok) state.SkipWithError("not enough memory");
        if (rssGrowth < 0) rssGrowth = PeakResidentMB() - before;
        state.ResumeTiming();
    }
    ExtraMemoryCounters(state, kSide, kSide);
    state.counters["rss_growth_MB"] = rssGrowth;
}
BENCHMARK(MakeSeamless4096)->Arg(64)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor: one copy of the same picture.
void CopyPicture4096(benchmark::State& state) {
    TFastDIB work = Picture();
    for (auto _ : state) {
        CopySurface(Picture(), work);
        benchmark::DoNotOptimize(work.Bits());
    }
}
BENCHMARK(CopyPicture4096)->Unit(benchmark::kMillisecond)->UseRealTime();

// The growth with the size, on all threads: square sides 512 to 4096 and an
// odd, prime-sided size.
void MakeSeamlessSize(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    const TFastDIB source = BenchPicture(side, side);
    TFastDIB work = source;
    for (auto _ : state) {
        state.PauseTiming();
        CopySurface(source, work);
        state.ResumeTiming();
        MakeSeamless(work);
        benchmark::DoNotOptimize(work.Bits());
    }
    state.SetComplexityN(static_cast<benchmark::IterationCount>(side) * side);
    ExtraMemoryCounters(state, side, side);
}
BENCHMARK(MakeSeamlessSize)
    ->RangeMultiplier(2)
    ->Range(512, 4096)
    ->Complexity(benchmark::oNLogN)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void MakeSeamlessPrimeSide(benchmark::State& state) {
    const TFastDIB source = BenchPicture(4093, 4093);  // a prime: no small factors to split
    TFastDIB work = source;
    for (auto _ : state) {
        state.PauseTiming();
        CopySurface(source, work);
        state.ResumeTiming();
        MakeSeamless(work);
        benchmark::DoNotOptimize(work.Bits());
    }
    ExtraMemoryCounters(state, 4093, 4093);
}
BENCHMARK(MakeSeamlessPrimeSide)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
