// Convolve3x3 and the undo ring at 4096 x 4096 beside the plain copy and
// libvips' convolution on the same picture.
#include <tbb/global_control.h>

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench_support.h"
#include "commands/effect_table.h"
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
    // The vector's zero fill touches its memory before timing starts, so the first pass does not
    // pay for new pages.
    std::vector<std::uint8_t> dst(static_cast<std::size_t>(src.ImageBytes()));
    for (auto _ : state) {
        std::memcpy(dst.data(), src.Bits(), dst.size());
        benchmark::DoNotOptimize(dst.data());
    }
    state.SetBytesProcessed(state.iterations() * src.ImageBytes());
}
BENCHMARK(PlainCopy)->Unit(benchmark::kMillisecond);

void Convolve(benchmark::State& state) {
    // The limit lasts until the function returns. As a cap, 64 lets a machine with fewer cores use
    // them all.
    tbb::global_control threads(tbb::global_control::max_allowed_parallelism, static_cast<std::size_t>(state.range(0)));
    ColdCopies copies(Picture());
    // Looked up and copied before the loop, so only the convolution is timed.
    const Kernel3x3 k = *FixedKernel(12);
    for (auto _ : state) {
        Convolve3x3(copies.Current(), k);
        benchmark::DoNotOptimize(copies.Current().Bits());
        // Renew copies the whole picture, which would otherwise count as convolution time.
        state.PauseTiming();
        copies.Renew();
        state.ResumeTiming();
    }
    state.SetLabel(state.range(0) == 1 ? "one thread" : "all threads");
}
// Wall-clock time is what compares the two rows: the calling thread's CPU time leaves out work
// done by TBB's other threads.
BENCHMARK(Convolve)->Arg(1)->Arg(64)->Unit(benchmark::kMillisecond)->UseRealTime();

// Arg 1: one thread; arg 0: libvips' default threads.  Into memory made once.
void VipsConv(benchmark::State& state) {
    const bool one = state.range(0) == 1;
    SetVipsThreads(one);
    VipsImage* in = VipsFromSurface(Picture());
    VipsImage* mask = vips_image_new_matrixv(3, 3, 1.0, 2.0, 1.0, 2.0, 4.0, 2.0, 1.0, 2.0, 1.0);
    // The weights add up to 16, so dividing by 16 keeps flat areas as they are: nine pixels of 100
    // give 1600 / 16 = 100.
    vips_image_set_double(mask, "scale", 16.0);
    VipsOutput target(kSide, kSide);
    for (auto _ : state) {
        VipsImage* out = nullptr;
        // On failure out stays null and Write returns false, so the one test below covers both
        // calls. Write also takes over the reference, so out is not unreffed here.
        vips_conv(in, &out, mask, "precision", VIPS_PRECISION_INTEGER, nullptr);
        if (!target.Write(out)) {
            state.SkipWithError(vips_error_buffer());
            break;
        }
        benchmark::DoNotOptimize(target.Bytes());
    }
    g_object_unref(mask);
    g_object_unref(in);
    // The count is process-wide, so the default is put back for the benchmarks that follow.
    SetVipsThreads(false);
    state.SetLabel(one ? "one thread" : "all threads");
}
BENCHMARK(VipsConv)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

void UndoSnapshot(benchmark::State& state) {
    UndoRing ring(1);
    for (auto _ : state) ring.PushSnapshot(Picture());
    // Read after the loop, while the ring still holds its memory. Over 16,777,216 pixels,
    // 50,331,648 bytes held would show as 3.
    state.counters["bytes_per_pixel"] = double(ring.BytesHeld()) / (double(kSide) * kSide);
}
BENCHMARK(UndoSnapshot)->Unit(benchmark::kMillisecond);

void UndoRestore(benchmark::State& state) {
    UndoRing ring(1);
    TFastDIB work = Picture();
    for (auto _ : state) {
        state.PauseTiming();
        // Each restore gets a snapshot pushed just before it with the clock stopped, so only
        // RestoreSnapshot is timed.
        ring.PushSnapshot(Picture());
        state.ResumeTiming();
        ring.RestoreSnapshot(work);
    }
}
BENCHMARK(UndoRestore)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
