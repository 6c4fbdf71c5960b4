// The display's paint path: one frame of a 1280 x 800 window onto a
// 4096 x 4096 picture (and a 16384 x 16384 one, the size of large game
// textures), at zooms from 1/16 to 16, shown once or tiled 3 x 3,
// painted on one thread as a paint event does (only the exposed rectangle's
// surface pixels are scaled).  Beside it libvips scales the same part of the
// picture to the same frame, and the floor is a plain copy of the frame.

#include <cstring>
#include <vector>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "ui/display_view.h"

namespace {

constexpr int kSide = 4096;
constexpr int kFrameW = 1280, kFrameH = 800;

const TFastDIB& Picture() {
    static const TFastDIB pic = BenchPicture(kSide, kSide);
    return pic;
}

const TFastDIB& Picture(int side) {
    if (side == kSide) return Picture();
    static const TFastDIB large = BenchPicture(16384, 16384);
    return large;
}

// range(0): zoom step index; range(1): 1 for the tiled view; range(2): the
// picture's side.
void PaintFrame(benchmark::State& state) {
    DisplayView view;
    view.SetPicture(&Picture(static_cast<int>(state.range(2))));
    view.Viewport().SetStepIndex(static_cast<int>(state.range(0)));
    view.Viewport().SetTiled(state.range(1) != 0);
    view.ViewChanged();
    // The frame over the middle of the view (or all of it when smaller).
    const QRect all(0, 0, view.width(), view.height());
    const QRect frame =
        QRect(all.center() - QPoint(kFrameW / 2, kFrameH / 2), QSize(kFrameW, kFrameH)).intersected(all);
    QImage target(frame.size(), QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&target);
        painter.translate(-frame.topLeft());
        view.PaintView(painter, frame);
        painter.end();
        benchmark::DoNotOptimize(target.constBits());
    }
    const ZoomStep z = kZoomSteps[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(std::to_string(z.num) + ":" + std::to_string(z.den) + (state.range(1) ? " tiled" : ""));
}
BENCHMARK(PaintFrame)
    ->ArgsProduct({{0, 4, 7, 9, 14}, {0, 1}, {kSide, 16384}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// libvips: the picture part under the frame, scaled to the frame (nearest
// when enlarging, its shrink when reducing), one thread.
void VipsFrame(benchmark::State& state) {
    EnsureVips();
    vips_concurrency_set(1);
    VipsImage* in = VipsFromSurface(Picture());
    const ZoomStep z = kZoomSteps[static_cast<std::size_t>(state.range(0))];
    const int partW = std::min(kSide, kFrameW * z.den / z.num), partH = std::min(kSide, kFrameH * z.den / z.num);
    const int left = (kSide - partW) / 2, top = (kSide - partH) / 2;
    for (auto _ : state) {
        VipsImage* part = nullptr;
        VipsImage* out = nullptr;
        vips_extract_area(in, &part, left, top, partW, partH, nullptr);
        if (z.num > 1) vips_zoom(part, &out, z.num, z.num, nullptr);
        else if (z.den > 1) vips_shrink(part, &out, double(z.den), double(z.den), nullptr);
        else out = static_cast<VipsImage*>(g_object_ref(part));
        void* mem = vips_image_write_to_memory(out, nullptr);
        benchmark::DoNotOptimize(mem);
        g_free(mem);
        g_object_unref(out);
        g_object_unref(part);
    }
    g_object_unref(in);
    state.SetLabel(std::to_string(z.num) + ":" + std::to_string(z.den));
}
BENCHMARK(VipsFrame)->Arg(0)->Arg(4)->Arg(7)->Arg(9)->Arg(14)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor: copying one 32-bit frame.
void CopyFrame(benchmark::State& state) {
    std::vector<std::uint32_t> from(static_cast<std::size_t>(kFrameW) * kFrameH, 0x123456), to(from.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size() * sizeof(std::uint32_t));
        benchmark::DoNotOptimize(to.data());
    }
}
BENCHMARK(CopyFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
