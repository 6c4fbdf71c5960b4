#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

struct Ended {
    int status = -1;  // exit status, or -1 when not a plain exit
    std::string err;
};

// Starts the command line on a command that runs for days, sends `signal`
// once it is under way, and collects how it ended.
Ended InterruptLongCommand(int signal, const std::string& output) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(pipeFds[1], STDERR_FILENO);
        ::close(pipeFds[0]);
        ::execl(TESSELLOR_CLI_PATH, TESSELLOR_CLI_PATH, "apply", "--set", "SBlurReps=256", "black:4096x4096",
                output.c_str(), "StretchBlur with Self", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ::kill(child, signal);
    int raw = 0;
    ::waitpid(child, &raw, 0);
    Ended e;
    char buf[256];
    for (ssize_t n; (n = ::read(pipeFds[0], buf, sizeof buf)) > 0;) e.err.append(buf, static_cast<std::size_t>(n));
    ::close(pipeFds[0]);
    if (WIFEXITED(raw)) e.status = WEXITSTATUS(raw);
    return e;
}

}  // namespace

// An interrupted long command ends at once with 128 + the signal, says so,
// and leaves no OUTPUT.
TEST(CommandLineInterrupt, StopsALongCommandWithoutWritingTheOutput) {
    for (int signal : {SIGINT, SIGTERM}) {
        const fs::path out = fs::path(TempFolder()) / "never.bmp";
        fs::remove(out);
        const Ended e = InterruptLongCommand(signal, out.string());
        EXPECT_EQ(e.status, 128 + signal) << signal;
        EXPECT_NE(e.err.find("interrupted; OUTPUT was not written."), std::string::npos) << e.err;
        EXPECT_FALSE(fs::exists(out)) << signal;
    }
}
