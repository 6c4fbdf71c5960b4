/*
 * Fills a temporary file and renames it over the target. Open, Write and Commit run in that order
 * and share one descriptor, one temporary name and one error slot. The first failure stays in
 * errno_ until the next Open and makes later writes and Commit fail. Abandon can run at any point
 * because it checks what is still held, and the destructor relies on that even after a successful
 * Commit.
 */
#include "core/atomic_file.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Shared by the process's writers: the atomic add gives threads different numbers, while the
// process id in the name keeps processes apart.
std::atomic<unsigned> tempCounter{0};

// "a.bmp" gives ".", "/a.bmp" gives "/" and "/x/a.bmp" gives "/x".
std::string FolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file a symbolic link names, so the link itself survives the rename.
std::string ResolveLink(const std::string& path) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char* real = realpath(path.c_str(), nullptr);
    if (!real) return path;  // a dangling link: replaced by the file
    std::string resolved(real);
    std::free(real);
    return resolved;
}

}  // namespace

AtomicFileWriter::~AtomicFileWriter() { Abandon(); }

// Keeps the first error, so a follow-on EBADF cannot hide the real cause; the result is always
// false so callers can return it directly.
bool AtomicFileWriter::Fail(int error) {
    if (errno_ == 0) errno_ = error ? error : EIO;
    return false;
}

std::string AtomicFileWriter::ErrorText() const { return std::strerror(errno_ ? errno_ : EIO); }

bool AtomicFileWriter::Open(const std::string& path) {
    Abandon();
    errno_ = 0;
    if (path.empty()) return Fail(ENOENT);
    target_ = ResolveLink(path);
    struct stat old {};
    const bool exists = stat(target_.c_str(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode)) return Fail(EISDIR);
    const std::string folder = FolderOf(target_);
    std::string base = NameOf(target_);
    if (base.size() > 200) base.resize(200);  // room for the suffix within NAME_MAX
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp_ =
            folder + "/." + base + ".tmp" + std::to_string(getpid()) + "-" + std::to_string(tempCounter.fetch_add(1));
        // O_EXCL refuses a name that already exists, so a leftover file is not overwritten; the
        // loop then tries the next number.
        fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ >= 0) break;
        if (errno != EEXIST) {
            const int e = errno;
            temp_.clear();
            return Fail(e);
        }
    }
    if (fd_ < 0) {
        temp_.clear();
        return Fail(EEXIST);
    }
    // The mode given to open is cut by the umask, so the old bits are set explicitly.
    if (exists && S_ISREG(old.st_mode)) (void)fchmod(fd_, old.st_mode & 07777);
    return true;
}

bool AtomicFileWriter::Write(const void* data, std::size_t size) {
    if (fd_ < 0 || errno_ != 0) return Fail(EBADF);
    const auto* p = static_cast<const char*>(data);
    while (size > 0) {
        const std::size_t chunk = size > (std::size_t(1) << 30) ? (std::size_t(1) << 30) : size;
        const ssize_t n = ::write(fd_, p, chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            return Fail(errno);
        }
        // No progress without an error would otherwise loop forever.
        if (n == 0) return Fail(EIO);
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool AtomicFileWriter::Commit() {
    if (fd_ < 0) {
        Fail(EBADF);
        Abandon();
        return false;
    }
    bool ok = errno_ == 0;
    if (ok && ::fsync(fd_) != 0) ok = Fail(errno);
    const int fd = fd_;
    // Cleared before the close so that Abandon cannot close the same number again, which another
    // thread may have reopened by then.
    fd_ = -1;
    if (::close(fd) != 0 && ok) ok = Fail(errno);
    if (ok && ::rename(temp_.c_str(), target_.c_str()) != 0) ok = Fail(errno);
    if (!ok) {
        Abandon();
        return false;
    }
    temp_.clear();
    // The rename itself reaches the disk with the folder's entry.
    const int dir = ::open(FolderOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        (void)::fsync(dir);
        ::close(dir);
    }
    return true;
}

void AtomicFileWriter::Abandon() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temp_.empty()) {
        ::unlink(temp_.c_str());
        temp_.clear();
    }
}

bool WriteFileAtomically(const std::string& path, const void* data, std::size_t size, std::string* reason,
                         int* errorNumber) {
    AtomicFileWriter file;
    const bool ok = file.Open(path) && file.Write(data, size) && file.Commit();
    if (!ok) {
        // Cleanup leaves errno_ alone, so the reason read below is still the original one.
        file.Abandon();
        if (reason) *reason = file.ErrorText();
        if (errorNumber) *errorNumber = file.ErrorNumber();
    }
    return ok;
}

void IgnoreFileSizeSignal() { std::signal(SIGXFSZ, SIG_IGN); }
