// What a user pays per command at 4096 x 4096, beside the floors it is
// measured against: copying the picture's file, and one copy of the picture.
// Then the moves that are plain copies in disguise (scroll with wrap, the
// two mirrors, the quarter turn) beside libvips, and ReSize Fast beside
// ReSize Smooth going up to 8192 x 8192.
#include <fcntl.h>
#include <tbb/global_control.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench_support.h"
#include "cli/cli_host.h"
#include "core/pixel_block.h"
#include "cli/command_line.h"
#include "commands/session_commands.h"
#include "commands/dispatch.h"
#include "effects/geometry.h"
#include "commands/panel_model.h"
#include "effects/effect_numbers.h"
#include "effects/seamless.h"
#include "effects/seamless_commands.h"
#include "io/image_files.h"

namespace fs = std::filesystem;

namespace {

constexpr int kSide = 4096;
constexpr int kNegative = 31;

const TFastDIB& Picture() {
    static const TFastDIB pic = BenchPicture(kSide, kSide);
    return pic;
}

// The picture as a BMP file, written once per run.
const std::string& PictureFile() {
    static const std::string name = [] {
        const fs::path file = fs::temp_directory_path() / "tessellor-bench-4096.bmp";
        std::string error;
        SaveImageFile(file.string(), Picture(), &error);
        return file.string();
    }();
    return name;
}

std::string OutputFile(const char* name) { return (fs::temp_directory_path() / name).string(); }


// --- The floors ------------------------------------------------------------------

void CopyFile(benchmark::State& state) {
    const std::string out = OutputFile("tessellor-bench-copy.bmp");
    for (auto _ : state) fs::copy_file(PictureFile(), out, fs::copy_options::overwrite_existing);
    fs::remove(out);
}
BENCHMARK(CopyFile)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same copy made durable, as the program writes every file: into a
// temporary file beside the target, the file synced, renamed over the
// target, the folder synced.  The floor of a whole command.
void DurableCopy(benchmark::State& state) {
    const std::string out = OutputFile("tessellor-bench-durable.bmp");
    const std::string temporary = out + ".tmp";
    for (auto _ : state) {
        fs::copy_file(PictureFile(), temporary, fs::copy_options::overwrite_existing);
        const int fd = ::open(temporary.c_str(), O_RDONLY);
        ::fsync(fd);
        ::close(fd);
        fs::rename(temporary, out);
        const int folder = ::open(fs::path(out).parent_path().c_str(), O_RDONLY | O_DIRECTORY);
        ::fsync(folder);
        ::close(folder);
    }
    fs::remove(out);
}
BENCHMARK(DurableCopy)->Unit(benchmark::kMillisecond)->UseRealTime();

// One copy of the picture: a plain memcpy into memory made once (the floor
// the commands are measured against), and the same split over the cores as
// the snapshots and the display copy do it.
void OneCopy(benchmark::State& state) {
    std::vector<std::uint8_t> target(static_cast<std::size_t>(Picture().ImageBytes()), 1);
    for (auto _ : state) {
        std::memcpy(target.data(), Picture().Bits(), target.size());
        benchmark::DoNotOptimize(target.data());
    }
    state.SetBytesProcessed(state.iterations() * Picture().ImageBytes());
}
BENCHMARK(OneCopy)->Unit(benchmark::kMillisecond)->UseRealTime();

void OneCopyAllThreads(benchmark::State& state) {
    std::vector<std::uint8_t> target(static_cast<std::size_t>(Picture().ImageBytes()), 1);
    for (auto _ : state) {
        CopyBlock(target.data(), Picture().Bits(), target.size());
        benchmark::DoNotOptimize(target.data());
    }
    state.SetBytesProcessed(state.iterations() * Picture().ImageBytes());
}
BENCHMARK(OneCopyAllThreads)->Unit(benchmark::kMillisecond)->UseRealTime();

// --- Whole commands ------------------------------------------------------------

// `tessellor apply in.bmp out.bmp undo`: open, nothing to do, save.
void ApplyNothing(benchmark::State& state) {
    const std::string out = OutputFile("tessellor-bench-apply.bmp");
    for (auto _ : state) {
        std::ostringstream o, e;
        if (RunCommandLine({"apply", PictureFile(), out, "undo"}, o, e) != 0) {
            state.SkipWithError(e.str().c_str());
            break;
        }
    }
    fs::remove(out);
}
BENCHMARK(ApplyNothing)->Unit(benchmark::kMillisecond)->UseRealTime();

// One more undoable command (Negative: a snapshot, a 0.4 ms kernel, the
// display copy) in an open document.  Arg 0: the undo ring's slots are all
// in use and reused.  Arg 1: while the ring fills (it is emptied, memory and
// all, every 15 commands), commands back to back.  Arg 2: the same at a
// person's pace, 100 ms (not timed) between commands, which is when the
// ring readies its next slot.
// Arg 3 and 4: the command line's form of 0 and 1 (the display's copy made
// only when a command reads it).
void OneMoreCommand(benchmark::State& state) {
    const int mode = static_cast<int>(state.range(0)) % 3;
    const bool commandLine = state.range(0) >= 3;
    std::ostringstream err;
    CliHost host(CliAnswers{}, err);
    Session doc(host);
    PanelModel panel(doc, '.');
    doc.SetCopiesOnDemand(commandLine);
    doc.TakeNewPicture(TFastDIB(Picture()));
    for (int i = 0; mode == 0 && i < 15; ++i) RunMenuCommand(doc, panel, kNegative);
    for (auto _ : state) {
        if (mode != 0 && doc.Undo.UndoFull()) {
            state.PauseTiming();
            doc.Undo.Reset(doc.Undo.MaxUndo());
            state.ResumeTiming();
        }
        RunMenuCommand(doc, panel, kNegative);
        benchmark::DoNotOptimize(doc.WorkImage.Bits());
        if (mode == 2) {
            state.PauseTiming();
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            state.ResumeTiming();
        }
    }
    state.SetLabel(std::string(mode == 0   ? "undo ring slots reused"
                               : mode == 1 ? "undo ring filling, back to back"
                                           : "undo ring filling, 100 ms apart") +
                   (commandLine ? ", command line" : ", window"));
}
BENCHMARK(OneMoreCommand)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(30);

// --- Moves as whole commands ------------------------------------------------------
// Run as a person runs them in the window: the undo snapshot (slots reused,
// as in a session under way), the kernel, the display's copy.  Arg 1: one
// thread, else all.

template <class Command>
void WholeCommand(benchmark::State& state, Command command) {
    std::unique_ptr<tbb::global_control> threads;
    SetThreads(state, threads);
    std::ostringstream err;
    CliHost host(CliAnswers{}, err);
    Session doc(host);
    PanelModel panel(doc, '.');
    doc.TakeNewPicture(TFastDIB(Picture()));
    for (int i = 0; i < doc.Undo.MaxUndo(); ++i) command(doc, panel);
    for (auto _ : state) {
        command(doc, panel);
        benchmark::DoNotOptimize(doc.Display.Bits());
    }
}

void MirrorLRCommand(benchmark::State& state) {
    WholeCommand(state, [](Session& doc, PanelModel& panel) { RunMenuCommand(doc, panel, kEffectMirrorLR); });
}
BENCHMARK(MirrorLRCommand)->Arg(1)->Arg(64)->Unit(benchmark::kMillisecond)->UseRealTime();

void MirrorUDCommand(benchmark::State& state) {
    WholeCommand(state, [](Session& doc, PanelModel& panel) { RunMenuCommand(doc, panel, kEffectMirrorUD); });
}
BENCHMARK(MirrorUDCommand)->Arg(1)->Arg(64)->Unit(benchmark::kMillisecond)->UseRealTime();

void Rotate90Command(benchmark::State& state) {
    WholeCommand(state, [](Session& doc, PanelModel& panel) { RunMenuCommand(doc, panel, kEffectRotate90); });
}
BENCHMARK(Rotate90Command)->Arg(1)->Arg(64)->Unit(benchmark::kMillisecond)->UseRealTime();

// The scroll buttons' step down by 64 rows.
void ScrollDownCommand(benchmark::State& state) {
    WholeCommand(state, [](Session& doc, PanelModel&) { ScrollStep(doc, ScrollDirection::Down); });
}
BENCHMARK(ScrollDownCommand)->Arg(1)->Arg(64)->Unit(benchmark::kMillisecond)->UseRealTime();

// --- Moves ---------------------------------------------------------------------------

template <class Kernel>
void OnColdCopies(benchmark::State& state, Kernel kernel) {
    std::unique_ptr<tbb::global_control> threads;
    SetThreads(state, threads);
    ColdCopies copies(Picture());
    for (auto _ : state) {
        kernel(copies.Current());
        benchmark::DoNotOptimize(copies.Current().Bits());
        state.PauseTiming();
        copies.Renew();
        state.ResumeTiming();
    }
}

void ScrollWrap64(benchmark::State& state) {
    OnColdCopies(state, [](TFastDIB& p) { WrapShift(p, 64, 64); });
}
BENCHMARK(ScrollWrap64)->Arg(1)->Arg(64)->Unit(benchmark::kMillisecond)->UseRealTime();

void MirrorLR(benchmark::State& state) {
    OnColdCopies(state, [](TFastDIB& p) { ReverseColumns(p); });
}
BENCHMARK(MirrorLR)->Arg(1)->Arg(64)->Unit(benchmark::kMillisecond)->UseRealTime();

void MirrorUD(benchmark::State& state) {
    OnColdCopies(state, [](TFastDIB& p) { MirrorRows(p); });
}
BENCHMARK(MirrorUD)->Arg(1)->Arg(64)->Unit(benchmark::kMillisecond)->UseRealTime();

void Rotate90(benchmark::State& state) {
    TFastDIB target(kSide, kSide);
    OnColdCopies(state, [&](TFastDIB& p) { RotateQuarter(p, target); });
}
BENCHMARK(Rotate90)->Arg(1)->Arg(64)->Unit(benchmark::kMillisecond)->UseRealTime();

// libvips: arg 1 one thread, arg 0 its default threads; results into memory
// made once.
template <class Op>
void RunVips(benchmark::State& state, int width, int height, Op op) {
    const bool one = state.range(0) == 1;
    SetVipsThreads(one);
    VipsImage* in = VipsFromSurface(Picture());
    VipsOutput target(width, height);
    for (auto _ : state) {
        VipsImage* out = nullptr;
        if (op(in, &out) != 0 || !target.Write(out)) {
            state.SkipWithError(vips_error_buffer());
            break;
        }
        benchmark::DoNotOptimize(target.Bytes());
    }
    g_object_unref(in);
    SetVipsThreads(false);
    state.SetLabel(one ? "one thread" : "all threads");
}

void VipsWrap64(benchmark::State& state) {
    RunVips(state, kSide, kSide,
            [](VipsImage* in, VipsImage** out) { return vips_wrap(in, out, "x", 64, "y", 64, nullptr); });
}
BENCHMARK(VipsWrap64)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

void VipsWrapRows64(benchmark::State& state) {
    RunVips(state, kSide, kSide,
            [](VipsImage* in, VipsImage** out) { return vips_wrap(in, out, "x", 0, "y", 64, nullptr); });
}
BENCHMARK(VipsWrapRows64)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

void VipsFlipH(benchmark::State& state) {
    RunVips(state, kSide, kSide,
            [](VipsImage* in, VipsImage** out) { return vips_flip(in, out, VIPS_DIRECTION_HORIZONTAL, nullptr); });
}
BENCHMARK(VipsFlipH)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

void VipsFlipV(benchmark::State& state) {
    RunVips(state, kSide, kSide,
            [](VipsImage* in, VipsImage** out) { return vips_flip(in, out, VIPS_DIRECTION_VERTICAL, nullptr); });
}
BENCHMARK(VipsFlipV)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

void VipsRot90(benchmark::State& state) {
    RunVips(state, kSide, kSide,
            [](VipsImage* in, VipsImage** out) { return vips_rot(in, out, VIPS_ANGLE_D90, nullptr); });
}
BENCHMARK(VipsRot90)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// --- ReSize Fast beside ReSize Smooth, up to 8192 x 8192 ------------------------------------

void ResizeFastUp(benchmark::State& state) {
    TFastDIB target(2 * kSide, 2 * kSide);
    for (auto _ : state) {
        NearestResizeTo(Picture(), target, 2 * kSide, 2 * kSide);
        benchmark::DoNotOptimize(target.Bits());
    }
}
BENCHMARK(ResizeFastUp)->Unit(benchmark::kMillisecond)->UseRealTime();

void ResizeSmoothUp(benchmark::State& state) {
    TFastDIB target(2 * kSide, 2 * kSide);
    for (auto _ : state) {
        SmoothResizeTo(Picture(), target, 2 * kSide, 2 * kSide, false);
        benchmark::DoNotOptimize(target.Bits());
    }
}
BENCHMARK(ResizeSmoothUp)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
