// Convolve3x3 and the undo ring at 4096 x 4096 beside the plain copy and
// libvips' convolution on the same picture.
#include <tbb/global_control.h>

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench_support.h"
#include "document/undo_ring.h"
#include "effects/convolution.h"

namespace {

constexpr int kSide = 4096;

const TFastDIB& Picture() {
    static const TFastDIB pic = BenchPicture(kSide, kSide);
    return pic;
}

void PlainCopy(benchmark::State& state) {
    const TFastDIB& src = Picture();
    std::vector<std::uint8_t> dst(static_cast<std::size_t>(src.ImageBytes()));
    for (auto _ : state) {
        std::memcpy(dst.data(), src.Bits(), dst.size());
        benchmark::DoNotOptimize(dst.data());
    }
    state.SetBytesProcessed(state.iterations() * src.ImageBytes());
}
BENCHMARK(PlainCopy)->Unit(benchmark::kMillisecond);

void Convolve(benchmark::State& state) {
    tbb::global_control threads(tbb::global_control::max_allowed_parallelism,
                                static_cast<std::size_t>(state.range(0)));
    TFastDIB work = Picture();
    const Kernel3x3 k = *FixedKernel(12);
    for (auto _ : state) {
        state.PauseTiming();
        CopySurface(Picture(), work);
        state.ResumeTiming();
        Convolve3x3(work, k);
        benchmark::DoNotOptimize(work.Bits());
    }
    state.SetLabel(state.range(0) == 1 ? "one thread" : "all threads");
}
BENCHMARK(Convolve)->Arg(1)->Arg(64)->Unit(benchmark::kMillisecond)->UseRealTime();

void VipsConv(benchmark::State& state) {
    VipsImage* in = VipsFromSurface(Picture());
    VipsImage* mask = vips_image_new_matrixv(3, 3, 1.0, 2.0, 1.0, 2.0, 4.0, 2.0, 1.0, 2.0, 1.0);
    vips_image_set_double(mask, "scale", 16.0);
    for (auto _ : state) {
        VipsImage* out = nullptr;
        vips_conv(in, &out, mask, "precision", VIPS_PRECISION_INTEGER, nullptr);
        void* mem = vips_image_write_to_memory(out, nullptr);
        benchmark::DoNotOptimize(mem);
        g_free(mem);
        g_object_unref(out);
    }
    g_object_unref(mask);
    g_object_unref(in);
}
BENCHMARK(VipsConv)->Unit(benchmark::kMillisecond)->UseRealTime();

void UndoSnapshot(benchmark::State& state) {
    UndoRing ring(1);
    for (auto _ : state) ring.PushSnapshot(Picture());
    state.counters["bytes_per_pixel"] = double(ring.BytesHeld()) / (double(kSide) * kSide);
}
BENCHMARK(UndoSnapshot)->Unit(benchmark::kMillisecond);

void UndoRestore(benchmark::State& state) {
    UndoRing ring(1);
    TFastDIB work = Picture();
    for (auto _ : state) {
        state.PauseTiming();
        ring.PushSnapshot(Picture());
        state.ResumeTiming();
        ring.RestoreSnapshot(work);
    }
}
BENCHMARK(UndoRestore)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
