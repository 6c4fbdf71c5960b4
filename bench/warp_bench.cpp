// The warps and the resampler at 4096 x 4096 against libvips doing the same
// kind of work on the same picture.  Every libvips result is written out to
// memory made once, so its lazy pipeline is timed in full.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "bench_support.h"
#include "effects/geometry.h"
#include "effects/warp.h"

namespace {

constexpr int kSize = 4096;

const TFastDIB& Picture() {
    static const TFastDIB picture = BenchPicture(kSize, kSize);
    return picture;
}

// Runs the libvips operation and pulls every output pixel through it into
// memory made once (the size of its first result), on libvips' default
// threads.
template <class Op>
void RunVips(benchmark::State& state, Op op) {
    SetVipsThreads(false);
    VipsImage* in = VipsFromSurface(Picture());
    std::unique_ptr<VipsOutput> target;
    for (auto _ : state) {
        VipsImage* out = nullptr;
        // The operation follows the libvips convention: zero means success and out is set,
        // anything else means the reason is in the error buffer. SkipWithError does not leave the
        // loop by itself, so a break follows it.
        if (op(in, &out) != 0) {
            state.SkipWithError(vips_error_buffer());
            break;
        }
        // The size and band count of the output are known only once the operation has given its
        // first result. The target is allocated then, with the timer stopped, and used again by
        // the later iterations.
        if (!target) {
            state.PauseTiming();
            target = std::make_unique<VipsOutput>(out->Xsize, out->Ysize, out->Bands);
            state.ResumeTiming();
        }
        if (!target->Write(out)) {
            state.SkipWithError(vips_error_buffer());
            break;
        }
        benchmark::DoNotOptimize(target->Bytes());
    }
    // Both error paths break out of the loop and do not return, so the input's reference is
    // dropped here in every case.
    g_object_unref(in);
}

void BM_SmoothResize(benchmark::State& state) {
    const int target = static_cast<int>(state.range(0));
    for (auto _ : state) {
        // A new result for each iteration, so the time includes allocating the output.
        TFastDIB result;
        SmoothResizeTo(Picture(), result, target, target, false);
        benchmark::DoNotOptimize(result.Bits());
    }
    // Output pixels are counted, not input pixels: 2048 x 2048 when halving and 8192 x 8192 when
    // doubling.
    state.SetItemsProcessed(state.iterations() * target * target);
}
BENCHMARK(BM_SmoothResize)->Arg(kSize / 2)->Arg(kSize * 2)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_VipsResizeLinear(benchmark::State& state) {
    // vips_resize takes a factor, not a size: 2048 / 4096 gives 0.5 and 8192 / 4096 gives 2. The
    // cast comes before the division, as whole numbers would turn 0.5 into 0.
    const double scale = static_cast<double>(state.range(0)) / kSize;
    RunVips(state, [&](VipsImage* in, VipsImage** out) {
        // The options are a variable argument list of name and value pairs, and libvips reads on
        // until it meets the closing null.
        return vips_resize(in, out, scale, "kernel", VIPS_KERNEL_LINEAR, nullptr);
    });
    state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(0));
}
BENCHMARK(BM_VipsResizeLinear)->Arg(kSize / 2)->Arg(kSize * 2)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RotateFixed45(benchmark::State& state) {
    TFastDIB target(kSize, kSize);
    for (auto _ : state) {
        RotateFixed(Picture(), target, kSize / 2, kSize / 2, 45);
        benchmark::DoNotOptimize(target.Bits());
    }
    state.SetItemsProcessed(state.iterations() * kSize * kSize);
}
BENCHMARK(BM_RotateFixed45)->Unit(benchmark::kMillisecond)->UseRealTime();

// vips_rotate: nearest neighbour, output the bounding box (about 5793 square).
void BM_VipsRotate45Nearest(benchmark::State& state) {
    // No pixel count is set here: the output is larger than the 4096 square of the other
    // rotations, so compare times with that in mind.
    RunVips(state, [](VipsImage* in, VipsImage** out) {
        return vips_rotate(in, out, 45.0, "interpolate", vips_interpolate_nearest_static(), nullptr);
    });
}
BENCHMARK(BM_VipsRotate45Nearest)->Unit(benchmark::kMillisecond)->UseRealTime();

