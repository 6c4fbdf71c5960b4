// The effects that draw or scan in a fixed order, at 4096 x 4096, on one
// thread and on all: Astroid and Cycloid Mosaic in bands of rows, Spray's
// rows with their draws skipped ahead, Split Blur's blocks of rows.  Each
// runs on a cold copy of the picture.
#include <tbb/global_control.h>

#include <benchmark/benchmark.h>

#include <memory>

#include "bench_support.h"
#include "core/random.h"
#include "effects/blur.h"
#include "effects/mosaic.h"
#include "effects/warp.h"

namespace {

constexpr int kSide = 4096;

const TFastDIB& Picture() {
    static const TFastDIB pic = BenchPicture(kSide, kSide);
    return pic;
}


template <class Run>
void OnColdCopies(benchmark::State& state, Run run) {
    std::unique_ptr<tbb::global_control> threads;
    SetThreads(state, threads);
    ColdCopies copies(Picture());
    for (auto _ : state) {
        run(copies.Current());
        benchmark::DoNotOptimize(copies.Current().Bits());
        state.PauseTiming();
        copies.Renew();
        state.ResumeTiming();
    }
}

void Astroid5(benchmark::State& state) {
    OnColdCopies(state, [](TFastDIB& work) { Astroid(work, 5); });
}
BENCHMARK(Astroid5)->Arg(1)->Arg(64)->Unit(benchmark::kMillisecond)->UseRealTime();

void Spray15(benchmark::State& state) {
    const TFastDIB& source = Picture();
    OnColdCopies(state, [&](TFastDIB& work) {
        TRandom random;
        random.SetSeed(1);
        ScatterPixels(source, work, 15, random);
    });
}
BENCHMARK(Spray15)->Arg(1)->Arg(64)->Unit(benchmark::kMillisecond)->UseRealTime();

void CycloidMosaic3(benchmark::State& state) {
    OnColdCopies(state, [](TFastDIB& work) { CycloidMosaic(work, 3); });
}
BENCHMARK(CycloidMosaic3)->Arg(1)->Arg(64)->Unit(benchmark::kMillisecond)->UseRealTime();

void CycloidMosaic30(benchmark::State& state) {
    OnColdCopies(state, [](TFastDIB& work) { CycloidMosaic(work, 30); });
}
BENCHMARK(CycloidMosaic30)->Arg(1)->Arg(64)->Unit(benchmark::kMillisecond)->UseRealTime();

void SplitBlurBlocks4(benchmark::State& state) {
    OnColdCopies(state, [](TFastDIB& work) { SplitBlur(work, 4); });
}
BENCHMARK(SplitBlurBlocks4)->Arg(1)->Arg(64)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
