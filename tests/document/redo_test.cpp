#include <gtest/gtest.h>

#include "document/undo_ring.h"
#include "document/working_document.h"
#include "io/image_files.h"
#include "support/cli_run.h"
#include "support/test_support.h"

namespace {
TFastDIB Marked(int v, int w = 3, int h = 3) { return Flat(w, h, MakePixel(v, v, v)); }
// One corner pixel is enough, since Marked fills the picture with a single grey.
int Mark(const TFastDIB& d) { return d.PixelAt(0, 0).r; }

// Host that records the redo availability too.
struct RedoHost : ScriptedHost {
    // Empty until the first call, so a host that was never told differs from one told false.
    std::optional<bool> redoAvailable;
    void RedoAvailable(bool available) override { redoAvailable = available; }
};
}  // namespace

TEST(UndoRingRedo, StepBackThenForwardWalksTheHistoryBothWays) {
    UndoRing ring(5);
    TFastDIB work = Marked(0);
    for (int change = 1; change <= 3; ++change) {
        // The snapshot comes before the change: after the loop the ring holds 0, 1 and 2, while 3
        // exists only in work.
        ring.PushSnapshot(work);
        work = Marked(change);
    }
    for (int expected : {2, 1, 0}) {
        // Stepping back also keeps the picture being left. Picture 3 was never pushed, yet it must
        // come back when redoing.
        ASSERT_TRUE(ring.StepBack(work));
        EXPECT_EQ(Mark(work), expected);
    }
    EXPECT_FALSE(ring.StepBack(work));
    EXPECT_EQ(ring.RedoCount(), 3);
    for (int expected : {1, 2, 3}) {
        ASSERT_TRUE(ring.StepForward(work));
        EXPECT_EQ(Mark(work), expected);
    }
    EXPECT_FALSE(ring.StepForward(work));  // nothing more to redo
    EXPECT_EQ(Mark(work), 3);
    EXPECT_EQ(ring.UndoCount(), 3);
    ASSERT_TRUE(ring.StepBack(work));  // the history still undoes after redoing
    EXPECT_EQ(Mark(work), 2);
}

TEST(UndoRingRedo, ANewChangeDropsWhatCanBeRedone) {
    UndoRing ring(4);
    TFastDIB work = Marked(0);
    ring.PushSnapshot(work);
    work = Marked(1);
    ring.StepBack(work);
    EXPECT_FALSE(ring.RedoEmpty());
    // Work is 0 here and picture 1 waits for redo. Pushing starts a new branch, so picture 1 is
    // dropped.
    ring.PushSnapshot(work);  // a new change
    work = Marked(9);
    EXPECT_TRUE(ring.RedoEmpty());
    EXPECT_FALSE(ring.StepForward(work));
    EXPECT_EQ(Mark(work), 9);
}

TEST(UndoRingRedo, RestoresTheSizeUndone) {
    UndoRing ring(3);
    TFastDIB work = Marked(4, 5, 2);
    ring.PushSnapshot(work);
    work = Marked(8, 3, 7);  // a resize
    ring.StepBack(work);
    EXPECT_EQ(work.Width(), 5);
    ASSERT_TRUE(ring.StepForward(work));
    EXPECT_EQ(work.Width(), 3);
    EXPECT_EQ(work.Height(), 7);
    EXPECT_EQ(Mark(work), 8);
}

