// The status bar's effect panel after a command: it says what happened, and
// never goes on describing a picture that has since changed.
#include <QAction>
#include <QApplication>
#include <QStatusBar>
#include <gtest/gtest.h>

#include "commands/log_replay.h"
#include "io/file_commands.h"
#include "support/test_support.h"
#include "ui/command_progress.h"
#include "ui/qt_host.h"
#include "ui/vorn_tile.h"

namespace {

void Start(TfVornTile& w) {
    w.show();
    for (int i = 0; i < 20 && !w.DeferredStartDone(); ++i) QApplication::processEvents();
}

bool SaysSeam(const TfVornTile& w) { return w.StatusText(4).startsWith("Make Seamless: seam "); }

}  // namespace

TEST(StatusOutcome, TheSeamTextGoesWithThePictureItMeasured) {
    // Each command after Make Seamless changes the picture: the seam text goes.
    for (const char* next : {"UnDo1", "N181", "N4WayFlip1", "MakeSeamless1"}) {
        TfVornTile w;
        Start(w);
        w.Document().TakeNewPicture(Gradient(24, 16));
        w.Action("MakeSeamless1")->trigger();
        ASSERT_TRUE(SaysSeam(w)) << w.StatusText(4).toStdString();
        const QString first = w.StatusText(4);
        w.Action(next)->trigger();
        if (std::string(next) == "MakeSeamless1") {
            // Measured afresh on the picture it made now.
            EXPECT_TRUE(SaysSeam(w));
            EXPECT_NE(w.StatusText(4), first);
        } else {
            EXPECT_FALSE(SaysSeam(w)) << next << ": " << w.StatusText(4).toStdString();
            EXPECT_EQ(w.StatusText(4), "Idle...") << next;
        }
    }
}

TEST(StatusOutcome, RedoBringsThePictureBackWithoutAnOldMeasure) {
    TfVornTile w;
    Start(w);
    w.Document().TakeNewPicture(Gradient(24, 16));
    w.Action("MakeSeamless1")->trigger();
    w.Action("UnDo1")->trigger();
    w.Action("Redo1")->trigger();
    EXPECT_FALSE(SaysSeam(w)) << w.StatusText(4).toStdString();
}

TEST(StatusOutcome, SaveAndReplaySayWhatTheyDid) {
    TfVornTile w;
    Start(w);
    w.Document().TakeNewPicture(Gradient(9, 7));
    const std::string folder = TempFolder();
    ASSERT_TRUE(SaveDisplayAs(w.Document(), w.Document().Files, folder + "/tile.png"));
    EXPECT_EQ(w.StatusText(4), "Saved tile.png");

    const std::string log = folder + "/VornLog.txt";
    ASSERT_TRUE(w.Document().Log.StartNew(log, nullptr));
    w.Action("N181")->trigger();
    EXPECT_EQ(w.StatusText(4), "Idle...");
    w.Action("N4WayFlip1")->trigger();
    w.Action("N181")->trigger();
    w.Document().Log.Close();
    ASSERT_TRUE(ReplayLogOntoDocument(w.Document(), log, ReplayOptions{}));
    EXPECT_EQ(w.StatusText(4), "Replayed 3 commands");
    // The next change of the picture takes the text back.
    w.Action("UnDo1")->trigger();
    EXPECT_EQ(w.StatusText(4), "Idle...");
}

TEST(StatusOutcome, ReplayedTextCountsCommands) {
    EXPECT_EQ(ReplayedText(0), "Replayed 0 commands");
    EXPECT_EQ(ReplayedText(1), "Replayed 1 command");
    EXPECT_EQ(ReplayedText(12), "Replayed 12 commands");
}

TEST(StatusOutcome, AStoppedCommandSaysCancelledAfterItsRefresh) {
    QStatusBar bar;
    QtHost host(&bar);
    auto* progress = new CommandProgress(&bar);
    progress->SetDelayMs(0);
    host.progress = progress;
    QStringList said;
    host.onOutcome = [&](const QString& text) { said << text; };
    EXPECT_TRUE(host.Progress("Astroid", 10));
    host.ProgressDone();
    QApplication::processEvents();
    EXPECT_TRUE(said.isEmpty()) << "a command that ran to its end was not cancelled";

    EXPECT_TRUE(host.Progress("Astroid", 10));
    progress->RequestStop();
    EXPECT_FALSE(host.Progress("Astroid", 20));
    host.ProgressDone();
    EXPECT_TRUE(said.isEmpty()) << "said before the picture was put back";
    QApplication::processEvents();
    EXPECT_EQ(said, QStringList{"Cancelled"});
}
