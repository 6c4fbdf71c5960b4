/*
 * Checks the wrapper that runs a command and repairs the document when memory runs out inside it.
 * The commands are lambdas that spoil the picture and then throw std::bad_alloc, once after
 * BeginChange has taken a snapshot and once without one. A command that finishes must pass through
 * unchanged, with its undo step.
 */
#include <gtest/gtest.h>

#include <new>

#include "document/command_guard.h"
#include "support/logged_document.h"

TEST(CommandGuard, OutOfMemoryPutsThePictureBackAndSaysSo) {
    LoggedDocument f(Gradient(5, 5));
    const TFastDIB before = f.doc.WorkImage;
    const bool finished = RunCommandSafely(f.doc, [&] {
        f.doc.BeginChange();
        f.doc.WorkImage.Fill(MakePixel(1, 2, 3));  // half done
        // Emptying the surface leaves nothing of the picture in WorkImage, so it can come back
        // just from another copy.
        f.doc.WorkImage.Allocate(0, 0);
        throw std::bad_alloc();
    });
    EXPECT_FALSE(finished);
    EXPECT_TRUE(SameImage(f.doc.WorkImage, before));
    EXPECT_TRUE(SameImage(f.doc.Display, before));
    // The failed command must not leave an undo step, or the user could undo a change that never
    // took place.
    EXPECT_EQ(f.doc.Undo.UndoCount(), 0);
    ASSERT_EQ(f.host.errors.size(), 1u);
    EXPECT_EQ(f.host.errors[0], kOutOfMemoryMessage);
    // The last busy call must be false, because the exception skips whatever the command would
    // have done to end it.
    ASSERT_FALSE(f.host.busyCalls.empty());
    EXPECT_FALSE(f.host.busyCalls.back());
    EXPECT_EQ(f.Log(), "");
}

TEST(CommandGuard, WithoutASnapshotTheDisplayGivesThePictureBack) {
    LoggedDocument f(Gradient(3, 3));
    const TFastDIB before = f.doc.WorkImage;
    EXPECT_FALSE(RunCommandSafely(f.doc, [&] {
        // No BeginChange here, so there is no snapshot; the copy kept for display is the source of
        // the repair.
        f.doc.WorkImage.Allocate(0, 0);
        throw std::bad_alloc();
    }));
    EXPECT_TRUE(SameImage(f.doc.WorkImage, before));
    EXPECT_EQ(f.host.errors.size(), 1u);
}

TEST(CommandGuard, ACommandThatFinishesIsLeftAlone) {
    LoggedDocument f(Gradient(3, 3));
    EXPECT_TRUE(RunCommandSafely(f.doc, [&] {
        f.doc.BeginChange();
        f.doc.WorkImage.Fill(MakePixel(1, 2, 3));
        f.doc.EndChange();
    }));
    EXPECT_EQ(At(f.doc.WorkImage, 2, 2), MakePixel(1, 2, 3));
    // The step comes from the command's own EndChange; the wrapper adds none.
    EXPECT_EQ(f.doc.Undo.UndoCount(), 1);
    EXPECT_TRUE(f.host.errors.empty());
}
