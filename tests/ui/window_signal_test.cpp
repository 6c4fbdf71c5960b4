// SIGTERM and SIGINT sent to the desktop program while a long command runs:
// the real program under Xvfb, the command started from its keyboard
// shortcut, the signal sent once the command is computing.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/atomic_file.h"
#include "core/fast_dib.h"
#include "core/signal_hold.h"
#include "io/bmp_file.h"
#include "support/child_process.h"
#include "support/test_support.h"
#include "ui/guarded_application.h"
#include "ui/qt_host_programs.h"

namespace fs = std::filesystem;

namespace {

bool OnPath(const char* program) {
    const std::string cmd = std::string("command -v ") + program + " > /dev/null 2>&1";
    return std::system(cmd.c_str()) == 0;
}

// A picture every byte of which StretchBlur changes.
TFastDIB Pattern(int side) {
    TFastDIB p(side, side);
    for (int y = 0; y < side; ++y) {
        std::uint8_t* row = p.Row(y);
        for (int x = 0; x < side; ++x) {
            row[3 * x] = static_cast<std::uint8_t>(x * 7 + y);
            row[3 * x + 1] = static_cast<std::uint8_t>(y * 5);
            row[3 * x + 2] = static_cast<std::uint8_t>((x ^ y) * 3);
        }
    }
    return p;
}

// The processor time `pid` has used, in clock ticks (-1 once it has gone).
long long CpuTicks(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return -1;
    // "pid (comm) state ..." : utime and stime are the 14th and 15th fields.
    std::istringstream rest(line.substr(line.rfind(')') + 2));
    std::string field;
    long long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && rest >> field; ++i) {
        if (i == 14) utime = std::stoll(field);
        if (i == 15) stime = std::stoll(field);
    }
    return utime + stime;
}

// Waits until `path` exists, woken by each entry renamed into or made in
// its folder (an atomic write ends with a rename); `timeoutMs` only guards
// against a hang.
bool WaitForFile(const fs::path& path, int timeoutMs) {
    const int watch = ::inotify_init1(IN_CLOEXEC);
    ::inotify_add_watch(watch, path.parent_path().c_str(), IN_MOVED_TO | IN_CLOSE_WRITE);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    bool found = fs::exists(path);
    while (!found && std::chrono::steady_clock::now() < deadline) {
        pollfd p{watch, POLLIN, 0};
        if (::poll(&p, 1, 1000) == 1) {
            char events[4096];
            [[maybe_unused]] auto n = ::read(watch, events, sizeof events);
        }
        found = fs::exists(path);
    }
    ::close(watch);
    return found;
}

struct WindowRun {
    bool started = false;        // the picture was open and the window up
    bool commandRunning = false;  // the command was computing when the signal went
    bool endedInTime = false;     // the program ended within the guard after the signal
    int status = -1;              // the program's exit status
    pid_t pid = -1;
    std::string out;
};

