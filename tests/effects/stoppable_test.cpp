// The effects whose row loops report progress: stopped on the way they
// change nothing (picture, display, undo ring, what can be redone, the
// random generator, the log); run to the end they give the plain run's
// bytes and undo as a plain run does.

#include <tbb/global_control.h>

#include <new>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/row_progress.h"
#include "document/command_guard.h"
#include "commands/session_commands.h"
#include "commands/catalogue.h"
#include "commands/dispatch.h"
#include "commands/panel_model.h"
#include "support/logged_document.h"
#include "support/test_support.h"

namespace {


// The history a stop must leave as it is.  `full`: a full ring of two
// (grey, then black), whose oldest a push would overwrite.  Otherwise a ring
// of three holding the first picture and black, with grey current before
// red was undone, so red is to redo.  The
// current picture is Busy either way.
const TPixel24 kBlack = MakePixel(0, 0, 0), kGrey = MakePixel(9, 8, 7), kRed = MakePixel(200, 0, 0);

void FillHistory(LoggedDocument& f, bool full) {
    f.doc.Undo.Reset(full ? 2 : 3);
    f.doc.Random.SetClock([] { return 1234u; });
    if (full) f.doc.WorkImage = Flat(48, 48, kGrey);
    f.doc.PushSnapshot();
    f.doc.WorkImage = Flat(48, 48, kBlack);
    f.doc.PushSnapshot();
    if (!full) {
        f.doc.WorkImage = Flat(48, 48, kGrey);
        f.doc.PushSnapshot();
        f.doc.WorkImage = Flat(48, 48, kRed);
        f.doc.UndoCommand();
    }
    f.doc.WorkImage = BusyPicture(48, 48);
    f.doc.RefreshDisplay(f.doc.WorkImage);
    f.doc.Random.SetSeed(4242);
}

// Walks the history back (and forward) and checks every picture in it.
void ExpectHistory(LoggedDocument& f, bool full, const std::string& name) {
    if (full) {
        EXPECT_EQ(f.doc.Undo.UndoCount(), 2) << name;
        EXPECT_EQ(f.doc.Undo.RedoCount(), 0) << name;
        f.doc.UndoCommand();
        EXPECT_TRUE(SameImage(f.doc.WorkImage, Flat(48, 48, kBlack))) << name;
        f.doc.UndoCommand();
        EXPECT_TRUE(SameImage(f.doc.WorkImage, Flat(48, 48, kGrey))) << name;
        return;
    }
    EXPECT_EQ(f.doc.Undo.UndoCount(), 2) << name;
    ASSERT_EQ(f.doc.Undo.RedoCount(), 1) << name;
    f.doc.RedoCommand();
    EXPECT_TRUE(SameImage(f.doc.WorkImage, Flat(48, 48, kRed))) << name;
    f.doc.UndoCommand();
    EXPECT_TRUE(SameImage(f.doc.WorkImage, BusyPicture(48, 48))) << name;
    f.doc.UndoCommand();
    EXPECT_TRUE(SameImage(f.doc.WorkImage, Flat(48, 48, kBlack))) << name;
    f.doc.UndoCommand();
    EXPECT_TRUE(SameImage(f.doc.WorkImage, BusyPicture(48, 48))) << name;
}

}  // namespace

