#include <filesystem>

#include <gtest/gtest.h>

#include "document/working_document.h"
#include "io/file_commands.h"
#include "io/image_files.h"
#include "support/logged_document.h"
#include "support/test_support.h"

TEST(WorkingDocument, StartsBlack256WithTheSizePanels) {
    ScriptedHost host;
    WorkingDocument doc(host);
    EXPECT_EQ(doc.WorkImage.Width(), 256);
    EXPECT_EQ(doc.WorkImage.Height(), 256);
    EXPECT_EQ(doc.WorkImage.PixelAt(255, 255), MakePixel(0, 0, 0));
    EXPECT_EQ(doc.Display.Width(), 256);
    EXPECT_EQ(host.status[0], "Width: 256");
    EXPECT_EQ(host.status[1], "Height: 256");
    EXPECT_EQ(doc.CurrentEffect, -1);
    EXPECT_FALSE(doc.Logging());
    EXPECT_TRUE(doc.Undo.UndoEmpty());
    EXPECT_EQ(doc.Params.EffectVals[6], 250);
}

TEST(WorkingDocument, TablesHaveTheirFixedValues) {
    const auto lighten = BuildLightenTable();
    EXPECT_EQ(lighten[0], 0);
    EXPECT_EQ(lighten[128], 142);
    EXPECT_EQ(lighten[255], 255);
    const auto sine = BuildSineTable();
    EXPECT_EQ(sine[0], 0.0f);
    // Compared exactly, so the table has to work in long double and narrow to float only at the
    // end; the last entry is sin(1) times 1.8.
    EXPECT_EQ(sine[255], static_cast<float>(std::sin(1.0L) * 1.8L));
}

TEST(WorkingDocument, ApplyCycleTakesOneSnapshotAndFollowsTheSize) {
    ScriptedHost host;
    WorkingDocument doc(host);
    doc.BeginChange();
    doc.WorkImage.Allocate(100, 80);
    doc.EndChange();
    EXPECT_EQ(doc.Undo.UndoCount(), 1);
    // Busy is switched on once and off once for the whole change.
    EXPECT_EQ(host.busyCalls, (std::vector<bool>{true, false}));
    EXPECT_EQ(doc.Display.Width(), 100);
    EXPECT_EQ(host.status[0], "Width: 100");
    EXPECT_EQ(host.status[1], "Height: 80");
    doc.UndoCommand();
    EXPECT_EQ(doc.WorkImage.Width(), 256);
    EXPECT_EQ(host.status[0], "Width: 256");
    EXPECT_FALSE(host.undoAvailable);
}

TEST(WorkingDocument, ResetBringsBackTheLoadedPictureAndIsUndoable) {
    const std::string dir = TempFolder();
    const std::string file = dir + "/small.bmp";
    ASSERT_TRUE(SaveImageFile(file, Gradient(100, 80), nullptr));
    ScriptedHost host;
    WorkingDocument doc(host);
    ASSERT_TRUE(LoadPictureIntoDocument(doc, file));
    EXPECT_TRUE(doc.Undo.UndoEmpty());  // the load itself takes no snapshot
    doc.BeginChange();
    doc.WorkImage.Allocate(256, 256);
    doc.EndChange();
    doc.ResetImage();
    EXPECT_EQ(doc.WorkImage.Width(), 100);
    EXPECT_EQ(doc.WorkImage.PixelAt(5, 7), Gradient(100, 80).PixelAt(5, 7));
    EXPECT_EQ(host.status[0], "Width: 100");
    // Returns to the 256-wide picture that the reset replaced, which shows that the reset took a
    // snapshot of its own.
    doc.UndoCommand();
    EXPECT_EQ(doc.WorkImage.Width(), 256);
}

