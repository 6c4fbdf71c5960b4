#pragma once
// The activity log file: while logging is on, every line is appended with
// CR LF and written through to the file at once, so nothing is lost if the
// program dies.  A line is whole or absent: when appending it fails (a full
// disk, a file-size limit), the bytes of it that reached the file are cut
// off again, while they are the file's end.  Each line is appended under an
// advisory lock (flock), so two processes sharing a log keep each other's
// lines; when the file at the path has been replaced (an editor's save by
// rename), the log reopens the path before the next line.  SIGINT and
// SIGTERM wait while a line is written (core/signal_hold.h).

#include <string>
#include <string_view>

class ActivityLog {
public:
    ActivityLog() = default;
    ActivityLog(const ActivityLog&) = delete;
    ActivityLog& operator=(const ActivityLog&) = delete;
    ~ActivityLog() { Close(); }

    bool Logging() const { return fd_ >= 0; }
    const std::string& Path() const { return path_; }

    // Creates the file anew (an existing one is emptied) and starts logging.
    // False with `error` set when the file cannot be created.
    bool StartNew(const std::string& path, std::string* error);
    // Opens the file for appending and starts logging.  A run of Ctrl+Z
    // (code 26) that ends the file is cut off; one with text after it stays.
    bool Append(const std::string& path, std::string* error);
    void Close();

    // Writes the line and CR LF when logging is on.  False with `error` set
    // when the write fails; the file then holds none of the line.
    bool Write(std::string_view line, std::string* error);

private:
    int fd_ = -1;
    std::string path_;
};

// The I/O error text for a failed log operation on `path`.
std::string LogIoError(const std::string& path);
