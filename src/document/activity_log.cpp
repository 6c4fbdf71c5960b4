/*
 * Opens, writes and closes the log through a raw descriptor, with no buffer of its own between a
 * line and the system. StartNew and Append both close the current log first and then share one
 * open routine, so a failed open leaves logging off. The descriptor alone decides whether Write
 * does anything; the path is kept for its error text.
 */
#include "document/activity_log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
        // Cut at an end-of-file mark left near the end by an old editor.
        std::FILE* r = std::fopen(path.c_str(), "rb");
        if (r) {
            const auto tail = std::min<std::uintmax_t>(size, 128);
            std::vector<char> buf(static_cast<std::size_t>(tail));
            std::fseek(r, static_cast<long>(size - tail), SEEK_SET);
            const std::size_t got = std::fread(buf.data(), 1, buf.size(), r);
            std::fclose(r);
            for (std::size_t i = 0; i < got; ++i) {
                if (buf[i] == 26) {
                    // The mark itself goes too: in a file of 1000 bytes the tail starts at 872,
                    // and a mark at i = 100 leaves 972 bytes.
                    std::filesystem::resize_file(path, size - tail + i, ec);
                    break;
                }
            }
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
    std::string out(line);
    out += "\r\n";
    struct stat st {};
    // Without a known length (-1) a failed line is not cut back.
    const off_t before = ::fstat(fd_, &st) == 0 ? st.st_size : -1;
    const char* p = out.data();
    std::size_t left = out.size();
    while (left > 0) {
        const ssize_t n = ::write(fd_, p, left);
        // A signal before any byte was written is no failure; the same bytes are tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // Kept aside because ftruncate may overwrite errno; a write of 0 bytes sets none, so
            // EIO stands in.
            const int e = n < 0 ? errno : EIO;
            // What reached the file of this line is taken off again.
            if (before >= 0) (void)!::ftruncate(fd_, before);
            errno = e;
            if (error) *error = LogIoError(path_);
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}