// Undo and redo pictures together never hold more than MaxUndo pictures, at
// either end of the ring.
TEST(UndoRingRedo, UndoAndRedoShareTheSlots) {
    struct Case { int maxUndo, changes, undos; };
    // With 3 slots and 6 changes, only snapshots 3, 4 and 5 remain. Asking for 5 undos therefore
    // gives min(5, 6, 3) = 3, ends at picture 3, and three redos lead back to 6.
    for (const Case c : {Case{1, 1, 1}, Case{1, 3, 1}, Case{3, 3, 3}, Case{3, 6, 2}, Case{3, 6, 5}}) {
        SCOPED_TRACE(testing::Message() << c.maxUndo << " slots, " << c.changes << " changes, " << c.undos);
        UndoRing ring(c.maxUndo);
        TFastDIB work = Marked(0);
        for (int change = 1; change <= c.changes; ++change) {
            ring.PushSnapshot(work);
            work = Marked(change);
        }
        int undone = 0;
        for (int i = 0; i < c.undos; ++i) undone += ring.StepBack(work) ? 1 : 0;
        EXPECT_EQ(undone, std::min({c.undos, c.changes, c.maxUndo}));
        EXPECT_EQ(ring.RedoCount(), undone);
        EXPECT_LE(ring.UndoCount() + ring.RedoCount(), c.maxUndo);
        // A 3 by 3 picture counts as 27 bytes, three for each pixel with no row padding. The
        // working picture is not part of the sum.
        EXPECT_EQ(ring.BytesHeld(), static_cast<std::size_t>(27 * (ring.UndoCount() + ring.RedoCount())));
        for (int i = 0; i < undone; ++i) ASSERT_TRUE(ring.StepForward(work));
        EXPECT_LE(ring.UndoCount() + ring.RedoCount(), c.maxUndo);
        EXPECT_EQ(Mark(work), c.changes);  // back at the newest picture
        EXPECT_FALSE(ring.StepForward(work));
    }
}

TEST(UndoRingRedo, ResetDropsTheRedoPictures) {
    UndoRing ring(3);
    TFastDIB work = Marked(0);
    ring.PushSnapshot(work);
    ring.StepBack(work);
    ring.Reset(4);
    EXPECT_TRUE(ring.RedoEmpty());
    EXPECT_EQ(ring.BytesHeld(), 0u);
}

TEST(RedoCommand, FollowsTheAvailability) {
    const std::string logPath = TempFolder() + "/VornLog.txt";
    RedoHost host;
    WorkingDocument doc(host);
    doc.TakeNewPicture(Marked(10));
    std::string error;
    ASSERT_TRUE(doc.Log.StartNew(logPath, &error)) << error;
    doc.PushSnapshot();
    doc.WorkImage = Marked(20);
    EXPECT_FALSE(doc.RedoCommand());  // nothing to redo: the display still refreshed
    EXPECT_EQ(Mark(doc.Display), 20);
    EXPECT_TRUE(doc.UndoCommand());
    EXPECT_EQ(host.redoAvailable, true);
    EXPECT_EQ(Mark(doc.Display), 10);
    doc.RedoCommand();
    EXPECT_EQ(host.redoAvailable, false);
    EXPECT_EQ(host.undoAvailable, true);
    EXPECT_EQ(Mark(doc.WorkImage), 20);
    EXPECT_EQ(Mark(doc.Display), 20);
    doc.UndoCommand();
    EXPECT_EQ(host.redoAvailable, true);
    doc.PushSnapshot();  // a new change
    EXPECT_EQ(host.redoAvailable, false);
    doc.Log.Close();
    // The document writes no line: the Undo and Redo rows do (the command
    // line's test below reads them).
    EXPECT_EQ(ReadFile(logPath), "");
}

TEST(RedoCommand, TheCommandLineRedoesAnUndo) {
    const std::string folder = TempFolder();
    const std::string out = folder + "/out.bmp", log = folder + "/log.txt";
    // The steps run from left to right: black turns white, undo makes it black, redo makes it
    // white again. A redo that did nothing would leave black in the output.
    const CliRun ok = Cli({"apply", "black:3x3", out, "--log", log, "Negative", "undo", "redo"});
    ASSERT_EQ(ok.status, 0) << ok.err;
    TFastDIB picture;
    ASSERT_TRUE(LoadImageFile(out, picture, nullptr));
    EXPECT_EQ(At(picture, 1, 1), MakePixel(255, 255, 255));
    const std::string text = ReadFile(log);
    EXPECT_NE(text.find("Negative\r\nUnDo\r\nReDo\r\n"), std::string::npos) << text;
}
