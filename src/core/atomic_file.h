#pragma once
// Replacing a file so that it is never seen half written.  The new contents
// go to a temporary file in the target's folder; every write, the flush to
// the disk (fsync) and the close are checked, and only when all of them
// succeeded is the temporary file renamed over the target.  On any failure
// the temporary file is removed and the target keeps its old bytes (or stays
// absent).  An existing target keeps its owner and group (where the process
// may set them) and its mode bits, set-user-id and set-group-id included
// where allowed; the temporary file is created with mode 0600 and given
// them only once it is complete.  A symbolic link is followed, so the file
// it names is replaced and the link stays.  A target that is not a regular
// file (a device, a FIFO, a socket, also through a link) is refused and
// left alone.  SIGINT and SIGTERM are held from Open to the commit or the
// abandon (core/signal_hold.h), so a signal never leaves the temporary file
// behind; a temporary file left by a process that was killed outright
// (kill -9) is removed, once that process is gone, by the first save of a
// process into that folder (a batch writing thousands of files into one
// folder reads it once).

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/signal_hold.h"

class AtomicFileWriter {
public:
    AtomicFileWriter() = default;
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;
    // Abandons an uncommitted file.
    ~AtomicFileWriter();

    // Creates the temporary file beside `path`.
    bool Open(const std::string& path);
    // Appends bytes; false once any write failed (later calls do nothing).
    bool Write(const void* data, std::size_t size);
    bool Write(std::string_view text) { return Write(text.data(), text.size()); }
    // Flushes, closes and renames over the target.  False when anything
    // failed since Open; the target is then untouched.
    bool Commit();
    // Removes the temporary file; the target is untouched.
    void Abandon();

    // After a failure: the system's error number and its message
    // ("No space left on device"), or the program's own reason.
    int ErrorNumber() const { return errno_; }
    std::string ErrorText() const;

private:
    bool Fail(int error, std::string text = {});

    std::optional<HoldSignals> hold_;
    std::string errorText_;

    int fd_ = -1;
    unsigned mode_ = 0600;
    std::string target_;
    std::string temp_;
    int errno_ = 0;
};

// The whole of `size` bytes as the new contents of `path`.  False with
// `reason` set to the system's message when it fails; `errorNumber` (when
// given) receives the error number.
bool WriteFileAtomically(const std::string& path, const void* data, std::size_t size, std::string* reason,
                         int* errorNumber = nullptr);

// A file-size limit (RLIMIT_FSIZE) normally kills the process with SIGXFSZ
// on the write that passes it; ignored, the write fails with EFBIG and is
// reported like a full disk.  Called once at program start.
void IgnoreFileSizeSignal();

// The reason a save refuses a target that is not a regular file.
inline constexpr const char* kNotARegularFile = "it is not a regular file (a device, a pipe or a socket)";

// Removes the temporary files of this writer's naming in `folder` whose
// process has gone; returns how many it removed.
int RemoveStaleTemporaryFiles(const std::string& folder);
