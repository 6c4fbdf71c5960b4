// Plasma, Marble and Map Texture at 1024 x 1024 and 4096 x 4096.  The plasma
// builder is serial by nature (one random sequence); the Marble fold and
// Map Texture run their rows in parallel.

#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "effects/colour.h"
#include "effects/texture.h"

namespace {

// Gives each benchmark its own generator with a constant clock, so the real time does not affect
// the fields that are timed.
TRandom Clock() {
    TRandom r;
    r.SetClock([] { return 12345u; });
    return r;
}

void BM_BuildPlasma(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    PlasmaField field;
    TRandom r = Clock();
    for (auto _ : state) {
        // The field and the generator live across iterations: the field's storage is there to be
        // used again, and the generator is not set back between builds.
        BuildPlasma(field, 700, n, n, r);
        benchmark::DoNotOptimize(field.At(0, 0));
    }
    state.SetItemsProcessed(state.iterations() * n * n);
}
BENCHMARK(BM_BuildPlasma)->Arg(1024)->Arg(4096)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PlasmaCloud(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    TFastDIB pic(n, n);
    TRandom r = Clock();
    for (auto _ : state) PlasmaCloud(pic, 700, r);
    state.SetItemsProcessed(state.iterations() * n * n);
}
BENCHMARK(BM_PlasmaCloud)->Arg(1024)->Arg(4096)->Unit(benchmark::kMillisecond)->UseRealTime();

// The fold alone, on fields built once.
void BM_MarbleFold(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const TFastDIB source = BenchPicture(n, n);
    TFastDIB work = source;
    PlasmaField p, q;
    TRandom r = Clock();
    BuildPlasma(p, 700, n, n, r);
    // A second clock value is set before the second field is built, so that p and q do not both
    // start from the same clock reading.
    r.SetClock([] { return 999u; });
    BuildPlasma(q, 700, n, n, r);
    const MarbleTables tables = BuildMarbleTables(120, 2.0f);
    // Fields and tables are ready by now and source is const, so nothing has to be restored
    // between passes and the loop times the fold alone.
    for (auto _ : state) MarbleFold(work, source, p, q, tables);
    state.SetItemsProcessed(state.iterations() * n * n);
}
BENCHMARK(BM_MarbleFold)->Arg(1024)->Arg(4096)->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole effect: copy, two fields, fold.
void BM_Marble(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const TFastDIB source = BenchPicture(n, n);
    TFastDIB work, preview;
    TRandom r = Clock();
    for (auto _ : state) {
        state.PauseTiming();
        // Marble changes work, so the source is assigned again before each pass, outside the
        // timing; preview is kept from pass to pass.
        work = source;
        state.ResumeTiming();
        Marble(work, preview, 700, 120, 2.0f, r);
    }
    state.SetItemsProcessed(state.iterations() * n * n);
}
BENCHMARK(BM_Marble)->Arg(1024)->Arg(4096)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MapTexture(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const TFastDIB source = BenchPicture(n, n);
    TFastDIB texture = BenchPicture(n, n);
    // The texture is made grey once, before the loop, so this conversion is not timed.
    GrayScale(texture);
    const auto table = MapTextureTable(1.8f);
    TFastDIB work = source;
    for (auto _ : state) {
        state.PauseTiming();
        // Each pass must start from the untouched picture, or the texture would be laid over its
        // own earlier result.
        CopySurface(source, work);
        state.ResumeTiming();
        MapTextureWith(work, texture, table);
    }
    state.SetItemsProcessed(state.iterations() * n * n);
}
BENCHMARK(BM_MapTexture)->Arg(1024)->Arg(4096)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