// Starts the program under Xvfb on `picture` with the settings in `home`,
// waits for its recovery copy of the opened picture (the window is up and
// idle) and presses `key` (with no key, none of this: it only waits for
// the dialog, which the start opens).  With no `dialog` named it waits until the
// program has used two seconds of processor time more (the command
// computes: an idle window uses next to none), else until a window of that
// name shows; then it sends `signal` and waits for the end.
WindowRun SignalDuringCommand(const std::string& dir, const std::string& home, const std::string& picture,
                              int signal, const std::string& key, const std::string& dialog = "") {
    WindowRun run;
    const std::string script = dir + "/run.sh", ready = dir + "/ready", statusFile = dir + "/status";
    fs::remove(ready);
    if (::mkfifo(ready.c_str(), 0600) != 0) return run;
    {
        std::ofstream f(script);
        f << "TESSELLOR_HOME='" << home << "' QT_QPA_PLATFORM=xcb '" << TESSELLOR_APP_PATH << "' --no-splash "
          << (picture.empty() ? "" : "'" + picture + "'") << " &\n"
          << "pid=$!\n"
          << "echo \"$pid $DISPLAY $XAUTHORITY\" > '" << ready << "'\n"
          << "wait $pid\n"
          << "echo $? > '" << statusFile << "'\n";
    }
    const std::string cmd = "ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 1024x768x24' sh '" + script +
                            "' > '" + dir + "/out.txt' 2>&1";
    const pid_t child = ::fork();
    if (child < 0) return run;
    if (child == 0) {
        ::execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // Opened for reading and writing, so a script that died before it said
    // its display cannot leave the test waiting for a writer.
    const int readyFd = ::open(ready.c_str(), O_RDWR | O_CLOEXEC);
    std::string said;
    for (char c; said.find('\n') == std::string::npos;) {
        pollfd p{readyFd, POLLIN, 0};
        if (::poll(&p, 1, 120'000) != 1 || ::read(readyFd, &c, 1) != 1) break;
        said += c;
    }
    ::close(readyFd);
    std::istringstream words(said);
    std::string display, authority;
    words >> run.pid >> display >> authority;
    const int pidFd = run.pid > 0 ? static_cast<int>(::syscall(SYS_pidfd_open, run.pid, 0)) : -1;
    auto ended = [&](int waitMs) {
        pollfd p{pidFd, POLLIN, 0};
        return ::poll(&p, 1, waitMs) == 1;
    };
    if (pidFd >= 0) {
        const fs::path copy = fs::path(home) / ("recovery-" + std::to_string(run.pid) + ".bmp");
        run.started = key.empty() || WaitForFile(copy, 120'000);
        const long long before = CpuTicks(run.pid);
        const std::string x = "DISPLAY='" + display + "' XAUTHORITY='" + authority + "' timeout 60 xdotool ";
        const std::string press = x + "search --sync --onlyvisible --name '^Tessellor 99$' windowfocus --sync key " +
                                  key + " >> '" + dir + "/out.txt' 2>&1";
        const std::string shown =
            x + "search --sync --onlyvisible --name '" + dialog + "' >> '" + dir + "/out.txt' 2>&1";
        if (key.empty()) {
            run.commandRunning = std::system(shown.c_str()) == 0;
        } else if (!run.started || std::system(press.c_str()) != 0) {
            // Not pressed: the signal goes all the same, and the test says so.
        } else if (!dialog.empty()) {
            run.commandRunning = std::system(shown.c_str()) == 0;
        } else {
            const long long ticks = 2 * ::sysconf(_SC_CLK_TCK);
            const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(120);
            while (!ended(20) && std::chrono::steady_clock::now() < guard)
                if (CpuTicks(run.pid) - before >= ticks) {
                    run.commandRunning = true;
                    break;
                }
        }
        ::kill(run.pid, signal);
        run.endedInTime = ended(90'000);  // a hang guard
        if (!run.endedInTime) ::kill(run.pid, SIGKILL);
        ::close(pidFd);
    }
    int raw = 0;
    ::waitpid(child, &raw, 0);
    run.out = ReadFile(dir + "/out.txt");
    const std::string status = ReadFile(statusFile);
    if (!status.empty()) run.status = std::stoi(status);
    return run;
}

// Waits until `done` holds; the deadline only guards against a hang.
template <class Done>
bool SoonTrue(Done done) {
    const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done())
        if (std::chrono::steady_clock::now() > guard) return false;
        else std::this_thread::yield();
    return true;
}

bool Pending(int signal) {
    sigset_t pending;
    sigpending(&pending);
    return sigismember(&pending, signal) == 1;
}

}  // namespace

// The first signal only tells the window (which then ends in its own
// time); a second one, while that is under way, ends the program at once
// with 128 + its number -- but a file being written is finished first.
TEST(WindowSignal, ASecondSignalEndsTheProgramOnceTheWriteUnderWayIsOver) {
    const std::string folder = TempFolder(), path = folder + "/a.txt";
    std::ofstream(path) << "old";
    const ChildResult r = RunInChild({}, [&](const auto& report) {
        TakeWindowSignals();
        ::kill(::getpid(), SIGTERM);
        if (!SoonTrue([] { return TerminationSignal() == SIGTERM; })) return 1;
        report("first taken\n");
        AtomicFileWriter w;
        if (!w.Open(path)) return 2;
        ::kill(::getpid(), SIGINT);
        if (!SoonTrue([] { return !Pending(SIGINT); })) return 3;
        w.Write("new");
        report("written\n");
        w.Commit();
        report("not ended\n");
        return 0;
    });
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.status, 128 + SIGINT) << r.report;
    EXPECT_EQ(r.report, "first taken\nwritten\n");
    EXPECT_EQ(ReadFile(path), "new");
    int entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(folder)) ++entries;
    EXPECT_EQ(entries, 1) << "a temporary file was left";
}

// A first signal while a file is being written reaches the window only
// once the write is over.
TEST(WindowSignal, TheFirstSignalWaitsForTheWriteUnderWay) {
    const std::string path = TempFolder() + "/a.txt";
    const ChildResult r = RunInChild({}, [&](const auto& report) {
        TakeWindowSignals();
        {
            AtomicFileWriter w;
            if (!w.Open(path)) return 1;
            ::kill(::getpid(), SIGTERM);
            if (!SoonTrue([] { return !Pending(SIGTERM); })) return 2;
            report(TerminationSignal() == 0 ? "held\n" : "handed on during the write\n");
            w.Write("new");
            w.Commit();
        }
        if (!SoonTrue([] { return TerminationSignal() == SIGTERM; })) return 3;
        report("handed on\n");
        return 0;
    });
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.report, "held\nhanded on\n");
    EXPECT_EQ(ReadFile(path), "new");
}