TEST(WorkingDocument, AFailedLoadKeepsThePicture) {
    ScriptedHost host;
    WorkingDocument doc(host);
    EXPECT_FALSE(LoadPictureIntoDocument(doc, TempFolder() + "/missing.bmp"));
    ASSERT_EQ(host.errors.size(), 1u);
    EXPECT_NE(host.errors[0].find("missing.bmp"), std::string::npos);
    EXPECT_EQ(doc.WorkImage.Width(), 256);
}

// The rows of Undo and Reset write their lines; Undo with nothing to take
// back writes none.
TEST(WorkingDocument, LogLinesForUndoAndReset) {
    ScriptedHost host;
    Session doc(host);
    const std::string path = TempFolder() + "/VornLog.txt";
    ASSERT_TRUE(doc.Log.StartNew(path, nullptr));
    EXPECT_FALSE(doc.UndoCommand());  // the document alone writes nothing
    RunRowNamed(doc, "UnDo1");        // nothing to undo: no line
    doc.BeginChange();
    doc.EndChange();
    RunRowNamed(doc, "UnDo1");
    RunRowNamed(doc, "Reset1");
    EXPECT_EQ(ReadFile(path), "UnDo\r\nImage Reset\r\n");
}

TEST(WorkingDocument, CopiesOnDemandShowTheWorkImageWithoutADisplayCopy) {
    ScriptedHost host;
    WorkingDocument doc(host);
    doc.SetCopiesOnDemand(true);
    const TFastDIB picture = BusyPicture(30, 20);
    doc.TakeNewPicture(TFastDIB(picture));
    // The size is shown at once; the pixels are read from the work image.
    EXPECT_EQ(doc.Display.Width(), 30);
    EXPECT_EQ(doc.Display.Height(), 20);
    EXPECT_EQ(host.status[0], "Width: 30");
    EXPECT_EQ(&doc.ShownPicture(), &doc.WorkImage);
    const int repaints = host.repaints;
    doc.BeginChange();
    doc.WorkImage.PutPixel(3, 4, MakePixel(1, 2, 3));
    doc.EndChange();
    EXPECT_EQ(host.repaints, repaints);  // nothing shown, nothing copied
    EXPECT_EQ(doc.ShownPicture().PixelAt(3, 4), MakePixel(1, 2, 3));
    // Another surface shown is copied as always.
    doc.RefreshDisplay(picture);
    EXPECT_EQ(&doc.ShownPicture(), &doc.Display);
    EXPECT_TRUE(SameImage(doc.Display, picture));
    // Turning them off brings the display's copy up to date.
    doc.RefreshDisplay(doc.WorkImage);
    doc.SetCopiesOnDemand(false);
    EXPECT_EQ(&doc.ShownPicture(), &doc.Display);
    EXPECT_TRUE(SameImage(doc.Display, doc.WorkImage));
    EXPECT_EQ(host.repaints, repaints + 2);
}

TEST(WorkingDocument, SavingTheClipboardAndTheBufferReadThePictureShown) {
    ScriptedHost host;
    WorkingDocument doc(host);
    doc.SetCopiesOnDemand(true);
    doc.TakeNewPicture(BusyPicture(9, 7));
    CopyCommand(doc);
    ASSERT_TRUE(host.clipboard.has_value());
    EXPECT_TRUE(SameImage(*host.clipboard, BusyPicture(9, 7)));
    CopyImageToBufferCommand(doc);
    EXPECT_TRUE(SameImage(doc.BufferImage, BusyPicture(9, 7)));
}

TEST(WorkingDocument, ThePictureIsKeptForResetOnlyWhenAsked) {
    ScriptedHost host;
    WorkingDocument doc(host);
    doc.KeepLoadedPicture = false;
    doc.TakeNewPicture(BusyPicture(9, 7));
    EXPECT_TRUE(doc.LoadedImage.Empty());
    doc.KeepLoadedPicture = true;
    doc.TakeNewPicture(BusyPicture(5, 4));
    EXPECT_TRUE(SameImage(doc.LoadedImage, BusyPicture(5, 4)));
}
