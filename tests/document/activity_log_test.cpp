#include <chrono>
#include <filesystem>
#include <fstream>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "commands/session_commands.h"
#include "document/activity_log.h"
#include "support/test_support.h"

TEST(ActivityLog, WritesEachLineThroughAtOnce) {
    const std::string path = TempFolder() + "/VornLog.txt";
    ActivityLog log;
    // With no file open a write does nothing and still reports success, so callers needn't ask
    // first whether logging is on.
    EXPECT_TRUE(log.Write("ignored while off", nullptr));
    ASSERT_TRUE(log.StartNew(path, nullptr));
    ASSERT_TRUE(log.Write("Twist, Looseness 100", nullptr));
    // Readable by another reader before the log is closed.
    EXPECT_EQ(ReadFile(path), "Twist, Looseness 100\r\n");
    log.Close();
    EXPECT_FALSE(log.Logging());
}

TEST(ActivityLog, StartNewEmptiesAndAppendContinues) {
    const std::string path = TempFolder() + "/VornLog.txt";
    {
        // The unnamed stream is closed at the end of this statement, so the text is in the file
        // before the log opens it.
        std::ofstream(path, std::ios::binary) << "old\r\n";
    }
    ActivityLog log;
    ASSERT_TRUE(log.Append(path, nullptr));
    log.Write("more", nullptr);
    log.Close();
    EXPECT_EQ(ReadFile(path), "old\r\nmore\r\n");
    ASSERT_TRUE(log.StartNew(path, nullptr));
    log.Write("fresh", nullptr);
    EXPECT_EQ(ReadFile(path), "fresh\r\n");
}

// Appending cuts off a run of code 26 that ends the file (an old editor's
// end-of-file mark); a code 26 with text after it is text and stays.
TEST(ActivityLog, AppendCutsOnlyAnEndOfFileMarkThatEndsTheFile) {
    struct Case {
        std::string before, after;
    };
    const Case cases[] = {
        {"kept\r\n\x1A", "kept\r\nnext\r\n"},
        {"kept\r\n\x1A\x1A\x1A", "kept\r\nnext\r\n"},
        {"kept\r\n\x1Agarbage", "kept\r\n\x1Agarbage" "next\r\n"},
        {"Text Tool, typed \x1A within\r\n", "Text Tool, typed \x1A within\r\nnext\r\n"},
        {"\x1A", "next\r\n"},
    };
    for (const Case& c : cases) {
        const std::string path = TempFolder() + "/VornLog.txt";
        {
            std::ofstream(path, std::ios::binary) << c.before;
        }
        ActivityLog log;
        ASSERT_TRUE(log.Append(path, nullptr));
        log.Write("next", nullptr);
        log.Close();
        EXPECT_EQ(ReadFile(path), c.after) << c.before;
    }
}

// The log editor saves by renaming a new file over the log: the next line
// goes to the file the path names now, not to the one replaced.
TEST(ActivityLog, ALogReplacedByARenameIsReopened) {
    const std::string folder = TempFolder();
    const std::string path = folder + "/VornLog.txt";
    ActivityLog log;
    ASSERT_TRUE(log.StartNew(path, nullptr));
    ASSERT_TRUE(log.Write("first", nullptr));
    {
        std::ofstream(folder + "/edited.txt", std::ios::binary) << "edited\r\n";
    }
    std::filesystem::rename(folder + "/edited.txt", path);
    ASSERT_TRUE(log.Write("second", nullptr));
    log.Close();
    EXPECT_EQ(ReadFile(path), "edited\r\nsecond\r\n");
}

namespace {

// Whether /proc/locks shows `pid` waiting for a lock.
bool WaitingForALock(pid_t pid) {
    std::ifstream locks("/proc/locks");
    const std::string tag = " " + std::to_string(pid) + " ";
    for (std::string line; std::getline(locks, line);)
        if (line.find("->") != std::string::npos && line.find(tag) != std::string::npos) return true;
    return false;
}

}  // namespace

// A line is appended under an advisory lock: while another process holds
// it, the writer waits, and the other's lines stay before its own.
TEST(ActivityLog, ALineIsAppendedUnderTheLogsLock) {
    const std::string path = TempFolder() + "/VornLog.txt";
    {
        std::ofstream(path, std::ios::binary) << "old\r\n";
    }
    const int held = ::open(path.c_str(), O_WRONLY | O_APPEND);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ActivityLog log;
        if (!log.Append(path, nullptr)) ::_exit(3);
        ::_exit(log.Write("mine", nullptr) ? 0 : 4);
    }
    // The child says it waits through /proc/locks; the deadline only guards
    // against a child that never asks for the lock.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    bool waiting = false, ended = false;
    int status = 0;
    while (!waiting && !ended && std::chrono::steady_clock::now() < deadline) {
        waiting = WaitingForALock(child);
        ended = ::waitpid(child, &status, WNOHANG) == child;
    }
    EXPECT_TRUE(waiting) << "the line was written without the lock";
    const std::string others = "theirs 1\r\ntheirs 2\r\n";
    ASSERT_EQ(::write(held, others.data(), others.size()), static_cast<ssize_t>(others.size()));
    ::flock(held, LOCK_UN);
    ::close(held);
    if (!ended) {
        ASSERT_EQ(::waitpid(child, &status, 0), child);
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    if (waiting) {
        EXPECT_EQ(ReadFile(path), "old\r\ntheirs 1\r\ntheirs 2\r\nmine\r\n");
    }
}

TEST(ActivityLog, ErrorsReachTheHost) {
    ActivityLog log;
    std::string error;
    // A missing folder isn't created; the message names the file, and the log stays off.
    EXPECT_FALSE(log.StartNew(TempFolder() + "/no/such/folder/VornLog.txt", &error));
    EXPECT_NE(error.find("VornLog.txt"), std::string::npos);
    EXPECT_FALSE(log.Logging());

    // On Linux /dev/full opens normally but fails each write as if the disk were full. Elsewhere
    // it may not exist, so this part is then left out.
    if (std::filesystem::exists("/dev/full")) {
        ScriptedHost host;
        Session doc(host);
        ASSERT_TRUE(doc.Log.Append("/dev/full", nullptr));
        doc.WriteLogLine("lost");
        ASSERT_EQ(host.errors.size(), 1u);
        EXPECT_NE(host.errors[0].find("I/O error"), std::string::npos);
    }
}
