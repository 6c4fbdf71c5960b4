// The recovery copy: kept after each change, offered back after a crash,
// removed by a clean exit or a save.
#include <signal.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

#include "support/child_process.h"

#include "io/bmp_file.h"
#include "io/file_commands.h"
#include "io/image_files.h"
#include "support/test_support.h"
#include "ui/recovery_copy.h"
#include "ui/vorn_tile.h"

namespace fs = std::filesystem;

namespace {

// Runs the event loop until `done` holds; 60 s is only a guard against a hang.
bool RunUntil(const std::function<bool()>& done) {
    QElapsedTimer guard;
    guard.start();
    while (!done()) {
        if (guard.elapsed() > 60000) return false;
        QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    }
    return true;
}

std::string LeftCopyOf(const std::string& folder, pid_t pid) {
    return folder + "/recovery-" + std::to_string(pid) + ".bmp";
}

TFastDIB Load(const std::string& file) {
    TFastDIB picture;
    LoadImageFile(file, picture, nullptr);
    return picture;
}

// Answers the message box that asks about a left copy, keeping its text.
struct AnswerQuestion {
    AnswerQuestion(QWidget* owner, QMessageBox::StandardButton answer) {
        look = [this, owner, answer] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                asked << box->text();
                box->button(answer)->click();
            }
            QTimer::singleShot(5, owner, look);
        };
        QTimer::singleShot(5, owner, look);
    }
    std::function<void()> look;
    QStringList asked;
};

}  // namespace

TEST(RecoveryCopy, KeepsThePictureAtMostOnceASecondInTheBackground) {
    const std::string folder = TempFolder() + "/state/tessellor99";
    TFastDIB picture = Gradient(7, 5);
    QObject owner;
    RecoveryCopy copy(folder, [&]() -> const TFastDIB& { return picture; }, &owner);
    std::vector<qint64> at;
    QElapsedTimer clock;
    clock.start();
    copy.onWritten = [&](bool written, const std::string& error) { EXPECT_TRUE(written) << error; };
    copy.onWriteStarting = [&] { at.push_back(clock.elapsed()); };
    // Five changes at once: one copy.
    for (int i = 0; i < 5; ++i) copy.PictureChanged();
    ASSERT_TRUE(RunUntil([&] { return copy.Writes() == 1; }));
    EXPECT_TRUE(SameImage(Load(copy.OwnFile()), picture));
    // Changes while the last copy is fresh wait for its second to pass.
    picture = Gradient(4, 9, 90);
    copy.PictureChanged();
    copy.PictureChanged();
    ASSERT_TRUE(RunUntil([&] { return copy.Writes() == 2; }));
    ASSERT_EQ(at.size(), 2u);
    EXPECT_GE(at[1] - at[0], 999);  // whole milliseconds on both clocks
    EXPECT_TRUE(SameImage(Load(copy.OwnFile()), picture));
    // Nothing else is waiting, and no stray file stands beside the copy.
    QApplication::processEvents();
    EXPECT_EQ(copy.Writes(), 2);
    int files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++files;
    EXPECT_EQ(files, 1);
    // Discard removes it.
    copy.Discard();
    EXPECT_FALSE(fs::exists(copy.OwnFile()));
}

