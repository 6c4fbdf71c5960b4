#include <cstring>

#include <gtest/gtest.h>

#include "core/colour.h"
#include "commands/session_commands.h"
#include "io/new_image.h"
#include "support/logged_document.h"
#include "support/test_support.h"

namespace {
// The match is exact, and an image with no pixels passes, so this says nothing about the size.
bool AllPixels(const TFastDIB& pic, TPixel24 p) {
    for (int y = 0; y < pic.Height(); ++y)
        for (int x = 0; x < pic.Width(); ++x)
            if (pic.PixelAt(y, x) != p) return false;
    return true;
}
}  // namespace

TEST(NewImage, KeepsTheSizeFillsWithTheBrushAndCanBeUndone) {
    ScriptedHost host;
    Session doc(host);
    // A gradient differs from a flat fill, so the byte comparison after UndoCommand shows the old
    // pixels really came back.
    const TFastDIB before = Gradient(320, 200);
    doc.TakeNewPicture(TFastDIB(before));
    doc.BrushColor = RGBColour(12, 34, 56);
    const int undoBefore = doc.Undo.UndoCount();
    // Drops what was recorded during setup, leaving just the calls NewImage makes.
    host.busyCalls.clear();

    NewImage(doc);
    EXPECT_EQ(doc.WorkImage.Width(), 320);
    EXPECT_EQ(doc.WorkImage.Height(), 200);
    EXPECT_TRUE(AllPixels(doc.WorkImage, MakePixel(12, 34, 56)));
    EXPECT_TRUE(AllPixels(doc.Display, MakePixel(12, 34, 56)));
    EXPECT_EQ(host.status[0], "Width: 320");
    EXPECT_EQ(host.status[1], "Height: 200");
    EXPECT_EQ(doc.Undo.UndoCount(), undoBefore + 1);
    EXPECT_TRUE(host.busyCalls.empty()) << "no busy cursor";

    doc.UndoCommand();
    ASSERT_EQ(doc.WorkImage.Width(), 320);
    EXPECT_EQ(0, std::memcmp(doc.WorkImage.Bits(), before.Bits(), before.ImageBytes()));
}

TEST(NewImage, LeavesTheLoadedPictureForReset) {
    ScriptedHost host;
    Session doc(host);
    doc.TakeNewPicture(Gradient(17, 13));
    // NewImage may change the working picture but not the loaded one, or ResetImage would bring
    // back the flat fill.
    NewImage(doc);
    doc.ResetImage();
    const TFastDIB loaded = Gradient(17, 13);
    EXPECT_EQ(0, std::memcmp(doc.WorkImage.Bits(), loaded.Bits(), loaded.ImageBytes()));
}

TEST(NewImage, LogsTheBrushColour) {
    ScriptedHost host;
    Session doc(host);
    const std::string path = TempFolder() + "/VornLog.txt";
    ASSERT_TRUE(doc.Log.StartNew(path, nullptr));
    NewImage(doc);  // the document alone writes no line
    RunRowNamed(doc, "New1");  // the brush starts white
    doc.BrushColor = RGBColour(1, 2, 3);
    RunRowNamed(doc, "New1");
    doc.Log.Close();
    EXPECT_EQ(ReadFile(path), "New Image, Color R: 255 G: 255 B: 255\r\nNew Image, Color R: 1 G: 2 B: 3\r\n");
}

TEST(NewImage, WritesNoLineWhenLoggingIsOff) {
    ScriptedHost host;
    Session doc(host);
    NewImage(doc);
    EXPECT_FALSE(doc.Logging());
    EXPECT_TRUE(host.errors.empty());
    EXPECT_TRUE(AllPixels(doc.WorkImage, MakePixel(255, 255, 255)));
}
