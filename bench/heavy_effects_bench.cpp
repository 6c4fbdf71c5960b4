// The effects with many passes or much scratch memory, at 4096 x 4096 with
// their default values, on one thread and on all: StretchBlur with Buffer
// and with Self (32 repetitions), Concentric Rects, Rotate Seamless, Water
// with Buffer, Plasma Cloud and VornSwizzle.  Each timed run starts from a
// fresh copy of the picture made outside the timing; the memory an effect
// takes is inside it.  "peak" is the most memory the process held above
// what it held before the run, in pictures of 48 MiB.  StretchBlur is also
// timed in its original form (a fresh shifted surface, a double-precision
// blend through two float maps and a copy every repetition), as the figure
// its speed-up is taken against, and in each build of its row loops.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "bench_support.h"
#include "core/random.h"
#include "core/row_progress.h"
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
    Buffer();  // made before any timing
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

// --- StretchBlur in its original form --------------------------------------------

std::size_t Area(int w, int h) { return static_cast<std::size_t>(w) * static_cast<std::size_t>(h); }

double OriginalNearestEven(double v) {
    constexpr double kShift = 6755399441055744.0;
    return (v + kShift) - kShift;
}

void OriginalBrightnessMap(const TFastDIB& source, std::vector<float>& w, std::vector<float>& complement) {
    const int W = source.Width(), H = source.Height();
    w.resize(Area(W, H));
    complement.resize(Area(W, H));
    ParallelRows(H, [&](int y) {
        const TPixel24* row = source.PixelRow(y);
        float* wr = w.data() + Area(W, y);
        float* cr = complement.data() + Area(W, y);
        for (int x = 0; x < W; ++x) {
            const float v = static_cast<float>(row[x].r + row[x].g + row[x].b) / 765.0f;
            wr[x] = v;
            cr[x] = 1.0f - v;
        }
    });
}

void OriginalStretchBlur(TFastDIB& work, TFastDIB& preview, const TFastDIB* buffer, std::int32_t dy, std::int32_t dx,
                         std::int32_t count) {
    const int W = work.Width(), H = work.Height();
    if (!preview.Allocate(W, H)) return;
    if (buffer) buffer->StretchTo(preview, 0, 0, W, H);
    else work.PaintTo(preview, 0, 0);
    std::vector<float> w, cw;
    OriginalBrightnessMap(preview, w, cw);
    work.PaintTo(preview, 0, 0);
    for (std::int32_t rep = 0; rep < count; ++rep) {
        WrapShift(work, dx, dy);
        ParallelRows(H, [&](int y) {
            std::uint8_t* out = work.Row(y);
            const std::uint8_t* before = preview.Row(y);
            const float* wr = w.data() + Area(W, y);
            const float* cr = cw.data() + Area(W, y);
            for (int x = 0; x < W; ++x) {
                const double keep = wr[x], take = cr[x];
                const int i = 3 * x;
                const double v0 = static_cast<double>(out[i]) * take + static_cast<double>(before[i]) * keep;
                const double v1 = static_cast<double>(out[i + 1]) * take + static_cast<double>(before[i + 1]) * keep;
                const double v2 = static_cast<double>(out[i + 2]) * take + static_cast<double>(before[i + 2]) * keep;
                out[i] = static_cast<std::uint8_t>(static_cast<int>(OriginalNearestEven(v0)));
                out[i + 1] = static_cast<std::uint8_t>(static_cast<int>(OriginalNearestEven(v1)));
                out[i + 2] = static_cast<std::uint8_t>(static_cast<int>(OriginalNearestEven(v2)));
            }
        });
        work.PaintTo(preview, 0, 0);
        if (!buffer) OriginalBrightnessMap(preview, w, cw);
    }
    const std::int64_t total = static_cast<std::int64_t>(count);
    WrapShift(work, -(dx * total) / 2, -(dy * total) / 2);
}

void StretchBlurBufferOriginal(benchmark::State& state) {
    TFastDIB preview;
    Run(state, [&](TFastDIB& work) { OriginalStretchBlur(work, preview, &Buffer(), 1, 1, 32); });
}
BENCHMARK(StretchBlurBufferOriginal)->Arg(1)->Arg(64)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void StretchBlurSelf32Original(benchmark::State& state) {
    TFastDIB preview;
    Run(state, [&](TFastDIB& work) { OriginalStretchBlur(work, preview, nullptr, 1, -1, 32); });
}
BENCHMARK(StretchBlurSelf32Original)->Arg(1)->Arg(64)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// Each build of the row loops on one thread (second argument: 1 plain,
// 2 AVX2, 3 AVX-512); a build this processor lacks is skipped.
void StretchBlurSelf32Build(benchmark::State& state) {
    const auto build = static_cast<StretchBlurBuild>(state.range(1));
    if (!StretchBlurBuildRuns(build)) {
        state.SkipWithError("this processor lacks the build");
        return;
    }
    TFastDIB preview;
    Run(state, [&](TFastDIB& work) { StretchBlur(work, preview, nullptr, 1, -1, 32, {}, {build, 0, 0}); });
}
BENCHMARK(StretchBlurSelf32Build)
    ->Args({1, static_cast<int>(StretchBlurBuild::Plain)})
    ->Args({1, static_cast<int>(StretchBlurBuild::Avx2)})
    ->Args({1, static_cast<int>(StretchBlurBuild::Avx512)})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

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
