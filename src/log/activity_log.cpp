/*
 * Keeps a text log in one open C file. StartNew empties or creates the file and Append adds to it;
 * both close the previous log first, so a failed opening leaves no log open. A null file_ means
 * that no log is open, and Write then succeeds without writing.
 */
#include "log/activity_log.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

// Reads errno, so it has to be called straight after the failing call, before another one changes
// it.
std::string LogIoError(const std::string& path) {
    return "I/O error " + std::to_string(errno) + " on \"" + path + "\": " + std::strerror(errno);
}

bool ActivityLog::StartNew(const std::string& path, std::string* error) {
    Close();
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        if (error) *error = LogIoError(path);
        return false;
    }
    file_ = f;
    path_ = path;
    return true;
}

bool ActivityLog::Append(const std::string& path, std::string* error) {
    Close();
    std::error_code ec;
    // A missing file sets ec and skips the scan; opening with "ab" below then creates it.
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
                    // Keeps what precedes the first mark in the last 128 bytes: with size 1000 and
                    // the mark at i = 100, 972 bytes remain.
                    std::filesystem::resize_file(path, size - tail + i, ec);
                    break;
                }
            }
        }
    }
    std::FILE* f = std::fopen(path.c_str(), "ab");
    if (!f) {
        if (error) *error = LogIoError(path);
        return false;
    }
    file_ = f;
    path_ = path;
    return true;
}

void ActivityLog::Close() {
    if (file_) {
        std::fclose(file_);
        file_ = nullptr;
    }
}

bool ActivityLog::Write(std::string_view line, std::string* error) {
    if (!file_) return true;
    std::string out(line);
    out += "\r\n";
    // Flushed line by line, so a write error is reported with the line that met it.
    if (std::fwrite(out.data(), 1, out.size(), file_) != out.size() || std::fflush(file_) != 0) {
        if (error) *error = LogIoError(path_);
        return false;
    }
    return true;
}
