#include "core/atomic_file.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <set>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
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

// The process's file-creation mask, read without changing it (umask(2)
// would change it for every thread).
mode_t CurrentUmask() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("Umask:", 0) == 0) return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8));
    return 022;
}

// The process id in a temporary file's name `.NAME.tmpPID-N`, or 0 when the
// name is not of that form.
pid_t TemporaryFileProcess(const char* name) {
    const std::string_view s(name);
    if (s.size() < 8 || s[0] != '.') return 0;
    const auto tmp = s.rfind(".tmp");
    if (tmp == std::string_view::npos || tmp < 2) return 0;
    const std::string_view rest = s.substr(tmp + 4);
    const auto dash = rest.find('-');
    if (dash == 0 || dash == std::string_view::npos || dash + 1 >= rest.size() || dash > 9) return 0;
    for (std::size_t i = 0; i < rest.size(); ++i)
        if (i != dash && (rest[i] < '0' || rest[i] > '9')) return 0;
    return static_cast<pid_t>(std::strtol(std::string(rest.substr(0, dash)).c_str(), nullptr, 10));
}

}  // namespace

namespace {

// The first save into a folder clears the temporary files of gone
// processes there; later saves of this process into it need not read the
// folder again (a batch writes thousands of files into one).
void ClearFolderOnce(const std::string& folder) {
    static std::mutex lock;
    static std::set<std::string> cleared;
    {
        const std::lock_guard<std::mutex> guard(lock);
        if (!cleared.insert(folder).second) return;
    }
    RemoveStaleTemporaryFiles(folder);
}

}  // namespace

int RemoveStaleTemporaryFiles(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return 0;
    int removed = 0;
    const int fd = ::dirfd(dir);
    while (const dirent* e = ::readdir(dir)) {
        const pid_t pid = TemporaryFileProcess(e->d_name);
        if (pid <= 0 || pid == ::getpid()) continue;
        // A process that is still there (or not ours to ask) keeps its file.
        if (::kill(pid, 0) == 0 || errno != ESRCH) continue;
        struct stat st {};
        if (::fstatat(fd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
            continue;
        if (::unlinkat(fd, e->d_name, 0) == 0) ++removed;
    }
    ::closedir(dir);
    return removed;
}

AtomicFileWriter::~AtomicFileWriter() { Abandon(); }

bool AtomicFileWriter::Fail(int error, std::string text) {
    if (errno_ == 0) {
        errno_ = error ? error : EIO;
        errorText_ = std::move(text);
    }
    return false;
}

std::string AtomicFileWriter::ErrorText() const {
    if (!errorText_.empty()) return errorText_;
    return std::strerror(errno_ ? errno_ : EIO);
}

bool AtomicFileWriter::Open(const std::string& path) {
    Abandon();
    errno_ = 0;
    errorText_.clear();
    if (path.empty()) return Fail(ENOENT);
    target_ = ResolveLink(path);
    struct stat old {};
    const bool exists = stat(target_.c_str(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode)) return Fail(EISDIR);
    if (exists && !S_ISREG(old.st_mode)) return Fail(EINVAL, kNotARegularFile);
    const std::string folder = FolderOf(target_);
    hold_.emplace();
    ClearFolderOnce(folder);
    std::string base = NameOf(target_);
    if (base.size() > 200) base.resize(200);  // room for the suffix within NAME_MAX
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp_ =
            folder + "/." + base + ".tmp" + std::to_string(getpid()) + "-" + std::to_string(tempCounter.fetch_add(1));
        fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd_ >= 0) break;
        if (errno != EEXIST) {
            const int e = errno;
            temp_.clear();
            hold_.reset();
            return Fail(e);
        }
    }
    if (fd_ < 0) {
        temp_.clear();
        hold_.reset();
        return Fail(EEXIST);
    }
    if (exists) {
        // The owner first: a change of owner clears set-user-id.
        if (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) (void)!::fchown(fd_, old.st_uid, old.st_gid);
        mode_ = old.st_mode & 07777;
    } else {
        mode_ = 0666 & ~CurrentUmask();
    }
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
    // The mode only now the contents are whole; set-user-id may be refused
    // (not the owner), then the rest of the bits are kept.
    if (ok && ::fchmod(fd_, mode_) != 0) (void)::fchmod(fd_, mode_ & 0777);
    if (ok && ::fsync(fd_) != 0) ok = Fail(errno);
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0 && ok) ok = Fail(errno);
    if (ok && ::rename(temp_.c_str(), target_.c_str()) != 0) ok = Fail(errno);
    if (!ok) {
        Abandon();
        return false;
    }
    temp_.clear();
    hold_.reset();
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
    hold_.reset();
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