// vips_affine with the output area cut to the picture's own 4096 square.
void BM_VipsAffine45NearestSameSize(benchmark::State& state) {
    const double c = std::cos(std::numbers::pi / 4), s = std::sin(std::numbers::pi / 4);
    RunVips(state, [&](VipsImage* in, VipsImage** out) {
        // The four numbers are left, top, width and height of the part of the output plane to
        // keep.
        VipsArrayInt* area = vips_array_int_newv(4, 0, 0, kSize, kSize);
        const double half = kSize / 2.0;
        // The matrix turns about the origin, so the offsets bring the centre back to its place.
        // For half = 2048 and c = s = 0.7071, the centre lands on (0, 2896.3); odx = 2048 and ody
        // = -848.3 return it to (2048, 2048).
        const int rc =
            vips_affine(in, out, c, -s, s, c, "interpolate", vips_interpolate_nearest_static(), "oarea", area, "odx",
                        half - (c * half - s * half), "ody", half - (s * half + c * half), nullptr);
        // The array's reference belongs to this function, so it is dropped before returning,
        // whether the operation succeeded or not.
        vips_area_unref(VIPS_AREA(area));
        return rc;
    });
    state.SetItemsProcessed(state.iterations() * kSize * kSize);
}
BENCHMARK(BM_VipsAffine45NearestSameSize)->Unit(benchmark::kMillisecond)->UseRealTime();

// The per-pixel trigonometry warps, each against a bilinear resample that
// writes the same 4096 x 4096 output (from a 4095 square).
void BM_Twist(benchmark::State& state) {
    TFastDIB work = Picture();
    for (auto _ : state) {
        // The source is passed apart from the target and is const, so the passes do not build on
        // each other and no copy is needed between them.
        Twist(work, Picture(), static_cast<std::int32_t>(state.range(0)));
        benchmark::DoNotOptimize(work.Bits());
    }
    state.SetItemsProcessed(state.iterations() * kSize * kSize);
}
BENCHMARK(BM_Twist)->Arg(100)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WhirlPinch(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        // WhirlPinch gets a single surface to read and change, so each pass needs a new copy, made
        // with the timer stopped.
        TFastDIB work = Picture();
        state.ResumeTiming();
        WhirlPinch(work, 270, 0.5f, 1.0f);
        benchmark::DoNotOptimize(work.Bits());
    }
    state.SetItemsProcessed(state.iterations() * kSize * kSize);
}
BENCHMARK(BM_WhirlPinch)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Waves(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        TFastDIB work = Picture();
        state.ResumeTiming();
        Waves(work, 24, 10, 8.0, false);
        benchmark::DoNotOptimize(work.Bits());
    }
    state.SetItemsProcessed(state.iterations() * kSize * kSize);
}
BENCHMARK(BM_Waves)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FishEye(benchmark::State& state) {
    TFastDIB work = Picture();
    for (auto _ : state) {
        FishEye(work, Picture(), 0.75f);
        benchmark::DoNotOptimize(work.Bits());
    }
    state.SetItemsProcessed(state.iterations() * kSize * kSize);
}
BENCHMARK(BM_FishEye)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SmoothResizeSameOutput(benchmark::State& state) {
    // Static because the library may run this function several times while it looks for an
    // iteration count. A 4095 source for a 4096 output keeps the scale just off 1, so the
    // resampler has real work to do.
    static const TFastDIB source = BenchPicture(kSize - 1, kSize - 1);
    for (auto _ : state) {
        TFastDIB result;
        SmoothResizeTo(source, result, kSize, kSize, false);
        benchmark::DoNotOptimize(result.Bits());
    }
    state.SetItemsProcessed(state.iterations() * kSize * kSize);
}
BENCHMARK(BM_SmoothResizeSameOutput)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
