// SIGINT and SIGTERM taken by one thread and held back while files are
// written; each case runs in a child process of its own, which the signal
// ends.
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include "core/atomic_file.h"
#include "core/signal_hold.h"
#include "support/child_process.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

int gReportFd = -1;

void Say(const char* text) { [[maybe_unused]] auto n = ::write(gReportFd, text, std::strlen(text)); }

void OnSignal(int signal) {
    Say("taken\n");
    ::_exit(100 + signal);
}

// Runs `body` in a child whose signals are taken in one place; what it
// says (`Say`, also from the signal thread) is in the result's report.
ChildResult InSignalChild(const std::function<void()>& body) {
    const std::string said = TempFolder() + "/said.txt";
    ChildResult r = RunInChild({}, [&](const auto&) {
        gReportFd = ::open(said.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        TakeSignalsInOnePlace(OnSignal);
        body();
        for (;;) ::pause();  // the signal ends the child
        return 0;
    });
    r.report = ReadFile(said);
    return r;
}

int EntryCount(const std::string& folder) {
    int n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(folder)) ++n;
    return n;
}

}  // namespace

TEST(SignalHold, ASignalWaitsUntilTheLastHoldInAnyThreadEnds) {
    const ChildResult r = InSignalChild([] {
        std::promise<void> held, release;
        std::thread other([&] {
            HoldSignals hold;
            held.set_value();
            release.get_future().wait();
        });
        held.get_future().wait();
        {
            HoldSignals hold;
            ::kill(::getpid(), SIGTERM);
            Say("held\n");
            std::thread([] { Say(SignalsBlockedInThisThread() ? "a new thread blocks them\n" : "unblocked\n"); })
                .join();
        }
        Say("first hold ended\n");
        release.set_value();
        other.join();
    });
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.status, 100 + SIGTERM);
    EXPECT_EQ(r.report, "held\na new thread blocks them\nfirst hold ended\ntaken\n");
}

// A signal while a file is written ends the program after the commit or the
// abandon, never with the temporary file beside the target.
TEST(SignalHold, ASignalDuringAnAtomicWriteLeavesNoTemporaryFile) {
    for (const bool commit : {true, false}) {
        const std::string folder = TempFolder();
        const std::string path = folder + "/a.txt";
        std::ofstream(path) << "old";
        const ChildResult r = InSignalChild([&] {
            AtomicFileWriter w;
            if (!w.Open(path)) return;
            ::kill(::getpid(), SIGINT);
            Say("open\n");
            w.Write("new");
            if (commit) w.Commit();
            else w.Abandon();
            Say("not ended\n");
        });
        EXPECT_EQ(r.status, 100 + SIGINT) << commit;
        // The signal is taken once the write ended (at once, or a moment
        // later when the waiting thread had not yet been handed it).
        EXPECT_EQ(r.report.rfind("open\n", 0), 0u) << r.report;
        EXPECT_TRUE(r.report.ends_with("taken\n")) << r.report;
        EXPECT_EQ(ReadFile(path), commit ? "new" : "old");
        EXPECT_EQ(EntryCount(folder), 1) << "a temporary file was left";
    }
}

namespace {

std::atomic<int> gHandedOn{0};

void NoteAndReturn(int signal) {
    Say(signal == SIGTERM ? "SIGTERM\n" : signal == SIGINT ? "SIGINT\n" : "other\n");
    ++gHandedOn;
}

// Waits until the signal thread has taken `signal` from the process (it is
// no longer pending); the deadline only guards against a hang.
bool Taken(int signal) {
    const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (;;) {
        sigset_t pending;
        sigpending(&pending);
        if (sigismember(&pending, signal) != 1) return true;
        if (std::chrono::steady_clock::now() > guard) return false;
        std::this_thread::yield();
    }
}

bool HandedOn(int count) {
    const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (gHandedOn.load() < count)
        if (std::chrono::steady_clock::now() > guard) return false;
    return true;
}

}  // namespace

// A handler that returns (the window's first signal) is handed each signal
// once, in the order they came, two that came during one hold included;
// a later hold hands on nothing again.
TEST(SignalHold, AHandlerThatReturnsIsHandedEachSignalOnceInOrder) {
    const std::string said = TempFolder() + "/said.txt";
    const ChildResult r = RunInChild({}, [&](const auto&) {
        gReportFd = ::open(said.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        TakeSignalsInOnePlace(NoteAndReturn);
        {
            HoldSignals hold;
            ::kill(::getpid(), SIGTERM);
            if (!Taken(SIGTERM)) return 1;
            ::kill(::getpid(), SIGINT);
            if (!Taken(SIGINT)) return 1;
            Say("held\n");
        }
        if (!HandedOn(2)) return 2;
        { HoldSignals again; }
        ::kill(::getpid(), SIGTERM);
        if (!HandedOn(3)) return 3;
        Say("end\n");
        return 0;
    });
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(ReadFile(said), "held\nSIGTERM\nSIGINT\nSIGTERM\nend\n");
}

// Ending the program waits for a hold of another thread (a file being
// written) and ends it once that is over.
TEST(SignalHold, ExitOutsideHoldsWaitsForTheWriteUnderWay) {
    const std::string said = TempFolder() + "/said.txt";
    const ChildResult r = RunInChild({}, [&](const auto&) {
        gReportFd = ::open(said.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        TakeSignalsInOnePlace(OnSignal);
        std::promise<void> held, release;
        std::thread writer([&] {
            HoldSignals hold;
            held.set_value();
            release.get_future().wait();
            Say("written\n");
        });
        held.get_future().wait();
        std::thread([&] { release.set_value(); }).detach();
        {
            HoldSignals own;  // the caller's own hold is not waited for
            ExitOutsideHolds(7);
        }
        return 0;
    });
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.status, 7);
    EXPECT_EQ(ReadFile(said), "written\n");
}
