#include "ui/recovery_copy.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "document/program_folder.h"
#include "io/bmp_file.h"
#include "io/image_files.h"

namespace fs = std::filesystem;

namespace {

constexpr int kMinGapMs = 1000;
constexpr const char* kPrefix = "recovery-";
constexpr const char* kSuffix = ".bmp";

// The process id in a copy's name, or -1.
long ProcessOfCopy(const fs::path& path) {
    const std::string name = path.filename().string();
    const std::string prefix = kPrefix, suffix = kSuffix;
    if (name.size() <= prefix.size() + suffix.size() || name.rfind(prefix, 0) != 0 ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return -1;
    const std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 9) return -1;
    return std::strtol(digits.c_str(), nullptr, 10);
}

// Whether the process that wrote a copy still runs as this program (a
// process id taken since by another program does not count).
bool StillRunning(long pid) {
    if (pid <= 0) return false;
    if (pid == static_cast<long>(::getpid())) return true;
    if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) return false;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!stat || !std::getline(stat, line)) return true;  // cannot tell: leave it be
    // "pid (comm) state ...": a zombie has ended.
    const auto close = line.rfind(')');
    if (close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'Z') return false;
    return line.find("(tessellor99)") != std::string::npos;
}

}  // namespace

std::string RecoveryStateFolder() { return StateFolder(); }

QString RecoveryQuestion(const LeftRecoveryCopy& left) {
    return QString(
               "Recover the picture from the last session?\n\n%1 x %2 pixels, kept %3.\n\n"
               "(No removes the copy.)")
        .arg(left.width)
        .arg(left.height)
        .arg(left.written.toString("yyyy-MM-dd hh:mm:ss"));
}

RecoveryCopy::RecoveryCopy(std::string folder, std::function<const TFastDIB&()> picture, QObject* parent)
    : QObject(parent),
      folder_(std::move(folder)),
      own_(folder_ + "/" + kPrefix + std::to_string(::getpid()) + kSuffix),
      picture_(std::move(picture)) {
    timer_.setSingleShot(true);
    // A coarse timer may fire a little early: the second is kept.
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, [this] { WriteNow(); });
}

RecoveryCopy::~RecoveryCopy() {
    if (writing_.valid()) writing_.wait();
}

void RecoveryCopy::PictureChanged() {
    changed_ = true;
    if (busy_ || timer_.isActive()) return;  // the write under way or due takes it
    const qint64 since = sinceWrite_.isValid() ? sinceWrite_.elapsed() : kMinGapMs;
    timer_.start(static_cast<int>(std::max<qint64>(0, kMinGapMs - since)));
}

void RecoveryCopy::WriteNow() {
    if (busy_) return;
    const TFastDIB& now = picture_();
    changed_ = false;
    if (now.Empty()) return;
    busy_ = true;
    sinceWrite_.start();
    if (onWriteStarting) onWriteStarting();
    // The copy is taken here, on the interface thread; the disk gets it in
    // the background.
    auto copy = std::make_shared<TFastDIB>();
    CopySurface(now, *copy);
    const std::string folder = folder_, file = own_;
    writing_ = std::async(std::launch::async, [this, copy, folder, file] {
        std::error_code ec;
        fs::create_directories(folder, ec);
        std::string error;
        const bool written = !ec && WritePlainBmp(file, *copy, 0, 0, &error);
        if (ec) error = "Cannot make the folder \"" + folder + "\": " + ec.message();
        QMetaObject::invokeMethod(
            this, [this, written, error] { WriteEnded(written, error); }, Qt::QueuedConnection);
    });
}

void RecoveryCopy::WriteEnded(bool written, const std::string& error) {
    busy_ = false;
    if (written) ++writes_;
    if (onWritten) onWritten(written, error);
    if (changed_) PictureChanged();
}

void RecoveryCopy::Discard() {
    timer_.stop();
    if (writing_.valid()) writing_.wait();
    changed_ = false;
    std::error_code ec;
    fs::remove(own_, ec);
    // A write that ended just now reports later; what it wrote is gone.
}

bool RecoveryCopy::KeepNow(std::string* error) {
    const bool due = changed_ || timer_.isActive();
    timer_.stop();
    // A write under way has the picture as it was when it began; one that
    // began before the last change leaves `changed_` set.
    if (writing_.valid()) writing_.wait();
    busy_ = false;
    if (!due && !changed_) return true;
    changed_ = false;
    const TFastDIB& now = picture_();
    if (now.Empty()) return true;
    std::error_code ec;
    fs::create_directories(folder_, ec);
    if (ec) {
        if (error) *error = "Cannot make the folder \"" + folder_ + "\": " + ec.message();
        return false;
    }
    const bool written = WritePlainBmp(own_, now, 0, 0, error);
    if (written) ++writes_;
    return written;
}

std::optional<LeftRecoveryCopy> RecoveryCopy::FindLeftCopy() const {
    std::error_code ec;
    std::optional<LeftRecoveryCopy> newest;
    fs::file_time_type newestTime;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder_, ec)) {
        const long pid = ProcessOfCopy(entry.path());
        if (pid < 0 || StillRunning(pid) || !entry.is_regular_file(ec)) continue;
        const fs::file_time_type time = entry.last_write_time(ec);
        if (ec || (newest && time <= newestTime)) continue;
        TFastDIB picture;
        if (!LoadImageFile(entry.path().string(), picture, nullptr)) continue;
        const auto since = time - fs::file_time_type::clock::now();
        const auto at =
            std::chrono::system_clock::now() + std::chrono::duration_cast<std::chrono::system_clock::duration>(since);
        newest =
            LeftRecoveryCopy{entry.path().string(),
                             QDateTime::fromMSecsSinceEpoch(
                                 std::chrono::duration_cast<std::chrono::milliseconds>(at.time_since_epoch()).count()),
                             picture.Width(), picture.Height()};
        newestTime = time;
    }
    return newest;
}

void RecoveryCopy::RemoveLeftCopies() const {
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder_, ec)) {
        const long pid = ProcessOfCopy(entry.path());
        if (pid >= 0 && !StillRunning(pid)) fs::remove(entry.path(), ec);
    }
}