// Ending on a signal: the change not yet kept is written at once, without
// the event loop; one under way is waited for, and a change after it was
// taken is written too; with nothing new nothing is written.
TEST(RecoveryCopy, KeepNowPutsTheLatestPictureOnDiskBeforeTheProgramEnds) {
    const std::string folder = TempFolder() + "/state/tessellor99";
    TFastDIB picture = Gradient(3, 3);
    QObject owner;
    RecoveryCopy copy(folder, [&]() -> const TFastDIB& { return picture; }, &owner);
    // Nothing changed: nothing to keep.
    EXPECT_TRUE(copy.KeepNow());
    EXPECT_FALSE(fs::exists(copy.OwnFile()));
    // A change whose write is due but has not begun.
    copy.PictureChanged();
    std::string error;
    EXPECT_TRUE(copy.KeepNow(&error)) << error;
    EXPECT_EQ(copy.Writes(), 1);
    EXPECT_TRUE(SameImage(Load(copy.OwnFile()), picture));
    // A change within the second after it (its write waits for the second).
    picture = Gradient(5, 4, 90);
    copy.PictureChanged();
    EXPECT_TRUE(copy.KeepNow());
    EXPECT_EQ(copy.Writes(), 2);
    EXPECT_TRUE(SameImage(Load(copy.OwnFile()), picture));
    EXPECT_TRUE(copy.KeepNow());
    EXPECT_EQ(copy.Writes(), 2);
    // A write under way, and a change after it took its copy.
    bool started = false;
    copy.onWriteStarting = [&] { started = true; };
    ASSERT_TRUE(RunUntil([&] {
        if (!started) copy.PictureChanged();
        return started;
    }));
    picture = Gradient(2, 6, 45);
    copy.PictureChanged();
    EXPECT_TRUE(copy.KeepNow());
    EXPECT_TRUE(SameImage(Load(copy.OwnFile()), picture));
    int files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++files;
    EXPECT_EQ(files, 1);
}

TEST(RecoveryCopy, FindsOnlyWhatAnEndedProcessLeft) {
    const std::string folder = TempFolder() + "/state";
    fs::create_directories(folder);
    TFastDIB picture = Gradient(6, 3);
    QObject owner;
    RecoveryCopy copy(folder, [&]() -> const TFastDIB& { return picture; }, &owner);
    EXPECT_FALSE(copy.FindLeftCopy());
    // This process's own copy is not left behind.
    ASSERT_TRUE(WritePlainBmp(copy.OwnFile(), picture, 0, 0, nullptr));
    EXPECT_FALSE(copy.FindLeftCopy());
    // Other files are no copies.
    ASSERT_TRUE(WritePlainBmp(folder + "/notes.bmp", picture, 0, 0, nullptr));
    ASSERT_TRUE(WritePlainBmp(folder + "/recovery-12x.bmp", picture, 0, 0, nullptr));
    EXPECT_FALSE(copy.FindLeftCopy());
    // Process 1 runs, but as another program: its id was taken since.
    ASSERT_TRUE(WritePlainBmp(folder + "/recovery-1.bmp", Gradient(2, 2), 0, 0, nullptr));
    ASSERT_TRUE(copy.FindLeftCopy());
    EXPECT_EQ(copy.FindLeftCopy()->width, 2);
    fs::last_write_time(folder + "/recovery-1.bmp", fs::last_write_time(folder + "/notes.bmp") - std::chrono::hours(1));
    const pid_t ended = EndedProcess();
    const std::string left = LeftCopyOf(folder, ended);
    ASSERT_TRUE(WritePlainBmp(left, Gradient(5, 4), 0, 0, nullptr));
    // The newest is offered.
    const auto found = copy.FindLeftCopy();
    ASSERT_TRUE(found);
    EXPECT_EQ(found->path, left);
    EXPECT_EQ(found->width, 5);
    EXPECT_EQ(found->height, 4);
    EXPECT_TRUE(RecoveryQuestion(*found).startsWith("Recover the picture from the last session?\n\n5 x 4 pixels, kept "));
    copy.RemoveLeftCopies();
    EXPECT_FALSE(fs::exists(left));
    EXPECT_FALSE(fs::exists(folder + "/recovery-1.bmp"));
    EXPECT_TRUE(fs::exists(copy.OwnFile()));
    EXPECT_TRUE(fs::exists(folder + "/notes.bmp"));
}

