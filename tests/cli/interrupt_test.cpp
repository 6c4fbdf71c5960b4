#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/fast_dib.h"
#include "core/signal_hold.h"
#include "io/bmp_file.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

struct Ended {
    int status = -1;  // exit status, or -1 when not a plain exit
    std::string err;
    std::vector<std::string> threadsNotBlocking;  // "/proc" status of each thread that takes the signals itself
};

// The SigBlk mask of every thread of `pid` that leaves SIGINT or SIGTERM
// unblocked (read from /proc).
std::vector<std::string> ThreadsTakingSignals(pid_t pid) {
    std::vector<std::string> found;
    const std::uint64_t both = (std::uint64_t(1) << (SIGINT - 1)) | (std::uint64_t(1) << (SIGTERM - 1));
    std::error_code ec;
    for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
        std::ifstream status(task.path() / "status");
        std::string name;
        for (std::string line; std::getline(status, line);) {
            if (line.rfind("Name:", 0) == 0) name = line.substr(line.find_first_not_of(" \t", 5));
            // The thread in sigwait shows them unblocked while it waits.
            if (line.rfind("SigBlk:", 0) == 0 && name != kSignalThreadName &&
                (std::stoull(line.substr(7), nullptr, 16) & both) != both)
                found.push_back(task.path().filename().string() + " " + name + " " + line);
        }
    }
    return found;
}

// Starts the command line with `args` after "--log FIFO" (a quick "Soften
// More" first, long commands after it), waits until the first has been
// logged (the log is a pipe the test reads: the child says it is running),
// looks at its threads' signal masks, sends `signal` and collects how it
// ended.
Ended InterruptRun(int signal, const std::string& command, const std::vector<std::string>& rest) {
    const std::string fifo = TempFolder() + "/log.fifo";
    if (::mkfifo(fifo.c_str(), 0600) != 0) return {};
    std::vector<std::string> args = {TESSELLOR_CLI_PATH, command, "--log", fifo};
    args.insert(args.end(), rest.begin(), rest.end());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int errPipe[2];
    if (::pipe(errPipe) != 0) return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(errPipe[1], STDERR_FILENO);
        ::close(errPipe[0]);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(errPipe[1]);
    Ended e;
    // Reads the log until the first command's line has come.  Opened for
    // reading and writing, so the child's open does not wait for it; the
    // deadline only guards against a child that never logs.
    const int log = ::open(fifo.c_str(), O_RDWR | O_CLOEXEC);
    std::string logged;
    char buf[256];
    while (logged.find("Soften More\r\n") == std::string::npos) {
        pollfd p{log, POLLIN, 0};
        if (::poll(&p, 1, 120'000) != 1) break;
        const ssize_t n = ::read(log, buf, sizeof buf);
        if (n <= 0) break;
        logged.append(buf, static_cast<std::size_t>(n));
    }
    EXPECT_NE(logged.find("Soften More\r\n"), std::string::npos) << "the child never logged its first command";
    e.threadsNotBlocking = ThreadsTakingSignals(child);
    ::kill(child, signal);
    int raw = 0;
    ::waitpid(child, &raw, 0);
    ::close(log);
    for (ssize_t n; (n = ::read(errPipe[0], buf, sizeof buf)) > 0;) e.err.append(buf, static_cast<std::size_t>(n));
    ::close(errPipe[0]);
    if (WIFEXITED(raw)) e.status = WEXITSTATUS(raw);
    return e;
}

// `apply` on `picture` with a quick first command and `longCommands` long
// ones after it.
Ended InterruptCommand(int signal, const std::string& output, const std::string& picture, int longCommands) {
    std::vector<std::string> rest = {picture, output, "Soften More"};
    for (int i = 0; i < longCommands; ++i) rest.push_back("StretchBlur with Self");
    return InterruptRun(signal, "apply", rest);
}

// The files of `folder` other than `keep`.
std::vector<std::string> FilesBeside(const std::string& folder, const std::vector<std::string>& keep) {
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(folder))
        if (std::find(keep.begin(), keep.end(), entry.path().filename().string()) == keep.end())
            left.push_back(entry.path().filename().string());
    return left;
}

}  // namespace

