// The colour effects and the slider preview at 4096 x 4096 against one plain
// copy of the picture and against libvips on the same pixels.  Arg 1 = one
// thread, 0 = all threads.
#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <tbb/task_arena.h>

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench_support.h"
#include "effects/colour.h"
#include "core/colour_balance.h"

namespace {

constexpr int kSize = 4096;

// Built on the first call, which each benchmark makes before its timed loop. It is const, so an
// effect that works in place needs its own copy.
const TFastDIB& Picture() {
    static const TFastDIB picture = BenchPicture(kSize, kSize);
    return picture;
}


void SetBytes(benchmark::State& state) {
    // Called after the loop, when the iteration count is final. One pass is 4096 x 4096 x 3 =
    // 50,331,648 bytes, so 43 passes already exceed a 32-bit int; hence the cast.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * Picture().ImageBytes());
}

void BM_PlainCopy(benchmark::State& state) {
    const bool oneThread = state.range(0) != 0;
    const TFastDIB& src = Picture();
    TFastDIB dst(kSize, kSize);
    const std::size_t stride = static_cast<std::size_t>(src.Stride());
    for (auto _ : state) {
        if (oneThread) {
            std::memcpy(dst.Bits(), src.Bits(), static_cast<std::size_t>(src.ImageBytes()));
        } else {
            tbb::parallel_for(tbb::blocked_range<int>(0, kSize), [&](const tbb::blocked_range<int>& r) {
                // One memcpy takes a whole block of rows: rows 1024 to 1279 are 256 strides from
                // Row(1024). This relies on rows following each other upwards in memory and on
                // both surfaces having the same stride, as their equal sizes give.
                std::memcpy(dst.Row(r.begin()), src.Row(r.begin()), stride * r.size());
            });
        }
        // Makes the compiler treat the written pixels as read, so it cannot drop the copy.
        benchmark::ClobberMemory();
    }
    SetBytes(state);
}
BENCHMARK(BM_PlainCopy)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SliderPreview(benchmark::State& state) {
    const bool oneThread = state.range(0) != 0;
    const TFastDIB& work = Picture();
    // Made once, so the loop does not time its allocation.
    TFastDIB preview(kSize, kSize);
    const SliderPositions all{275, 300, 200, 280, 250, 300};  // every slider off centre
    for (auto _ : state) {
        // With oneThread the call runs in an arena with a single slot, where TBB loops get no
        // worker threads.
        InArena(oneThread, [&] { RecomputeSliderPreview(work, preview, all); });
        benchmark::ClobberMemory();
    }
    SetBytes(state);
}
BENCHMARK(BM_SliderPreview)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

template <void (*Effect)(TFastDIB&)>
void BM_InPlace(benchmark::State& state) {
    const bool oneThread = state.range(0) != 0;
    // Not restored between passes, so each pass works on the result of the one before.
    TFastDIB pic = Picture();
    for (auto _ : state) {
        InArena(oneThread, [&] { Effect(pic); });
        benchmark::ClobberMemory();
    }
    SetBytes(state);
}
BENCHMARK(BM_InPlace<Negative>)->Name("BM_Negative")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_InPlace<GrayScale>)->Name("BM_GrayScale")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// libvips: the operation on the picture, written into a buffer made once.
enum class VipsOp { Invert, BlackWhite };

void BM_Vips(benchmark::State& state, VipsOp op) {
    const bool oneThread = state.range(0) != 0;
    EnsureVips();
    vips_cache_set_max(0);  // no reuse of the previous iteration's result
    SetVipsThreads(oneThread);
    VipsImage* in = VipsFromSurface(Picture());
    VipsImage* srgb = nullptr;
    // Changes the header only: it marks the pixels as sRGB, the space vips_colourspace converts
    // from.
    vips_copy(in, &srgb, "interpretation", VIPS_INTERPRETATION_sRGB, nullptr);
    // The buffer must match the operation's output: three bands take 50,331,648 bytes, the single
    // B_W band 16,777,216.
    const int bands = op == VipsOp::Invert ? 3 : 1;
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(kSize) * kSize * bands);
    for (auto _ : state) {
        VipsImage* out = nullptr;
        // Only sets up the operation; its pixels are computed in vips_image_write below, inside
        // the same timed pass.
        const int failed = op == VipsOp::Invert ? vips_invert(srgb, &out, nullptr)
                                                : vips_colourspace(srgb, &out, VIPS_INTERPRETATION_B_W, nullptr);
        // A new image around the same buffer on each pass. It does not own the memory, so dropping
        // it leaves the buffer for the next pass.
        VipsImage* target =
            vips_image_new_from_memory(buffer.data(), buffer.size(), kSize, kSize, bands, VIPS_FORMAT_UCHAR);
        // The order of the tests matters: the write is reached only with a valid out and target.
        // On failure either may be null, hence the checks before the unrefs.
        if (failed || !target || vips_image_write(out, target) != 0) {
            state.SkipWithError(vips_error_buffer());
            if (out) g_object_unref(out);
            if (target) g_object_unref(target);
            break;
        }
        g_object_unref(out);
        g_object_unref(target);
        benchmark::ClobberMemory();
    }
    g_object_unref(srgb);
    g_object_unref(in);
    // Also reached after the break, so a failed run does not leave later benchmarks on one thread.
    SetVipsThreads(false);
    // Counts the three-band source for both operations, although BlackWhite writes a third as many
    // bytes.
    SetBytes(state);
}
BENCHMARK_CAPTURE(BM_Vips, vips_invert, VipsOp::Invert)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Vips, vips_colourspace_BW, VipsOp::BlackWhite)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
