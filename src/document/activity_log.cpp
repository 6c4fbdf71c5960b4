#include "document/activity_log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/signal_hold.h"

// Reads errno, so it must be called before any other call can change it.
std::string LogIoError(const std::string& path) {
    return "I/O error " + std::to_string(errno) + " on \"" + path + "\": " + std::strerror(errno);
}

namespace {

// The log opened for appending lines (emptied first with O_TRUNC): its
// descriptor, or -1 with `error` set.
int OpenForLines(const std::string& path, int flags, std::string* error) {
    // With O_APPEND each write goes to the current end of the file, so after a cut the next line
    // follows the last whole one.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | flags, 0666);
    if (fd < 0 && error) *error = LogIoError(path);
    return fd;
}

// Holds an advisory lock on the log while a line is appended (and cut back
// after a failure), so that two processes writing one log never cut each
// other's lines.  A file system without locks leaves it unlocked.
class LineLock {
public:
    explicit LineLock(int fd) : fd_(fd) {
        while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {}
    }
    ~LineLock() { ::flock(fd_, LOCK_UN); }
    LineLock(const LineLock&) = delete;
    LineLock& operator=(const LineLock&) = delete;

private:
    int fd_;
};

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

}  // namespace

bool ActivityLog::StartNew(const std::string& path, std::string* error) {
    Close();
    fd_ = OpenForLines(path, O_TRUNC, error);
    if (fd_ < 0) return false;
    path_ = path;
    return true;
}

bool ActivityLog::Append(const std::string& path, std::string* error) {
    Close();
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (!ec && size > 0) {
        // Cut off an end-of-file mark an old editor left: a run of code 26
        // that ends the file.  A code 26 with text after it is text.
        std::FILE* r = std::fopen(path.c_str(), "rb");
        if (r) {
            const auto tail = std::min<std::uintmax_t>(size, 128);
            std::vector<char> buf(static_cast<std::size_t>(tail));
            std::fseek(r, static_cast<long>(size - tail), SEEK_SET);
            const std::size_t got = std::fread(buf.data(), 1, buf.size(), r);
            std::fclose(r);
            std::size_t keep = got;
            while (keep > 0 && buf[keep - 1] == 26) --keep;
            if (got == buf.size() && keep < got) std::filesystem::resize_file(path, size - (got - keep), ec);
        }
    }
    fd_ = OpenForLines(path, 0, error);
    if (fd_ < 0) return false;
    path_ = path;
    return true;
}

void ActivityLog::Close() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

bool ActivityLog::Write(std::string_view line, std::string* error) {
    if (fd_ < 0) return true;
    HoldSignals hold;  // a line whole, never half of one
    // The file at the path replaced (an editor saves by renaming a new file
    // over it): the line goes to the file the path now names.
    struct stat held {
    }, named{};
    if (::fstat(fd_, &held) == 0 && ::stat(path_.c_str(), &named) == 0 && !SameFile(held, named)) {
        const int fd = OpenForLines(path_, 0, nullptr);
        if (fd >= 0) {
            ::close(fd_);
            fd_ = fd;
        }
    }
    std::string out(line);
    out += "\r\n";
    const LineLock lock(fd_);
    struct stat st {};
    const off_t before = ::fstat(fd_, &st) == 0 ? st.st_size : -1;
    const char* p = out.data();
    std::size_t left = out.size();
    while (left > 0) {
        const ssize_t n = ::write(fd_, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const int e = n < 0 ? errno : EIO;
            // What reached the file of this line is taken off again, only
            // while it is the file's end (another writer's lines stay).
            const off_t written = static_cast<off_t>(out.size() - left);
            if (before >= 0 && written > 0 && ::fstat(fd_, &st) == 0 && st.st_size == before + written)
                (void)!::ftruncate(fd_, before);
            errno = e;
            if (error) *error = LogIoError(path_);
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}
