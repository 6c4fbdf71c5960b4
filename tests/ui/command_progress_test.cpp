#include <QApplication>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "document/working_document.h"
#include "support/test_support.h"
#include "ui/command_progress.h"
#include "ui/qt_host.h"
#include "ui/vorn_tile.h"

// While a long command shows its progress, the window takes no clicks but
// the Cancel button's; Esc and Cancel both ask the command to stop.
TEST(CommandProgress, ShowsAfterItsDelayTakesOnlyCancelAndEsc) {
    QMainWindow window;
    auto* other = new QPushButton("other", &window);
    window.setCentralWidget(other);
    int otherClicks = 0;
    QObject::connect(other, &QPushButton::clicked, [&] { ++otherClicks; });
    window.show();
    CommandProgress progress(window.statusBar());
    progress.SetDelayMs(60 * 1000);
    EXPECT_TRUE(progress.Step("Split Gauss", 0));
    EXPECT_FALSE(progress.Showing());  // quick commands show nothing
    progress.Done();

    progress.SetDelayMs(0);
    EXPECT_TRUE(progress.Step("Split Gauss", 42));
    ASSERT_TRUE(progress.Showing());
    auto* bar = window.statusBar()->findChild<QProgressBar*>("commandProgress");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->value(), 42);
    EXPECT_EQ(bar->text(), "42% Split Gauss");
    QTest::mouseClick(other, Qt::LeftButton);
    EXPECT_EQ(otherClicks, 0);
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_FALSE(progress.Step("Split Gauss", 43));
    progress.Done();
    EXPECT_FALSE(progress.Showing());
    QTest::mouseClick(other, Qt::LeftButton);
    EXPECT_EQ(otherClicks, 1);  // the window answers again

    EXPECT_TRUE(progress.Step("Split Gauss", 1));
    auto* cancel = window.statusBar()->findChild<QPushButton*>("commandCancel");
    ASSERT_NE(cancel, nullptr);
    QTest::mouseClick(cancel, Qt::LeftButton);
    EXPECT_FALSE(progress.Step("Split Gauss", 2));
    progress.Done();
}

// StretchBlur with a count that would run for days is stopped with Esc from
// the window; the picture and the undo ring are as before.
TEST(CommandProgress, EscStopsARunawayStretchBlurInTheWindow) {
    TfVornTile w;
    w.show();
    // The most repetitions its range accepts, on a picture large enough to
    // take a while.
    w.Document().TakeNewPicture(Gradient(1024, 768));
    w.Document().Params.Set("SBlurReps", 256);
    ASSERT_NE(w.HostForDialogs().progress, nullptr);
    w.HostForDialogs().progress->SetDelayMs(0);
    QTimer::singleShot(50, [&w] { QTest::keyClick(&w, Qt::Key_Escape); });
    w.Action("StretchBlurwithSelf1")->trigger();
    EXPECT_TRUE(SameImage(w.Document().WorkImage, Gradient(1024, 768)));
    EXPECT_EQ(w.Document().Undo.UndoCount(), 0);
    EXPECT_FALSE(w.HostForDialogs().progress->Showing());
}

// An effect whose row loops report: Esc in the window stops it, and the
// picture, the undo ring and the choice of effect's log stay as they were.
TEST(CommandProgress, EscStopsAnAstroidInTheWindow) {
    TfVornTile w;
    w.show();
    w.Document().TakeNewPicture(Gradient(1024, 1024));
    w.Document().Params.EffectVals[21] = 9;
    ASSERT_NE(w.HostForDialogs().progress, nullptr);
    w.HostForDialogs().progress->SetDelayMs(0);
    QTimer::singleShot(0, [&w] { QTest::keyClick(&w, Qt::Key_Escape); });
    w.Action("Astroid1")->trigger();
    EXPECT_TRUE(SameImage(w.Document().WorkImage, Gradient(1024, 1024)));
    EXPECT_TRUE(SameImage(w.Document().Display, Gradient(1024, 1024)));
    EXPECT_EQ(w.Document().Undo.UndoCount(), 0);
    EXPECT_FALSE(w.HostForDialogs().progress->Showing());
}

// Quilt Seamless reports after each block: Esc stops it, and the picture,
// the display and the undo ring stay as they were; without Esc it runs to
// its end as one undo step.
TEST(CommandProgress, EscStopsQuiltSeamlessInTheWindow) {
    TfVornTile w;
    w.show();
    w.Document().TakeNewPicture(Gradient(256, 256));
    ASSERT_NE(w.HostForDialogs().progress, nullptr);
    w.HostForDialogs().progress->SetDelayMs(0);
    QTimer::singleShot(0, [&w] { QTest::keyClick(&w, Qt::Key_Escape); });
    w.Action("QuiltSeamless1")->trigger();
    EXPECT_TRUE(SameImage(w.Document().WorkImage, Gradient(256, 256)));
    EXPECT_TRUE(SameImage(w.Document().Display, Gradient(256, 256)));
    EXPECT_EQ(w.Document().Undo.UndoCount(), 0);
    EXPECT_FALSE(w.HostForDialogs().progress->Showing());
    w.Action("QuiltSeamless1")->trigger();
    EXPECT_FALSE(SameImage(w.Document().WorkImage, Gradient(256, 256)));
    EXPECT_EQ(w.Document().Undo.UndoCount(), 1);
}
