#pragma once
// The recovery copy: after each change of the picture the window keeps a
// copy of it on disk, so that a crash or a kill loses no work.  The copy is
// written atomically, at most once a second, by a background thread, into
// the program's state folder (`StateFolder()`: $XDG_STATE_HOME/tessellor99,
// else ~/.local/state/tessellor99, or TESSELLOR_HOME) as
// "recovery-<process id>.bmp".  A clean exit
// or a save removes it; the next start offers a copy that a process which
// no longer runs left behind.

#include <chrono>
#include <functional>
#include <future>
#include <optional>
#include <string>

#include <QDateTime>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include "core/fast_dib.h"

// The folder the recovery copies live in: the program's state folder.
std::string RecoveryStateFolder();

// A copy that a session which ended without a clean exit left behind.
struct LeftRecoveryCopy {
    std::string path;
    QDateTime written;
    int width = 0, height = 0;
};

// The question the next start asks about it: "Recover the picture from the
// last session?" with its size and time.
QString RecoveryQuestion(const LeftRecoveryCopy& left);

class RecoveryCopy : public QObject {
public:
    // `picture` gives the picture to keep, read on the interface thread.
    RecoveryCopy(std::string folder, std::function<const TFastDIB&()> picture, QObject* parent);
    ~RecoveryCopy() override;

    const std::string& Folder() const { return folder_; }
    // This process's copy: "<folder>/recovery-<pid>.bmp".
    const std::string& OwnFile() const { return own_; }

    // The picture changed: a copy is written within a second (at once when
    // the last one is older than that).
    void PictureChanged();
    // Waits for a write under way and removes this process's copy (a clean
    // exit, a save); a later change writes it again.
    void Discard();
    // The program ends without asking (a termination signal): waits for a
    // write under way and writes a change not yet kept now, on this thread,
    // so that the copy on disk is the picture as it stands.  False when that
    // write failed (`error` says why).
    bool KeepNow(std::string* error = nullptr);

    // The newest copy left by a process that no longer runs, if any.
    std::optional<LeftRecoveryCopy> FindLeftCopy() const;
    // Removes every copy left by processes that no longer run.
    void RemoveLeftCopies() const;

    // Called on the interface thread after each copy reached the disk (or
    // failed: the text says why), for the tests and the status bar.
    std::function<void(bool written, const std::string& error)> onWritten;
    // Called as a write starts (the picture is copied then).
    std::function<void()> onWriteStarting;
    int Writes() const { return writes_; }

private:
    void WriteNow();
    void WriteEnded(bool written, const std::string& error);

    std::string folder_;
    std::string own_;
    std::function<const TFastDIB&()> picture_;
    QTimer timer_;
    QElapsedTimer sinceWrite_;
    std::future<void> writing_;
    bool busy_ = false;
    bool changed_ = false;
    int writes_ = 0;
};
