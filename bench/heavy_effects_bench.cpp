// The effects with many passes or much scratch memory, at 4096 x 4096 with
// their default values, on one thread and on all: StretchBlur with Buffer
// and with Self (32 repetitions), Concentric Rects, Rotate Seamless, Water
// with Buffer, Plasma Cloud and VornSwizzle.  Each timed run starts from a
// fresh copy of the picture made outside the timing; the memory an effect
// takes is inside it.  "peak" is the most memory the process held above
// what it held before the run, in pictures of 48 MiB.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "bench_support.h"
#include "core/random.h"
#include "effects/blur.h"
#include "effects/mosaic.h"
#include "effects/seamless.h"
#include "effects/texture.h"

namespace {

constexpr int kSide = 4096;

const TFastDIB& Picture() {
    static const TFastDIB pic = BenchPicture(kSide, kSide);
    return pic;
}

// A second picture of another size, as the buffer is in a real run.
const TFastDIB& Buffer() {
    static const TFastDIB pic = BenchPicture(3000, 2000);
    return pic;
}

// The process's resident memory now and at its peak, in bytes
// (/proc/self/status); writing 5 to clear_refs starts a new peak.
long long StatusBytes(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::size_t n = std::strlen(key);
    while (std::getline(status, line))
        if (line.compare(0, n, key) == 0) return std::stoll(line.substr(n + 1)) * 1024;
    return 0;
}

void StartPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

// Runs `effect` on a fresh copy each time and reports the peak above the
// memory held before it.
template <class Effect>
void Run(benchmark::State& state, Effect&& effect) {
    std::unique_ptr<tbb::global_control> threads;
    SetThreads(state, threads);
    TFastDIB work;
    double peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        work = TFastDIB();
        CopySurface(Picture(), work);
        StartPeak();
        const long long before = StatusBytes("VmRSS:");
        state.ResumeTiming();
        effect(work);
        benchmark::DoNotOptimize(work.Bits());
        state.PauseTiming();
        peak = std::max(peak, static_cast<double>(StatusBytes("VmHWM:") - before));
        state.ResumeTiming();
    }
    state.counters["peak"] = peak / Picture().ImageBytes();
}

void StretchBlurBuffer(benchmark::State& state) {
    TFastDIB preview;
    Run(state, [&](TFastDIB& work) { StretchBlur(work, preview, &Buffer(), 1, 1, 32); });
}
BENCHMARK(StretchBlurBuffer)->Arg(1)->Arg(64)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void StretchBlurSelf32(benchmark::State& state) {
    TFastDIB preview;
    Run(state, [&](TFastDIB& work) { StretchBlur(work, preview, nullptr, 1, -1, 32); });
}
BENCHMARK(StretchBlurSelf32)->Arg(1)->Arg(64)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void ConcentricRects25(benchmark::State& state) {
    Run(state, [](TFastDIB& work) { ConcentricRects(work, 25); });
}
BENCHMARK(ConcentricRects25)->Arg(1)->Arg(64)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

void RotateSeamless45(benchmark::State& state) {
    Run(state, [](TFastDIB& work) {
        TFastDIB turned;
        RotateSeamlessInto(work, turned);
        work = std::move(turned);
    });
}
BENCHMARK(RotateSeamless45)->Arg(1)->Arg(64)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void WaterBuffer(benchmark::State& state) {
    Run(state, [](TFastDIB& work) { Water(work, Buffer(), 100, 64); });
}
BENCHMARK(WaterBuffer)->Arg(1)->Arg(64)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void PlasmaCloud700(benchmark::State& state) {
    TRandom random;
    random.SetClock([] { return 12345u; });
    Run(state, [&](TFastDIB& work) { PlasmaCloud(work, 700, random); });
}
BENCHMARK(PlasmaCloud700)->Arg(1)->Arg(64)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void VornSwizzle64(benchmark::State& state) {
    Run(state, [](TFastDIB& work) {
        TFastDIB swizzled;
        SwizzleInto(work, swizzled, 64);
        work = std::move(swizzled);
    });
}
BENCHMARK(VornSwizzle64)->Arg(1)->Arg(64)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
