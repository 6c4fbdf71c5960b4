// How soon the window answers while a command runs on the worker, at
// 4096 x 4096: the time from the command's start to the busy cursor and to
// the progress bar's first paint, how long an expose (a repaint asked for
// from outside every 37 ms) waits for its paint meanwhile, and how soon a
// live preview of a 1280 x 800 view is on screen after a value changes.
// Real time of the whole window (offscreen platform unless one is set):
//
//   build/release/bench/window_latency_bench --benchmark_repetitions=3
//
// Counters: cursor_ms, bar_ms (first paint of the bar; -1 when the command
// ended before it was due), expose_max_ms and
// expose_mean_ms, exposes (how many were measured); the preview rows' time
// is the value change to the preview on screen.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QProgressBar>
#include <QTimer>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "commands/effect_table.h"
#include "effects/effect_numbers.h"
#include "ui/command_runner.h"
#include "ui/display_view.h"
#include "ui/live_preview.h"
#include "ui/vorn_tile.h"

namespace {

using Clock = std::chrono::steady_clock;
double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

constexpr int kSide = 4096;

const TFastDIB& Picture() {
    static const TFastDIB pic = BenchPicture(kSide, kSide);
    return pic;
}

// The first paint of the status bar's progress bar after `since`.
class BarPaintWatch : public QObject {
public:
    Clock::time_point since;
    double firstPaintMs = -1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (firstPaintMs < 0 && event->type() == QEvent::Paint && watched->objectName() == "commandProgress")
            firstPaintMs = Ms(Clock::now() - since);
        return false;
    }
};

// Asks the display for a repaint every 37 ms from another thread, as an
// expose does, and measures how long each waits for its paint.
class ExposeProbe {
public:
    explicit ExposeProbe(DisplayView& view) : view_(view) {
        view_.AddOverlay([this](QPainter&, const QRect&, const DisplayViewport&) {
            std::lock_guard lock(mutex_);
            if (!pending_) return;
            pending_ = false;
            waits_.push_back(Ms(Clock::now() - asked_));
        });
    }
    void Start() {
        running_ = true;
        thread_ = std::thread([this] {
            while (running_) {
                std::this_thread::sleep_for(std::chrono::milliseconds(37));
                {
                    std::lock_guard lock(mutex_);
                    if (pending_) continue;
                    pending_ = true;
                    asked_ = Clock::now();
                }
                QMetaObject::invokeMethod(
                    &view_, [this] { view_.update(); }, Qt::QueuedConnection);
            }
        });
    }
    std::vector<double> Stop() {
        running_ = false;
        thread_.join();
        std::lock_guard lock(mutex_);
        pending_ = false;
        return std::exchange(waits_, {});
    }

private:
    DisplayView& view_;
    std::thread thread_;
    std::atomic<bool> running_{false};
    std::mutex mutex_;
    bool pending_ = false;
    Clock::time_point asked_;
    std::vector<double> waits_;
};

