/*
 * Checks on real files in a temporary folder that a write replaces its target completely or leaves
 * it as it was. WriteFileAtomically does the whole job in one call, while AtomicFileWriter is
 * opened and written in steps and drops its work if it is destroyed at that point. Several tests
 * count the folder's entries at the end, because a forgotten temporary file would appear as one
 * more.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "core/atomic_file.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

void WriteBytes(const std::string& path, const std::string& bytes) {
    // The stream is a temporary object, so the file is flushed and closed at the end of this
    // statement, before a test uses it.
    std::ofstream(path, std::ios::binary) << bytes;
}

int EntryCount(const std::string& folder) {
    int n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(folder)) ++n;
    return n;
}

}  // namespace

TEST(AtomicFile, ReplacesTheContentsAndKeepsThePermissions) {
    const std::string folder = TempFolder();
    const std::string path = folder + "/a.txt";
    // Longer than the new text, so leftover old bytes would show in the comparison.
    WriteBytes(path, "old and longer contents");
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    std::string reason;
    ASSERT_TRUE(WriteFileAtomically(path, "new", 3, &reason)) << reason;
    EXPECT_EQ(ReadFile(path), "new");
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    // The mask drops the file type bits, which st_mode holds beside the permissions.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(EntryCount(folder), 1);
}

TEST(AtomicFile, ALinkKeepsPointingAtTheReplacedFile) {
    const std::string folder = TempFolder();
    WriteBytes(folder + "/real.txt", "old");
    // The relative target resolves against the link's own folder, not the working directory.
    fs::create_symlink("real.txt", folder + "/link.txt");
    ASSERT_TRUE(WriteFileAtomically(folder + "/link.txt", "new", 3, nullptr));
    EXPECT_TRUE(fs::is_symlink(folder + "/link.txt"));
    EXPECT_EQ(ReadFile(folder + "/real.txt"), "new");
    EXPECT_EQ(EntryCount(folder), 2);
}

TEST(AtomicFile, FailuresGiveTheSystemsMessage) {
    const std::string folder = TempFolder();
    struct Case {
        const char* what;
        std::string path;
        const char* reason;
    };
    fs::create_directory(folder + "/dir");
    const Case cases[] = {
        {"a folder in the file's place", folder + "/dir", "Is a directory"},
        {"a missing folder", folder + "/missing/a.txt", "No such file or directory"},
        {"no name", "", "No such file or directory"},
    };
    for (const Case& c : cases) {
        std::string reason;
        int number = 0;
        EXPECT_FALSE(WriteFileAtomically(c.path, "x", 1, &reason, &number)) << c.what;
        EXPECT_EQ(reason, c.reason) << c.what;
        EXPECT_NE(number, 0) << c.what;
    }
    EXPECT_EQ(EntryCount(folder), 1);
}

TEST(AtomicFile, AReadOnlyFolderIsRefusedWithItsReason) {
    if (geteuid() == 0) GTEST_SKIP() << "root may write into a read-only folder";
    const std::string folder = TempFolder();
    WriteBytes(folder + "/a.txt", "old");
    // The file itself stays writable; it is the folder that refuses the new entry a replacement
    // needs.
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    std::string reason;
    const bool ok = WriteFileAtomically(folder + "/a.txt", "new", 3, &reason);
    // Restored before the checks, because nothing in the folder could be deleted without the write
    // permission.
    fs::permissions(folder, fs::perms::owner_all);
    EXPECT_FALSE(ok);
    EXPECT_EQ(reason, "Permission denied");
    EXPECT_EQ(ReadFile(folder + "/a.txt"), "old");
}

TEST(AtomicFile, AnAbandonedWriterLeavesNothing) {
    const std::string folder = TempFolder();
    WriteBytes(folder + "/a.txt", "old");
    {
        // The inner block ends the writer's life before the final checks, and with it goes the
        // temporary file.
        AtomicFileWriter w;
        ASSERT_TRUE(w.Open(folder + "/a.txt"));
        ASSERT_TRUE(w.Write("new"));
        EXPECT_EQ(EntryCount(folder), 2);  // the temporary file
    }
    EXPECT_EQ(ReadFile(folder + "/a.txt"), "old");
    EXPECT_EQ(EntryCount(folder), 1);
}
