// The blurs at 4096 x 4096: Gaussian Blur (blurriness 2, radius 3, 17 taps,
// with the wrap frame) beside libvips' float Gaussian blur of the same taps
// on the same picture, and the other blurs with their default values.
#include <tbb/global_control.h>

#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "effects/blur.h"

namespace {

constexpr int kSide = 4096;

const TFastDIB& Picture() {
    static const TFastDIB pic = BenchPicture(kSide, kSide);
    return pic;
}


// Blurriness 2: radius 3, a 17-tap kernel (k = 8), on a cold copy.
void GaussianBlur2(benchmark::State& state) {
    std::unique_ptr<tbb::global_control> threads;
    SetThreads(state, threads);
    ColdCopies copies(Picture());
    TFastDIB frame;
    for (auto _ : state) {
        GaussianBlur(copies.Current(), frame, 2);
        benchmark::DoNotOptimize(copies.Current().Bits());
        state.PauseTiming();
        copies.Renew();
        state.ResumeTiming();
    }
}
BENCHMARK(GaussianBlur2)->Arg(1)->Arg(64)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same work in libvips: a float Gaussian of sigma 3 cut at 17 taps
// (min_ampl 0.025 keeps offsets up to 8), into memory made once.
void VipsGaussBlur3Float17(benchmark::State& state) {
    const bool one = state.range(0) == 1;
    SetVipsThreads(one);
    VipsImage* in = VipsFromSurface(Picture());
    VipsImage* mask = nullptr;
    vips_gaussmat(&mask, 3.0, 0.025, "precision", VIPS_PRECISION_FLOAT, nullptr);
    state.counters["taps"] = mask ? mask->Xsize : 0;
    if (mask) g_object_unref(mask);
    VipsOutput target(kSide, kSide);
    for (auto _ : state) {
        VipsImage* out = nullptr;
        vips_gaussblur(in, &out, 3.0, "precision", VIPS_PRECISION_FLOAT, "min_ampl", 0.025, nullptr);
        if (!target.Write(out)) {
            state.SkipWithError(vips_error_buffer());
            break;
        }
        benchmark::DoNotOptimize(target.Bytes());
    }
    g_object_unref(in);
    SetVipsThreads(false);
    state.SetLabel(one ? "one thread" : "all threads");
}
BENCHMARK(VipsGaussBlur3Float17)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

void SplitBlur4(benchmark::State& state) {
    TFastDIB work = Picture();
    for (auto _ : state) {
        SplitBlur(work, 4);
        benchmark::DoNotOptimize(work.Bits());
    }
}
BENCHMARK(SplitBlur4)->Unit(benchmark::kMillisecond);

void StretchBlurSelf(benchmark::State& state) {
    std::unique_ptr<tbb::global_control> threads;
    SetThreads(state, threads);
    TFastDIB work = Picture(), preview;
    for (auto _ : state) {
        state.PauseTiming();
        CopySurface(Picture(), work);
        state.ResumeTiming();
        StretchBlur(work, preview, nullptr, 1, -1, 32);
        benchmark::DoNotOptimize(work.Bits());
    }
}
BENCHMARK(StretchBlurSelf)->Arg(1)->Arg(64)->Unit(benchmark::kMillisecond)->UseRealTime();

void WaterSelf(benchmark::State& state) {
    std::unique_ptr<tbb::global_control> threads;
    SetThreads(state, threads);
    TFastDIB work = Picture();
    for (auto _ : state) {
        state.PauseTiming();
        CopySurface(Picture(), work);
        state.ResumeTiming();
        Water(work, work, -128, 128);
        benchmark::DoNotOptimize(work.Bits());
    }
}
BENCHMARK(WaterSelf)->Arg(1)->Arg(64)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