// The programs the window runs (the desktop's wallpaper tools) take
// SIGTERM and SIGINT as usual, though every thread of the window blocks
// them.
TEST(WindowSignal, ProgramsTheWindowRunsTakeTheSignalsAsUsual) {
    const ChildResult r = RunInChild({}, [&](const auto& report) {
        TakeWindowSignals();
        report(SignalsBlockedInThisThread() ? "blocked here\n" : "not blocked here\n");
        std::string out;
        if (!RunProgramWithArguments("grep", {"SigBlk", "/proc/self/status"}, &out)) return 1;
        report(out);
        return 0;
    });
    ASSERT_TRUE(r.exited && r.status == 0) << r.report;
    ASSERT_EQ(r.report.rfind("blocked here\nSigBlk:", 0), 0u) << r.report;
    const std::uint64_t mask = std::stoull(r.report.substr(r.report.find(':') + 1), nullptr, 16);
    EXPECT_EQ(mask & ((std::uint64_t(1) << (SIGINT - 1)) | (std::uint64_t(1) << (SIGTERM - 1))), 0u) << r.report;
}

// The signal stops the command as Cancel does and ends the program as Exit
// does, without a question: 128 + the signal's number, the settings
// written, the picture kept as it was before the command in the recovery
// copy for the next start, the opened file untouched, no temporary file.
TEST(WindowSignal, ALongCommandStopsAndTheProgramEndsKeepingThePicture) {
    if (!OnPath("xvfb-run") || !OnPath("xdotool")) GTEST_SKIP() << "xvfb-run and xdotool are needed";
    for (const int signal : {SIGTERM, SIGINT}) {
        const std::string dir = TempFolder();
        const std::string home = dir + "/home", picture = dir + "/pattern.bmp";
        fs::create_directories(home);
        ASSERT_TRUE(WritePlainBmp(picture, Pattern(4096), 0, 0, nullptr));
        const std::string original = ReadFile(picture);
        std::ofstream(home + "/VornTile.ini") << "[EffectVals]\nEffectVals6=250\nSBlurReps=256\n";

        const WindowRun run = SignalDuringCommand(dir, home, picture, signal, "ctrl+F7");
        ASSERT_TRUE(run.started) << "the window never kept the opened picture\n" << run.out;
        EXPECT_TRUE(run.commandRunning) << "StretchBlur never started\n" << run.out;
        ASSERT_TRUE(run.endedInTime) << signal << ": the program did not end\n" << run.out;
        EXPECT_EQ(run.status, 128 + signal) << run.out;

        const std::string kept = ReadFile(home + "/recovery-" + std::to_string(run.pid) + ".bmp");
        EXPECT_EQ(kept.size(), original.size());
        EXPECT_TRUE(kept == original) << "the recovery copy is not the picture from before the command";
        EXPECT_TRUE(ReadFile(picture) == original);
        // The settings as Exit writes them (the file held only two values).
        const std::string ini = ReadFile(home + "/VornTile.ini");
        EXPECT_NE(ini.find("[MainForm]"), std::string::npos) << ini;
        EXPECT_NE(ini.find("SBlurReps=256"), std::string::npos) << ini;
        std::vector<std::string> left;
        for (const std::string& folder : {dir, home})
            for (const auto& entry : fs::directory_iterator(folder))
                if (entry.path().filename().string().find(".tmp") != std::string::npos)
                    left.push_back(entry.path().string());
        EXPECT_TRUE(left.empty()) << left.front();
    }
}

