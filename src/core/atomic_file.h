#pragma once
// Replacing a file so that it is never seen half written.  The new contents
// go to a temporary file in the target's folder; every write, the flush to
// the disk (fsync) and the close are checked, and only when all of them
// succeeded is the temporary file renamed over the target.  On any failure
// the temporary file is removed and the target keeps its old bytes (or stays
// absent).  An existing target keeps its permission bits; a symbolic link is
// followed, so the file it names is replaced and the link stays.

#include <cstddef>
#include <string>
#include <string_view>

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
    // ("No space left on device").
    int ErrorNumber() const { return errno_; }
    std::string ErrorText() const;

private:
    bool Fail(int error);

    int fd_ = -1;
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