TEST(StoppableEffects, AStopChangesNothing) {
    int stoppable = 0;
    for (int n = 0; n < EffectCount(); ++n) {
        if (!StoppableEffect(n)) continue;
        ++stoppable;
        const std::string name(EffectTable()[static_cast<std::size_t>(n)].name);
        for (const int stopAfter : {0, 2}) {
            for (const bool full : {false, true}) {
                // A stop on the way: on one thread, so that every row is
                // reported (other threads' rows are not).
                std::optional<tbb::global_control> one;
                if (stopAfter > 0) one.emplace(tbb::global_control::max_allowed_parallelism, 1);
                LoggedDocument f(BusyPicture(48, 48));
                FillHistory(f, full);
                const std::string log = f.Log();
                const bool undoAvailable = f.host.undoAvailable;
                f.host.stopAfter = stopAfter;
                EXPECT_EQ(RunMenuCommand(f.doc, f.panel, n), EffectOutcome::Cancelled) << name;
                ASSERT_FALSE(f.host.progressReports.empty()) << name;
                EXPECT_EQ(f.host.progressReports[0], name + " 0") << name;
                EXPECT_EQ(f.host.progressDones, 1) << name;
                EXPECT_TRUE(SameImage(f.doc.WorkImage, BusyPicture(48, 48))) << name;
                EXPECT_TRUE(SameImage(f.doc.Display, BusyPicture(48, 48))) << name;
                EXPECT_EQ(f.doc.Random.Seed(), 4242u) << name;
                EXPECT_EQ(f.Log(), log) << name;
                EXPECT_EQ(f.host.undoAvailable, undoAvailable) << name;
                EXPECT_EQ(RowProgress::Current(), nullptr) << name;
                ExpectHistory(f, full, name);
            }
        }
    }
    EXPECT_GT(stoppable, 0);
}

TEST(StoppableEffects, RunToTheEndTheyAreThePlainRun) {
    for (int n = 0; n < EffectCount(); ++n) {
        if (!StoppableEffect(n)) continue;
        const std::string name(EffectTable()[static_cast<std::size_t>(n)].name);
        LoggedDocument f(BusyPicture(48, 48)), plain(BusyPicture(48, 48));
        FillHistory(f, false);
        FillHistory(plain, false);
        EXPECT_EQ(RunMenuCommand(f.doc, f.panel, n), EffectOutcome::Done) << name;
        EXPECT_FALSE(f.host.progressReports.empty()) << name;
        // The same routine with no RowProgress about.
        ASSERT_TRUE(CallEffectRoutine(plain.doc, n)) << name;
        EXPECT_TRUE(SameImage(f.doc.WorkImage, plain.doc.WorkImage)) << name;
        EXPECT_TRUE(SameImage(f.doc.Display, plain.doc.Display)) << name;
        EXPECT_EQ(f.doc.Random.Seed(), plain.doc.Random.Seed()) << name;
        EXPECT_EQ(f.doc.Undo.UndoCount(), plain.doc.Undo.UndoCount()) << name;
        EXPECT_EQ(f.doc.Undo.RedoCount(), 0) << name;
        // Undo gives the picture from before the command.
        f.doc.UndoCommand();
        EXPECT_TRUE(SameImage(f.doc.WorkImage, BusyPicture(48, 48))) << name;
    }
}

// Out of memory half way through a stoppable effect: the boundary ends it
// with its message, and the picture and the history are as they were.
TEST(StoppableEffects, RunningOutOfMemoryOnTheWayChangesNothing) {
    const EffectRoutine saved = ReplaceEffectRoutine(21, [](Session& d, EffectArgs) -> bool {
        d.BeginChange();
        d.WorkImage.Fill(MakePixel(1, 2, 3));
        throw std::bad_alloc();
    });
    LoggedDocument f(BusyPicture(48, 48));
    FillHistory(f, false);
    const std::string log = f.Log();
    EXPECT_FALSE(RunCommandSafely(f.doc, [&] { RunMenuCommand(f.doc, f.panel, 21); }));
    ReplaceEffectRoutine(21, saved);
    EXPECT_EQ(f.host.errors, (std::vector<std::string>{std::string(kOutOfMemoryMessage)}));
    EXPECT_EQ(f.host.progressDones, 1);
    EXPECT_EQ(RowProgress::Current(), nullptr);
    EXPECT_TRUE(SameImage(f.doc.WorkImage, BusyPicture(48, 48)));
    EXPECT_TRUE(SameImage(f.doc.Display, BusyPicture(48, 48)));
    EXPECT_EQ(f.Log(), log);
    ExpectHistory(f, false, "Astroid");
}