// A signal while the running command waits for its dialog (Tint's colour)
// ends the program without an answer: nothing changed, the picture kept as
// it was, 128 + the signal.
TEST(WindowSignal, ACommandsOpenDialogIsNotWaitedFor) {
    if (!OnPath("xvfb-run") || !OnPath("xdotool")) GTEST_SKIP() << "xvfb-run and xdotool are needed";
    const std::string dir = TempFolder();
    const std::string home = dir + "/home", picture = dir + "/pattern.bmp";
    fs::create_directories(home);
    ASSERT_TRUE(WritePlainBmp(picture, Pattern(64), 0, 0, nullptr));
    const std::string original = ReadFile(picture);
    const WindowRun run = SignalDuringCommand(dir, home, picture, SIGTERM, "ctrl+alt+u", "^Select Colou?r$");
    ASSERT_TRUE(run.started) << "the window never kept the opened picture\n" << run.out;
    EXPECT_TRUE(run.commandRunning) << "the colour dialog never showed\n" << run.out;
    ASSERT_TRUE(run.endedInTime) << "the program did not end\n" << run.out;
    EXPECT_EQ(run.status, 128 + SIGTERM) << run.out;
    EXPECT_TRUE(ReadFile(home + "/recovery-" + std::to_string(run.pid) + ".bmp") == original);
    EXPECT_NE(ReadFile(home + "/VornTile.ini").find("[MainForm]"), std::string::npos);
}

// A signal while the start asks whether to recover what a crashed session
// left (after opening the picture named on the command line): the question
// is not taken as answered, the left picture stays for the next start, and
// this session, which has made nothing yet, leaves no copy of its own that
// would be offered in its place (and the left one removed with it).
TEST(WindowSignal, ASignalAtTheRecoveryQuestionKeepsTheLeftCopy) {
    if (!OnPath("xvfb-run") || !OnPath("xdotool")) GTEST_SKIP() << "xvfb-run and xdotool are needed";
    const std::string dir = TempFolder();
    const std::string home = dir + "/home", picture = dir + "/opened.bmp";
    fs::create_directories(home);
    ASSERT_TRUE(WritePlainBmp(picture, Pattern(8), 0, 0, nullptr));
    const std::string left = home + "/recovery-" + std::to_string(EndedProcess()) + ".bmp";
    ASSERT_TRUE(WritePlainBmp(left, Pattern(16), 0, 0, nullptr));
    const std::string work = ReadFile(left);
    const WindowRun run = SignalDuringCommand(dir, home, picture, SIGTERM, "", "^Confirm$");
    EXPECT_TRUE(run.commandRunning) << "the question never showed\n" << run.out;
    ASSERT_TRUE(run.endedInTime) << "the program did not end\n" << run.out;
    EXPECT_EQ(run.status, 128 + SIGTERM) << run.out;
    EXPECT_TRUE(ReadFile(left) == work);
    std::vector<std::string> copies;
    for (const auto& entry : fs::directory_iterator(home))
        if (entry.path().filename().string().rfind("recovery-", 0) == 0) copies.push_back(entry.path().string());
    EXPECT_EQ(copies, std::vector<std::string>{left});
}
