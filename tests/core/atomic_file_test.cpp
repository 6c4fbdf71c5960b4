#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <cstring>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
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

// A target that is not a regular file is refused and left as it was, also
// through a link; nothing is left in its folder.  The device is a node of
// its own in the test's folder (made where the test may), never one the
// system uses.
TEST(AtomicFile, ATargetThatIsNotARegularFileIsRefused) {
    const std::string folder = TempFolder();
    std::vector<std::string> names = {"fifo", "socket", "fifo-link"};
    ASSERT_EQ(mkfifo((folder + "/fifo").c_str(), 0644), 0);
    const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = folder + "/socket";
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, socketPath.c_str());
    ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    fs::create_symlink("fifo", folder + "/fifo-link");
    if (mknod((folder + "/null").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) {
        fs::create_symlink("null", folder + "/null-link");
        names.insert(names.end(), {"null", "null-link"});
    }
    for (const std::string& name : names) {
        const std::string path = folder + "/" + name;
        struct stat before {};
        ASSERT_EQ(lstat(path.c_str(), &before), 0);
        std::string reason;
        EXPECT_FALSE(WriteFileAtomically(path, "new", 3, &reason)) << name;
        EXPECT_EQ(reason, kNotARegularFile) << name;
        struct stat after {};
        ASSERT_EQ(lstat(path.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino) << name << " was replaced";
        EXPECT_EQ(after.st_mode, before.st_mode) << name;
    }
    EXPECT_EQ(EntryCount(folder), static_cast<int>(names.size())) << "a temporary file was left";
    close(sock);
}

// The temporary file is private (0600) from its creation; the saved file
// gets the usual mode of a new file, or the old file's owner, group and
// mode, set-user-id included.
TEST(AtomicFile, TheTemporaryFileIsPrivateAndTheTargetKeepsOwnerGroupAndMode) {
    const std::string folder = TempFolder();
    const mode_t mask = umask(022);
    {
        AtomicFileWriter w;
        ASSERT_TRUE(w.Open(folder + "/new.txt"));
        for (const auto& e : fs::directory_iterator(folder)) {
            struct stat st {};
            ASSERT_EQ(stat(e.path().c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 07777, 0600u) << e.path();
        }
        ASSERT_TRUE(w.Write("new"));
        ASSERT_TRUE(w.Commit());
    }
    struct stat st {};
    ASSERT_EQ(stat((folder + "/new.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u);

    const std::string path = folder + "/owned.txt";
    WriteBytes(path, "old");
    const bool root = geteuid() == 0;
    if (root) {
        ASSERT_EQ(chown(path.c_str(), 4321, 4322), 0);
    }
    ASSERT_EQ(chmod(path.c_str(), 04751), 0);
    std::string reason;
    ASSERT_TRUE(WriteFileAtomically(path, "new", 3, &reason)) << reason;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 04751u);
    if (root) {
        EXPECT_EQ(st.st_uid, 4321u);
        EXPECT_EQ(st.st_gid, 4322u);
    }
    EXPECT_EQ(ReadFile(path), "new");
    umask(mask);
}

// A temporary file of a process that has gone (killed outright) is removed
// by the next save into its folder; one of a live process is kept, and so
// are files of other names.
TEST(AtomicFile, TheNextSaveRemovesTheTemporaryFilesOfAGoneProcess) {
    const std::string folder = TempFolder();
    const pid_t gone = fork();
    if (gone == 0) _exit(0);
    ASSERT_GT(gone, 0);
    int status = 0;
    ASSERT_EQ(waitpid(gone, &status, 0), gone);
    const std::string stale = ".a.bmp.tmp" + std::to_string(gone) + "-3";
    const std::string live = ".b.bmp.tmp" + std::to_string(getppid()) + "-0";
    for (const std::string& name : {stale, live, std::string(".c.tmp-x"), std::string("d.tmp" + std::to_string(gone) + "-1")})
        WriteBytes(folder + "/" + name, "left");
    std::string reason;
    ASSERT_TRUE(WriteFileAtomically(folder + "/e.bmp", "new", 3, &reason)) << reason;
    EXPECT_FALSE(fs::exists(folder + "/" + stale));
    EXPECT_TRUE(fs::exists(folder + "/" + live));
    EXPECT_EQ(EntryCount(folder), 4);
}