TEST(RecoveryCopy, TheWindowKeepsACopyAndACleanExitOrASaveRemovesIt) {
    const std::string folder = TempFolder() + "/state";
    std::string own;
    {
        TfVornTile w;
        w.KeepRecoveryCopies(folder);
        w.show();
        ASSERT_TRUE(RunUntil([&] { return w.DeferredStartDone(); }));
        own = w.Recovery()->OwnFile();
        w.Document().TakeNewPicture(Gradient(9, 7));
        w.Action("N4WayFlip1")->trigger();
        ASSERT_TRUE(RunUntil([&] { return fs::exists(own) && Load(own).Width() == 18; }));
        EXPECT_TRUE(SameImage(Load(own), w.Document().WorkImage));
        // A save removes it; the next change keeps one again.
        ASSERT_TRUE(SaveDisplayAs(w.Document(), w.Document().Files, TempFolder() + "/saved.png"));
        EXPECT_FALSE(fs::exists(own));
        w.Action("UnDo1")->trigger();
        ASSERT_TRUE(RunUntil([&] { return fs::exists(own) && Load(own).Width() == 9; }));
        w.close();
        EXPECT_FALSE(fs::exists(own)) << "a clean exit leaves no copy";
    }
}

TEST(RecoveryCopy, AfterAKillTheNextStartOffersThePictureBack) {
    const std::string root = TempFolder();
    // TESSELLOR_HOME holds all the program's folders, the state folder too.
    const std::string folder = root + "/home";
    fs::create_directories(folder);
    const std::string picturePath = root + "/tile.bmp";
    const TFastDIB picture = Gradient(5, 4, 70);
    ASSERT_TRUE(WritePlainBmp(picturePath, picture, 0, 0, nullptr));

    // The program opens the picture (a command) and keeps its copy; it is
    // killed once the copy on disk is that picture.
    const int watch = ::inotify_init1(IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, folder.c_str(), IN_MOVED_TO | IN_CLOSE_WRITE), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::setenv("TESSELLOR_HOME", folder.c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
        ::execl(TESSELLOR_APP_PATH, TESSELLOR_APP_PATH, "--no-splash", picturePath.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ASSERT_GT(child, 0);
    const std::string copy = LeftCopyOf(folder, child);
    bool kept = false;
    for (int event = 0; event < 1000 && !kept; ++event) {
        kept = fs::exists(copy) && SameImage(Load(copy), picture);
        if (kept) break;
        pollfd ready{watch, POLLIN, 0};
        if (::poll(&ready, 1, 60000) <= 0) break;  // a hang guard only
        char events[4096];
        [[maybe_unused]] const auto n = ::read(watch, events, sizeof events);
    }
    ::close(watch);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(kept) << "the program kept no copy of the picture it opened";
    ASSERT_TRUE(WIFSIGNALED(status));

    // The next start asks, and Yes brings the picture back.
    TfVornTile w;
    w.KeepRecoveryCopies(folder);
    AnswerQuestion answer(&w, QMessageBox::Yes);
    w.show();
    ASSERT_TRUE(RunUntil([&] { return w.DeferredStartDone(); }));
    ASSERT_EQ(answer.asked.size(), 1);
    EXPECT_TRUE(answer.asked[0].startsWith("Recover the picture from the last session?")) << answer.asked[0].toStdString();
    EXPECT_TRUE(answer.asked[0].contains("5 x 4 pixels, kept ")) << answer.asked[0].toStdString();
    EXPECT_TRUE(SameImage(w.Document().WorkImage, picture));
    EXPECT_EQ(w.StatusText(4), "Recovered the picture from the last session");
    EXPECT_FALSE(fs::exists(copy)) << "offered once";
    // Undo goes back to the picture the session started with.
    EXPECT_FALSE(w.Document().Undo.UndoEmpty());
    w.close();
}

TEST(RecoveryCopy, NoLeavesThePictureAndRemovesTheCopy) {
    const std::string folder = TempFolder() + "/state";
    fs::create_directories(folder);
    const std::string left = LeftCopyOf(folder, EndedProcess());
    ASSERT_TRUE(WritePlainBmp(left, Gradient(5, 4), 0, 0, nullptr));
    TfVornTile w;
    w.KeepRecoveryCopies(folder);
    AnswerQuestion answer(&w, QMessageBox::No);
    w.show();
    ASSERT_TRUE(RunUntil([&] { return w.DeferredStartDone(); }));
    EXPECT_EQ(answer.asked.size(), 1);
    EXPECT_EQ(w.Document().WorkImage.Width(), 256);
    EXPECT_FALSE(fs::exists(left));
    w.close();
}
