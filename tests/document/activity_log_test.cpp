/*
 * Checks the log that writes one line of text at a time to a file, opened either empty or at the
 * end of what it holds. Writes must be on disk as soon as they return, so the tests read the file
 * while the log is still open. The last test follows a failed write through the session to the
 * host's error list.
 */
#include <filesystem>
#include <fstream>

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

TEST(ActivityLog, AppendCutsAtAnEndOfFileMark) {
    const std::string path = TempFolder() + "/VornLog.txt";
    {
        // The 'g' ends the hex escape because it isn't a hex digit. Byte 0x1A and everything after
        // it must go, or the next line would land behind the mark.
        std::ofstream(path, std::ios::binary) << "kept\r\n\x1Agarbage";
    }
    ActivityLog log;
    ASSERT_TRUE(log.Append(path, nullptr));
    log.Write("next", nullptr);
    log.Close();
    EXPECT_EQ(ReadFile(path), "kept\r\nnext\r\n");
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
