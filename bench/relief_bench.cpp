// The relief and light effects at 4096 x 4096: our kernels only (libvips has
// no counterpart for these), with the plain copy as the floor.

#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "effects/relief.h"

namespace {

constexpr int kSize = 4096;

// The picture is built once, on the first call, and shared by the benchmarks here. It is const, so
// a benchmark that changes pixels needs a surface of its own.
const TFastDIB& Picture() {
    static const TFastDIB picture = BenchPicture(kSize, kSize);
    return picture;
}

// Counts pixels as items, 16777216 for each iteration, so the report gives pixels per second; the
// product is taken in 64 bits because 128 iterations already pass the range of int.
void SetPixels(benchmark::State& state) {
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kSize) * kSize);
}

void BM_CopySurface(benchmark::State& state) {
    TFastDIB work;
    for (auto _ : state) {
        CopySurface(Picture(), work);
        benchmark::DoNotOptimize(work.Bits());
    }
    SetPixels(state);
}
BENCHMARK(BM_CopySurface)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Buttonize(benchmark::State& state) {
    // Copied before the timed loop and not restored in it, so each pass after the first starts
    // from the result of the one before.
    TFastDIB work = Picture();
    for (auto _ : state) {
        Buttonize(work, 0x102030, 0xF0E0D0, static_cast<int>(state.range(0)));
        benchmark::DoNotOptimize(work.Bits());
    }
    SetPixels(state);
}
BENCHMARK(BM_Buttonize)->Arg(20)->Arg(45)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_HeightMap(benchmark::State& state) {
    TFastDIB work = Picture();
    const bool grey = state.range(0) != 0;
    for (auto _ : state) {
        HeightMap(work, Picture(), 16, grey, 20, 32);
        benchmark::DoNotOptimize(work.Bits());
    }
    SetPixels(state);
}
BENCHMARK(BM_HeightMap)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SuperNova(benchmark::State& state) {
    TFastDIB target;
    TRandom random;
    // A constant clock keeps the real time out of the random numbers.
    random.SetClock([] { return 12345u; });
    for (auto _ : state) {
        SuperNova(Picture(), target, 200, 40, 7, static_cast<int>(state.range(0)), 32, 512, 2048, 2048, random);
        benchmark::DoNotOptimize(target.Bits());
    }
    SetPixels(state);
}
BENCHMARK(BM_SuperNova)->Arg(64)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Trace(benchmark::State& state) {
    const int intensity = static_cast<int>(state.range(0));
    TFastDIB work;
    for (auto _ : state) {
        // Trace works on the surface it is given, so the picture is put back before each pass,
        // with the timer stopped to leave the copy out of the result.
        state.PauseTiming();
        CopySurface(Picture(), work);
        state.ResumeTiming();
        Trace(work, intensity, 0);
        benchmark::DoNotOptimize(work.Bits());
    }
    SetPixels(state);
}
BENCHMARK(BM_Trace)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