// range(0): the effect number, run from its Effects menu item.
void CommandFeedback(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    TfVornTile w;
    w.resize(1480, 900);
    w.show();
    QApplication::processEvents();
    ExposeProbe probe(*w.Display());
    BarPaintWatch watch;
    qApp->installEventFilter(&watch);
    double cursorMs = -1;
    std::vector<double> waits;
    double barSum = 0, cursorSum = 0;
    int barRuns = 0, cursorRuns = 0;
    for (auto _ : state) {
        state.PauseTiming();
        w.Document().TakeNewPicture(TFastDIB(Picture()));
        w.Document().Undo.Reset(w.Document().Undo.MaxUndo());
        QApplication::processEvents();
        state.ResumeTiming();
        const Clock::time_point t0 = Clock::now();
        watch.since = t0;
        watch.firstPaintMs = -1;
        cursorMs = -1;
        w.Runner().onEventRound = [&] {
            if (cursorMs < 0 && QApplication::overrideCursor()) cursorMs = Ms(Clock::now() - t0);
        };
        probe.Start();
        w.Action(QString::fromUtf8(EffectTable()[static_cast<std::size_t>(n)].menuItem.data(),
                                   static_cast<int>(EffectTable()[static_cast<std::size_t>(n)].menuItem.size())))
            ->trigger();
        const std::vector<double> these = probe.Stop();
        waits.insert(waits.end(), these.begin(), these.end());
        // A run that ended before the bar or the cursor was due shows none.
        if (watch.firstPaintMs >= 0) barSum += watch.firstPaintMs, ++barRuns;
        if (cursorMs >= 0) cursorSum += cursorMs, ++cursorRuns;
    }
    qApp->removeEventFilter(&watch);
    w.Runner().onEventRound = nullptr;
    state.counters["bar_ms"] = barRuns ? barSum / barRuns : -1;
    state.counters["cursor_ms"] = cursorRuns ? cursorSum / cursorRuns : -1;
    state.counters["exposes"] = static_cast<double>(waits.size());
    if (!waits.empty()) {
        state.counters["expose_max_ms"] = *std::max_element(waits.begin(), waits.end());
        double sum = 0;
        for (double x : waits) sum += x;
        state.counters["expose_mean_ms"] = sum / static_cast<double>(waits.size());
    }
    state.SetLabel(std::string(EffectTable()[static_cast<std::size_t>(n)].name));
}
BENCHMARK(CommandFeedback)
    ->Arg(kEffectAstroid)
    ->Arg(kEffectStretchBlurWithSelf)
    ->Arg(kEffectTwist)
    ->Arg(kEffectGaussianBlur)
    ->Arg(kEffectConcentricRects)
    ->Arg(kEffectPlasmaCloud)
    ->Arg(kEffectRotateAngle)
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// range(0): the effect number, chosen in the tree with Preview ticked; each
// iteration changes a value and waits for the preview on screen.
void PreviewLatency(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    TfVornTile w;
    w.resize(1480, 900);
    w.show();
    QApplication::processEvents();
    w.Document().TakeNewPicture(TFastDIB(Picture()));
    w.Preview().SetOn(true);
    QEventLoop loop;
    bool shown = false;
    w.Preview().onShown = [&] {
        shown = true;
        loop.quit();
    };
    const auto waitShown = [&] {
        if (!shown) loop.exec();
        shown = false;
    };
    const QString name = QString::fromUtf8(EffectTable()[static_cast<std::size_t>(n)].name.data(),
                                           static_cast<int>(EffectTable()[static_cast<std::size_t>(n)].name.size()));
    const auto found = w.Tree()->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
    if (found.isEmpty()) {
        state.SkipWithError("no such leaf");
        return;
    }
    w.Tree()->setCurrentItem(found.first());
    waitShown();  // the first preview, on choosing the effect
    for (auto _ : state) {
        const Clock::time_point t0 = Clock::now();
        w.Preview().ValuesChanged();
        waitShown();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
    }
    const QRect seen = w.Display()->visibleRegion().boundingRect();
    state.SetLabel(name.toStdString() + " " + std::to_string(seen.width()) + "x" + std::to_string(seen.height()));
    w.Preview().onShown = nullptr;
}
BENCHMARK(PreviewLatency)
    ->DenseRange(0, 12)
    ->Arg(kEffectColorRotate)
    ->Arg(kEffectNegative)
    ->Arg(kEffectBrighten)
    ->Arg(kEffectLighten)
    ->Arg(kEffectGrayScale)
    ->Arg(kEffectExchangeColor)
    ->Arg(kEffectSineWaveUD)
    ->Arg(kEffectSineWaveLR)
    ->Arg(kEffectSineWaveBoth)
    ->Arg(kEffectTwist)
    ->Arg(kEffectFishEye)
    ->Arg(kEffectRippleTooth)
    ->Arg(kEffectWaves)
    ->Arg(kEffectWhirlPinch)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The window's settings and log go to a folder of their own.
    std::string home = (std::filesystem::temp_directory_path() / "tessellor-bench-XXXXXX").string();
    if (mkdtemp(home.data())) setenv("TESSELLOR_HOME", home.c_str(), 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    std::filesystem::remove_all(home, ec);
    return 0;
}