// An interrupted long command ends at once with 128 + the signal, says so,
// and leaves no OUTPUT; no thread but the one that waits for them takes the
// signals (the thread waiting for them only while it waits).
TEST(CommandLineInterrupt, StopsALongCommandWithoutWritingTheOutput) {
    for (int signal : {SIGINT, SIGTERM}) {
        const fs::path out = fs::path(TempFolder()) / "never.bmp";
        fs::remove(out);
        const Ended e = InterruptCommand(signal, out.string(), "black:2048x2048", 400);
        EXPECT_EQ(e.status, 128 + signal) << signal << ": " << e.err;
        EXPECT_NE(e.err.find("interrupted; OUTPUT was not written."), std::string::npos) << e.err;
        EXPECT_FALSE(fs::exists(out)) << signal;
        // The waiting thread itself blocks them too (sigwait takes them).
        EXPECT_TRUE(e.threadsNotBlocking.empty()) << e.threadsNotBlocking.front();
    }
}

// A signal that comes as OUTPUT is being saved (sent the moment the last
// command has been logged) waits for the save to end: OUTPUT is whole or
// absent, as the message says, and no temporary file is left, in any of
// many tries.
TEST(CommandLineInterrupt, ASignalDuringTheSaveLeavesNoTemporaryFile) {
    const std::uintmax_t whole = 54 + 3ull * 1024 * 768;  // the 24-bit BMP
    int written = 0, notWritten = 0;
    for (int attempt = 0; attempt < 24; ++attempt) {
        const int signal = attempt % 2 ? SIGTERM : SIGINT;
        const std::string folder = TempFolder();
        const fs::path out = fs::path(folder) / "out.bmp";
        const Ended e = InterruptCommand(signal, out.string(), "black:1024x768", 0);
        std::vector<std::string> left;
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().filename() != "out.bmp" && entry.path().filename() != "log.fifo")
                left.push_back(entry.path().filename().string());
        EXPECT_TRUE(left.empty()) << "attempt " << attempt << " left " << left.front() << "\n" << e.err;
        if (e.status == 0) {
            EXPECT_EQ(fs::file_size(out), whole);  // done before the signal came
            continue;
        }
        EXPECT_EQ(e.status, 128 + signal) << e.err;
        if (e.err.find("interrupted; OUTPUT was written.") != std::string::npos) {
            ++written;
            EXPECT_EQ(fs::file_size(out), whole) << attempt;
        } else {
            ++notWritten;
            EXPECT_NE(e.err.find("interrupted; OUTPUT was not written."), std::string::npos) << e.err;
            EXPECT_FALSE(fs::exists(out)) << attempt;
        }
    }
    std::cout << "interrupted after the save: " << written << ", before it: " << notWritten << '\n';
}

// A replay stops alike, on one input or on many in parallel (threads of its
// own): the recipe (a quick line, then long ones) ends where it is with 128
// + the signal, no output is written and nothing is left beside them.
TEST(CommandLineInterrupt, StopsAReplayWithoutWritingTheOutput) {
    for (const bool many : {false, true})
        for (int signal : {SIGINT, SIGTERM}) {
            const std::string folder = TempFolder();
            const std::string recipe = folder + "/recipe.txt", out = folder + "/never.bmp";
            {
                std::ofstream f(recipe, std::ios::binary);
                f << "Soften More\r\n";
                for (int i = 0; i < 40; ++i)
                    f << "StretchBlur with Self, Left/Right -1, Up/Down 1, Repetitions 256\r\n";
            }
            std::vector<std::string> keep = {"recipe.txt"};
            std::vector<std::string> args = {recipe, "black:2048x2048", out};
            if (many) {
                fs::create_directory(folder + "/out");
                keep = {"recipe.txt", "out", "a.bmp", "b.bmp"};
                for (const char* name : {"a.bmp", "b.bmp"})
                    ASSERT_TRUE(WritePlainBmp(folder + "/" + name, TFastDIB(1024, 1024), 0, 0, nullptr));
                args = {recipe, "--out-dir", folder + "/out", folder + "/a.bmp", folder + "/b.bmp"};
            }
            const Ended e = InterruptRun(signal, "replay", args);
            EXPECT_EQ(e.status, 128 + signal) << signal << ": " << e.err;
            EXPECT_NE(e.err.find("interrupted; OUTPUT was not written."), std::string::npos) << e.err;
            EXPECT_FALSE(fs::exists(out)) << signal;
            std::vector<std::string> left = FilesBeside(folder, keep);
            if (many)
                for (const std::string& name : FilesBeside(folder + "/out", {})) left.push_back("out/" + name);
            EXPECT_TRUE(left.empty()) << left.front();
            EXPECT_TRUE(e.threadsNotBlocking.empty()) << e.threadsNotBlocking.front();
        }
}
