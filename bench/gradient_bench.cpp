// The gradient styles rendered at 1024 x 1024 and 4096 x 4096, against one
// plain fill of the same surface (the floor every style pays).
#include <benchmark/benchmark.h>

#include "gradients/gradient_renderer.h"

namespace {

void SetBytes(benchmark::State& state, const TFastDIB& s) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * s.ImageBytes());
}

void BM_PlainFill(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    TFastDIB s(side, side);
    for (auto _ : state) {
        s.Fill(MakePixel(1, 2, 3));
        benchmark::DoNotOptimize(s.Bits());
    }
    SetBytes(state, s);
}
BENCHMARK(BM_PlainFill)->Arg(1024)->Arg(4096)->Unit(benchmark::kMillisecond);

void BM_Gradient(benchmark::State& state) {
    const int side = static_cast<int>(state.range(1));
    GradientSettings g;
    g.GradientStyle = static_cast<TGradientStyle>(state.range(0));
    TFastDIB s;
    for (auto _ : state) {
        RenderGradient(s, side, side, g);
        benchmark::DoNotOptimize(s.Bits());
    }
    SetBytes(state, s);
}
// Styles by ordinal: horizontal, vertical, elliptic, rectangle, the two
// centre styles, the two radial styles.
BENCHMARK(BM_Gradient)->ArgsProduct({{0, 1, 2, 3, 4, 5, 6, 7}, {1024, 4096}})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
