// The blurs at 4096 x 4096: Gaussian Blur (blurriness 2, radius 3, with the
// wrap frame) beside libvips' Gaussian blur of sigma 2 on the same picture,
// and the other blurs with their default values.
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

void SetThreads(benchmark::State& state, std::unique_ptr<tbb::global_control>& threads) {
    threads = std::make_unique<tbb::global_control>(tbb::global_control::max_allowed_parallelism,
                                                    static_cast<std::size_t>(state.range(0)));
    state.SetLabel(state.range(0) == 1 ? "one thread" : "all threads");
}

void GaussianBlur2(benchmark::State& state) {
    std::unique_ptr<tbb::global_control> threads;
    SetThreads(state, threads);
    TFastDIB work = Picture(), frame;
    for (auto _ : state) {
        state.PauseTiming();
        CopySurface(Picture(), work);
        state.ResumeTiming();
        GaussianBlur(work, frame, 2);
        benchmark::DoNotOptimize(work.Bits());
    }
}
BENCHMARK(GaussianBlur2)->Arg(1)->Arg(64)->Unit(benchmark::kMillisecond)->UseRealTime();

void VipsGaussBlur2(benchmark::State& state) {
    VipsImage* in = VipsFromSurface(Picture());
    for (auto _ : state) {
        VipsImage* out = nullptr;
        vips_gaussblur(in, &out, 2.0, nullptr);
        void* mem = vips_image_write_to_memory(out, nullptr);
        benchmark::DoNotOptimize(mem);
        g_free(mem);
        g_object_unref(out);
    }
    g_object_unref(in);
}
BENCHMARK(VipsGaussBlur2)->Unit(benchmark::kMillisecond)->UseRealTime();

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
