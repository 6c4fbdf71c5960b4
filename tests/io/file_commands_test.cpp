#include <filesystem>
#include <string>
#include <vector>

#include <QImage>

#include <gtest/gtest.h>

#include "commands/session_commands.h"
#include "io/file_commands.h"
#include "io/gif_codec.h"
#include "io/image_files.h"
#include "io/jpeg_codec.h"
#include "support/logged_document.h"
#include "support/test_support.h"

namespace {

struct TestSession {
    TestSession() : doc(host) {
        folder = TempFolder();
        logPath = folder + "/VornLog.txt";
        // EXPECT and not ASSERT, because ASSERT returns from the function, which a constructor
        // does not allow.
        EXPECT_TRUE(doc.Log.StartNew(logPath, nullptr));
    }
    // Reads the file anew on each call, while the session is still in use, so a line must have
    // reached the file to be seen.
    std::string Log() const { return ReadFile(logPath); }
    // A picture file in the session's folder.
    std::string Picture(const std::string& name, const TFastDIB& pic) {
        const std::string file = folder + "/" + name;
        std::string error;
        EXPECT_TRUE(SaveImageFile(file, pic, &error, 100)) << error;
        return file;
    }

    // The session keeps using the host it is given, so host is declared before doc: members are
    // built in that order and destroyed in reverse.
    ScriptedHost host;
    Session doc;
    std::string folder, logPath;
};

std::string Bytes(const std::string& path, std::size_t n) { return ReadFile(path).substr(0, n); }

}  // namespace

TEST(OpenCommand, CancelTakesNoSnapshot) {
    TestSession s;
    s.doc.Files.LastFolder = "/some/where";
    // No answer is queued, which the host treats as a cancelled dialog.
    EXPECT_FALSE(OpenCommand(s.doc));
    ASSERT_EQ(s.host.openDialogs.size(), 1u);
    EXPECT_EQ(s.host.openDialogs[0], "Open|/some/where|" + std::string(kOpenFilter));
    EXPECT_TRUE(s.doc.Undo.UndoEmpty());
    // A new session starts with a picture 256 wide, so in these tests a width of 256 means the
    // first picture is still there or has come back.
    EXPECT_EQ(s.doc.WorkImage.Width(), 256);
    EXPECT_EQ(s.Log(), "");
}

TEST(OpenCommand, OpensEachKindAndLogsTheFullName) {
    for (const char* name : {"a.bmp", "b.jpg", "c.gif"}) {
        TestSession s;
        const std::string file = s.Picture(name, Gradient(17, 13));
        s.host.openAnswers.push_back(file);
        // The menu item runs the row, whose routine writes the line.
        ASSERT_TRUE(RunRowNamed(s.doc, "Open1")) << name << ": " << (s.host.errors.empty() ? "" : s.host.errors[0]);
        EXPECT_EQ(s.doc.WorkImage.Width(), 17) << name;
        EXPECT_EQ(s.doc.WorkImage.Height(), 13) << name;
        EXPECT_TRUE(SameImage(s.doc.LoadedImage, s.doc.WorkImage)) << name;
        EXPECT_TRUE(SameImage(s.doc.Display, s.doc.WorkImage)) << name;
        EXPECT_EQ(s.doc.PreviewImage.Width(), 17) << name;
        EXPECT_EQ(s.host.status[0], "Width: 17");
        EXPECT_EQ(s.host.status[1], "Height: 13");
        EXPECT_EQ(s.doc.Files.LastFolder, std::filesystem::path(file).parent_path().string());
        EXPECT_EQ(s.Log(), "Open File " + file + "\r\n");
        s.doc.UndoCommand();
        EXPECT_EQ(s.doc.WorkImage.Width(), 256) << "the snapshot holds the picture before";
    }
}

// The family opens and gives the full name; the line is the Open row's,
// whether the dialog names the file or the caller does (a dropped file).
TEST(OpenCommand, TheFamilyWritesNoLineAndTheRowWritesTheFullName) {
    TestSession s;
    const std::string file = s.Picture("d.bmp", Gradient(5, 3));
    s.host.openAnswers.push_back(file);
    const auto opened = OpenCommand(s.doc);
    ASSERT_TRUE(opened) << (s.host.errors.empty() ? "" : s.host.errors[0]);
    EXPECT_EQ(*opened, FullFileName(file));
    ASSERT_TRUE(OpenFileCommand(s.doc, file));
    EXPECT_EQ(s.Log(), "");
    ASSERT_TRUE(RunRowNamed(s.doc, "Open1", {file})) << (s.host.errors.empty() ? "" : s.host.errors[0]);
    EXPECT_EQ(s.Log(), "Open File " + file + "\r\n");
    EXPECT_EQ(s.host.openDialogs.size(), 1u) << "the named file asks for no dialog";
    EXPECT_FALSE(RunRowNamed(s.doc, "Open1", {s.folder + "/missing.bmp"}));
    EXPECT_EQ(s.Log(), "Open File " + file + "\r\n") << "a file not opened logs nothing";
}

TEST(OpenCommand, AnUnreadableFileIsReportedAndChangesNoPicture) {
    TestSession s;
    const std::string good = s.Picture("good.jpg", Gradient(30, 30));
    const std::string bytes = ReadFile(good);
    const std::string cut = s.folder + "/cut.jpg";
    // 200 bytes of a JPEG keep its start but not its whole data, so the name and first bytes look
    // right and decoding has to fail.
    ASSERT_TRUE(WriteWholeFile(cut, std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 200), nullptr));
    for (const std::string& file : {cut, s.folder + "/x.png", s.folder + "/missing.gif"}) {
        s.host.errors.clear();
        s.doc.Files.LastFolder = "/before";
        s.host.openAnswers.push_back(file);
        EXPECT_FALSE(OpenCommand(s.doc)) << file;
        ASSERT_EQ(s.host.errors.size(), 1u) << file;
        EXPECT_NE(s.host.errors[0].find(file), std::string::npos) << s.host.errors[0];
        EXPECT_EQ(s.doc.WorkImage.Width(), 256) << file;
        EXPECT_EQ(s.doc.Files.LastFolder, "/before");
    }
    EXPECT_EQ(s.Log(), "");
    EXPECT_FALSE(s.doc.Undo.UndoEmpty()) << "the snapshot was taken before the file was read";
}

TEST(SaveAsCommand, TheNameChoosesTheFormat) {
    struct Case {
        const char* typed;
        const char* written;
        std::string magic;
    };
    const Case cases[] = {
        {"tile", "tile.jpg", "\xFF\xD8"},       {"tile.gif.jpg", "tile.gif.jpg", "GIF89a"},
        {"t.bmp", "t.bmp", "BM"},               {"tile.png", "tile.png", "\x89PNG"},
        {"T.GIF", "T.GIF", "GIF89a"},           {"a.WebP", "a.WebP", "RIFF"},
        {"a.png.jpg", "a.png.jpg", "\x89PNG"}, {"a.bmp.png", "a.bmp.png", "BM"},
        {"a.webp.png", "a.webp.png", "\x89PNG"}, {"a.tif.jpg", "a.tif.jpg", "\xFF\xD8"},
        {"a.gif.webp", "a.gif.webp", "GIF89a"},   {"a.gif.tif", "a.gif.tif", "GIF89a"},
        {"a.tiff.txt", "a.tiff.txt", "\xFF\xD8"},
    };
    for (const auto& c : cases) {
        TestSession s;
        s.doc.WorkImage = Gradient(17, 13);
        s.doc.RefreshDisplay(s.doc.WorkImage);
        s.doc.Files.LastFolder = "/start";
        s.host.saveAnswers.push_back(s.folder + "/" + c.typed);
        // A WebP file asks lossless or not first.
        s.host.jpegDialogAnswers.push_back([](JpegQualityModel&) { return true; });
        ASSERT_TRUE(SaveAsCommand(s.doc)) << c.typed << (s.host.errors.empty() ? "" : s.host.errors[0]);
        EXPECT_EQ(s.host.saveDialogs.at(0), "Save As|/start|" + std::string(kSaveFilter) + "|jpg");
        const std::string file = s.folder + "/" + c.written;
        EXPECT_EQ(Bytes(file, c.magic.size()), c.magic) << c.typed;
        EXPECT_EQ(s.doc.Files.LastFolder, s.folder);
        EXPECT_EQ(s.Log(), "") << "saving logs nothing";
        EXPECT_TRUE(s.doc.Undo.UndoEmpty());
    }
}

// Such a file would hold JPEG data that Open refuses for its name.
TEST(SaveAsCommand, ANameOfAFormatOnlyReadIsRefusedAndNothingIsWritten) {
    // Here the last ending decides: b.jpg.tga is refused in spite of its .jpg, though a.gif.tif
    // above is written as a GIF. c.bmp is the counter-check that the same steps do write a file.
    for (const char* typed : {"a.tif", "a.TIFF", "b.jpg.tga", "c.bmp"}) {
        TestSession s;
        s.doc.WorkImage = Gradient(5, 3);
        s.doc.RefreshDisplay(s.doc.WorkImage);
        const std::string file = s.folder + "/" + typed;
        s.host.saveAnswers.push_back(file);
        const bool readOnly = std::string(typed) != "c.bmp";
        EXPECT_EQ(SaveAsCommand(s.doc), !readOnly) << typed;
        EXPECT_EQ(std::filesystem::exists(file), !readOnly) << typed;
        if (!readOnly) continue;
        ASSERT_EQ(s.host.errors.size(), 1u) << typed;
        EXPECT_NE(s.host.errors[0].find(file), std::string::npos) << s.host.errors[0];
        EXPECT_NE(s.host.errors[0].find("files but does not write them"), std::string::npos) << s.host.errors[0];
    }
}

TEST(SaveAsCommand, CancelWritesNothingAndKeepsTheFolder) {
    TestSession s;
    s.doc.Files.LastFolder = "/start";
    EXPECT_FALSE(SaveAsCommand(s.doc));
    EXPECT_EQ(s.doc.Files.LastFolder, "/start");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(s.folder), {}), 1) << "only the log";
}

TEST(SaveAsCommand, AFailedWriteIsReported) {
    TestSession s;
    s.host.saveAnswers.push_back("/nonexistent/dir/x.jpg");
    EXPECT_FALSE(SaveAsCommand(s.doc));
    ASSERT_EQ(s.host.errors.size(), 1u);
    EXPECT_NE(s.host.errors[0].find("/nonexistent/dir/x.jpg"), std::string::npos) << s.host.errors[0];
}

TEST(SaveAsCommand, TheDisplayIsWrittenNotTheWorkImage) {
    TestSession s;
    // The two images differ in size and content, so the file read back tells which one was
    // written. BMP keeps the pixels exact.
    s.doc.WorkImage = Flat(5, 5, MakePixel(0, 0, 0));
    s.doc.Display = Gradient(7, 3);  // the tools paint here
    s.host.saveAnswers.push_back(s.folder + "/d.bmp");
    ASSERT_TRUE(SaveAsCommand(s.doc));
    TFastDIB back;
    ASSERT_TRUE(LoadImageFile(s.folder + "/d.bmp", back, nullptr));
    EXPECT_TRUE(SameImage(back, Gradient(7, 3)));
}

TEST(JpegQuality, NinetyUntilTheDialogIsConfirmed) {
    TestSession s;
    s.doc.WorkImage = Gradient(40, 30);
    s.doc.RefreshDisplay(s.doc.WorkImage);
    // Encodes the display at a known quality. Files that match this byte for byte show which
    // quality the save command used.
    auto encodedAt = [&](int q) {
        std::vector<std::uint8_t> data;
        EXPECT_TRUE(EncodeJpeg(s.doc.Display, q, data, nullptr));
        return std::string(data.begin(), data.end());
    };
    auto save = [&](const std::string& name) {
        s.host.saveAnswers.push_back(s.folder + "/" + name);
        EXPECT_TRUE(SaveAsCommand(s.doc));
        return ReadFile(s.folder + "/" + name);
    };
    // A stored dialog text presets the dialog only.
    s.doc.Files.JpegDialog.Restore(JpegDialogSettings{"50"});
    // 50 was restored into the dialog, yet the file is encoded at 90.
    EXPECT_EQ(save("a.jpg"), encodedAt(90));
    // Cancel: the slider goes back, the quality stays.
    s.host.jpegDialogAnswers.push_back([](JpegQualityModel& m) {
        m.MoveSlider(10);
        return false;
    });
    // The answer moves the slider to 10 and returns false, so both the position and the quality
    // must read 90 afterwards.
    EXPECT_FALSE(SetJpegCompressionCommand(s.doc));
    EXPECT_EQ(s.doc.Files.JpegDialog.Position(), 90);
    EXPECT_EQ(s.doc.Files.JpegQuality, 90);
    // OK: the slider's position is the quality from now on.
    s.host.jpegDialogAnswers.push_back([](JpegQualityModel& m) {
        m.EditText("35");
        return true;
    });
    // True from the answer confirms: typing 35 sets the slider, and its position becomes the
    // quality for later saves.
    EXPECT_TRUE(SetJpegCompressionCommand(s.doc));
    EXPECT_EQ(s.doc.Files.JpegQuality, 35);
    EXPECT_EQ(s.doc.Files.JpegDialog.Confirmed(), 35);
    EXPECT_EQ(save("b.jpg"), encodedAt(35));
    EXPECT_EQ(s.host.jpegDialogShowings, 2);
    EXPECT_EQ(s.Log(), "");
}

TEST(GifSaving, TheDialogOnlyWhenAskedFor) {
    TestSession s;
    s.doc.WorkImage = Gradient(17, 13);
    s.doc.RefreshDisplay(s.doc.WorkImage);
    s.host.saveAnswers.push_back(s.folder + "/hidden.gif");
    ASSERT_TRUE(SaveAsCommand(s.doc));
    EXPECT_EQ(s.host.gifDialogShowings, 0);
    const std::string hidden = ReadFile(s.folder + "/hidden.gif");
    // 21 F9 opens a graphic control extension, the GIF block that carries the transparent index.
    EXPECT_EQ(hidden.find("\x21\xF9"), std::string::npos) << "no graphic control extension";

    s.doc.Files.ShowGifDialog = true;
    // Closing the dialog abandons the save.
    s.host.saveAnswers.push_back(s.folder + "/cancelled.gif");
    // No dialog answer is queued, which counts as closing it. The save then returns false without
    // an error message.
    EXPECT_FALSE(SaveAsCommand(s.doc));
    EXPECT_FALSE(std::filesystem::exists(s.folder + "/cancelled.gif"));
    EXPECT_TRUE(s.host.errors.empty());

    struct Case {
        const char* name;
        std::function<bool(GifTransparencyModel&)> answer;
        // These bytes contain zeros, so the strings are built with an explicit length; a plain
        // literal would end at the first zero.
        std::string extension;
    };
    std::size_t tableSize = 0;
    // The cases share one session and the chosen swatch outlives a save, so the unclicked case has
    // to come first. It expects index 0, the click expects 17, which is hex 11 in the seventh
    // byte. The flag byte after the size 04 is 01 for transparent and 00 for opaque; the opaque
    // case checks six bytes and leaves the index open.
    const Case cases[] = {
        {"yes-unclicked.gif",
         [&](GifTransparencyModel& m) {
             tableSize = m.ColourTable().size();
             m.SetAnswer(GifTransparencyModel::Answer::Transparent);
             return true;
         },
         std::string("\x21\xF9\x04\x01\x00\x00\x00\x00", 8)},
        {"yes-swatch-17.gif",
         [](GifTransparencyModel& m) {
             m.Click(23, 21);
             m.SetAnswer(GifTransparencyModel::Answer::Transparent);
             return true;
         },
         std::string("\x21\xF9\x04\x01\x00\x00\x11\x00", 8)},
        {"none.gif",
         [](GifTransparencyModel& m) {
             m.SetAnswer(GifTransparencyModel::Answer::Opaque);
             return true;
         },
         std::string("\x21\xF9\x04\x00\x00\x00", 6)},
    };
    for (const auto& c : cases) {
        s.host.gifDialogAnswers.push_back(c.answer);
        s.host.saveAnswers.push_back(s.folder + "/" + c.name);
        ASSERT_TRUE(SaveAsCommand(s.doc)) << c.name;
        EXPECT_NE(ReadFile(s.folder + "/" + c.name).find(c.extension), std::string::npos) << c.name;
    }
    EXPECT_GT(tableSize, 1u);
    EXPECT_LE(tableSize, 236u);
    // The last save was opaque, so this also shows that such an answer does not clear the index.
    EXPECT_EQ(s.doc.Files.GifDialog.ChosenIndex(), 17) << "the choice stays for the next save";
}

TEST(Clipboard, CopyAndPasteImage) {
    TestSession s;
    s.doc.Display = Gradient(9, 4);
    RunRowNamed(s.doc, "Copy1");
    ASSERT_TRUE(s.host.clipboard.has_value());
    EXPECT_TRUE(SameImage(*s.host.clipboard, Gradient(9, 4)));

    // Nothing on the clipboard: nothing happens.
    TestSession e;
    EXPECT_FALSE(RunRowNamed(e.doc, "ReplaceImage1"));
    EXPECT_TRUE(e.doc.Undo.UndoEmpty());
    EXPECT_EQ(e.Log(), "");

    TestSession p;
    p.host.clipboard = Gradient(100, 50);
    ASSERT_TRUE(RunRowNamed(p.doc, "ReplaceImage1"));
    EXPECT_EQ(p.doc.WorkImage.Width(), 100);
    EXPECT_EQ(p.doc.WorkImage.Height(), 50);
    EXPECT_TRUE(SameImage(p.doc.Display, p.doc.WorkImage));
    EXPECT_EQ(p.host.status[0], "Width: 100");
    EXPECT_EQ(p.host.status[1], "Height: 50");
    EXPECT_EQ(p.doc.LoadedImage.Width(), 256) << "the loaded picture stays";
    EXPECT_EQ(p.doc.PreviewImage.Width(), 256);
    RunRowNamed(p.doc, "Reset1");
    EXPECT_EQ(p.doc.WorkImage.Width(), 256) << "Reset returns the picture last opened";
    RunRowNamed(p.doc, "UnDo1");
    EXPECT_EQ(p.doc.WorkImage.Width(), 100);
    RunRowNamed(p.doc, "UnDo1");
    EXPECT_EQ(p.doc.WorkImage.Width(), 256);
    EXPECT_EQ(s.Log(), "Copy Image to Clipboard\r\n");
    EXPECT_EQ(p.Log(), "Paste Clipboard to Image\r\nImage Reset\r\nUnDo\r\nUnDo\r\n");
}

TEST(Buffer, EmptyAtStartAndFilledByEachFillingCommand) {
    TestSession s;
    EXPECT_FALSE(s.doc.BufferFilled);
    EXPECT_FALSE(BufferDoubleClick(s.doc)) << "double-clicking the empty buffer does nothing";
    EXPECT_FALSE(RunRowNamed(s.doc, "CopyBuffertoClipboard1"));
    EXPECT_FALSE(s.host.clipboard.has_value());
    EXPECT_TRUE(s.doc.Undo.UndoEmpty());
    EXPECT_EQ(s.Log(), "");

    s.doc.Display = Gradient(6, 5);
    RunRowNamed(s.doc, "CopyImagetoBuffer1");
    EXPECT_TRUE(s.doc.BufferFilled);
    EXPECT_TRUE(s.doc.BufferLabelRaised);
    EXPECT_TRUE(SameImage(s.doc.BufferImage, Gradient(6, 5)));
    EXPECT_EQ(s.host.bufferChanges, 1);
    EXPECT_TRUE(s.doc.Undo.UndoEmpty()) << "the work image is not changed";

    ASSERT_TRUE(RunRowNamed(s.doc, "PasteBuffertoImage1"));  // as a double click on the buffer
    EXPECT_TRUE(SameImage(s.doc.WorkImage, Gradient(6, 5)));
    EXPECT_TRUE(SameImage(s.doc.Display, Gradient(6, 5)));
    EXPECT_EQ(s.host.status[0], "Width: 6");
    RunRowNamed(s.doc, "UnDo1");
    EXPECT_EQ(s.doc.WorkImage.Width(), 256);

    ASSERT_TRUE(RunRowNamed(s.doc, "CopyBuffertoClipboard1"));
    EXPECT_TRUE(SameImage(*s.host.clipboard, Gradient(6, 5)));
    EXPECT_EQ(s.Log(), "Copy Image to Buffer\r\nPaste Buffer to Image\r\nUnDo\r\nCopy Buffer to Clipboard\r\n");
}

TEST(Buffer, PasteClipboardToBuffer) {
    TestSession s;
    EXPECT_FALSE(RunRowNamed(s.doc, "PasteClipboardtoBuffer1"));
    EXPECT_FALSE(s.doc.BufferFilled);
    s.host.clipboard = Gradient(3, 8);
    ASSERT_TRUE(RunRowNamed(s.doc, "PasteClipboardtoBuffer1"));
    EXPECT_TRUE(s.doc.BufferFilled);
    EXPECT_FALSE(s.doc.BufferLabelRaised) << "only Copy Image to Buffer raises the label";
    EXPECT_TRUE(SameImage(s.doc.BufferImage, Gradient(3, 8)));
    EXPECT_EQ(s.doc.WorkImage.Width(), 256);
    EXPECT_TRUE(s.doc.Undo.UndoEmpty());
    EXPECT_EQ(s.host.bufferChanges, 1);
    EXPECT_EQ(s.Log(), "Paste Clipboard to Buffer\r\n");
}

TEST(Buffer, LoadBufferFromFile) {
    TestSession s;
    s.doc.Files.LastFolder = "/kept";
    EXPECT_FALSE(LoadBufferFromFileCommand(s.doc));
    EXPECT_EQ(s.host.openDialogs.at(0), "Open||" + std::string(kOpenFilter)) << "its folder is not set";
    EXPECT_FALSE(s.doc.BufferFilled);

    s.host.openAnswers.push_back(s.folder + "/missing.bmp");
    EXPECT_FALSE(LoadBufferFromFileCommand(s.doc));
    EXPECT_EQ(s.host.errors.size(), 1u);
    EXPECT_FALSE(s.doc.BufferFilled);

    const std::string file = s.Picture("buf.bmp", Gradient(17, 13));
    s.host.openAnswers.push_back(file);
    ASSERT_TRUE(RunRowNamed(s.doc, "LoadBufferfromFile1"));  // the menu item's row, which logs the name
    EXPECT_TRUE(s.doc.BufferFilled);
    EXPECT_FALSE(s.doc.BufferLabelRaised);
    EXPECT_TRUE(SameImage(s.doc.BufferImage, Gradient(17, 13)));
    EXPECT_EQ(s.doc.Files.LastFolder, "/kept");
    EXPECT_EQ(s.doc.WorkImage.Width(), 256);
    EXPECT_TRUE(s.doc.Undo.UndoEmpty());
    EXPECT_EQ(s.Log(), "Load Buffer from File " + file + "\r\n");
}

TEST(SaveAsCommand, WebpAsksLosslessOrAQualityAndRemembersTheAnswer) {
    struct Case {
        const char* what;
        bool answered;      // OK, or Cancel
        bool lossless;      // the check box as the user leaves it
        int quality;        // the slider as the user leaves it
        const char* chunk;  // the WebP chunk written, "" for no file
    };
    const Case cases[] = {
        {"lossless, as it starts", true, true, 90, "VP8L"},
        {"lossy at 60", true, false, 60, "VP8 "},
        {"lossy at 100", true, false, 100, "VP8L"},
        {"cancelled", false, false, 30, ""},
    };
    for (const Case& c : cases) {
        TestSession s;
        s.doc.WorkImage = Gradient(17, 13);
        s.doc.RefreshDisplay(s.doc.WorkImage);
        bool askedForWebp = false, startedLossless = false;
        s.host.jpegDialogAnswers.push_back([&](JpegQualityModel& m) {
            askedForWebp = m.AskingForWebp();
            startedLossless = m.Lossless();
            m.SetLossless(c.lossless);
            m.MoveSlider(c.quality);
            return c.answered;
        });
        const std::string file = s.folder + "/q.webp";
        EXPECT_EQ(SaveDisplayAs(s.doc, file), c.answered) << c.what;
        EXPECT_EQ(s.host.jpegDialogShowings, 1) << c.what;
        EXPECT_TRUE(askedForWebp) << c.what;
        EXPECT_TRUE(startedLossless) << c.what;
        EXPECT_FALSE(s.doc.Files.JpegDialog.AskingForWebp()) << c.what;
        if (!c.answered) {
            EXPECT_FALSE(std::filesystem::exists(file)) << c.what;
            EXPECT_EQ(s.doc.Files.JpegQuality, 90) << c.what;
            EXPECT_TRUE(s.doc.Files.JpegDialog.Lossless()) << "put back: " << c.what;
            EXPECT_EQ(s.doc.Files.JpegDialog.Position(), 90) << "put back: " << c.what;
            continue;
        }
        EXPECT_EQ(ReadFile(file).substr(12, 4), c.chunk) << c.what;
        TFastDIB back;
        ASSERT_TRUE(LoadImageFile(file, back, nullptr)) << c.what;
        EXPECT_EQ(SameImage(back, Gradient(17, 13)), std::string(c.chunk) == "VP8L") << c.what;
        // The answer is remembered: the JPEG quality, and the next WebP save
        // opens the dialog as it was left.
        EXPECT_EQ(s.doc.Files.JpegQuality, c.quality) << c.what;
        bool nextLossless = !c.lossless;
        s.host.jpegDialogAnswers.push_back([&](JpegQualityModel& m) {
            nextLossless = m.Lossless();
            return true;
        });
        ASSERT_TRUE(SaveDisplayAs(s.doc, s.folder + "/again.webp")) << c.what;
        EXPECT_EQ(nextLossless, c.lossless) << c.what;
        EXPECT_EQ(ReadFile(s.folder + "/again.webp").substr(12, 4), c.chunk) << c.what;
    }
}

TEST(SaveAsCommand, OtherFormatsDoNotAskForTheWebpChoice) {
    for (const char* name : {"q.png", "q.jpg", "q.bmp"}) {
        TestSession s;
        s.doc.WorkImage = Gradient(5, 5);
        s.doc.RefreshDisplay(s.doc.WorkImage);
        ASSERT_TRUE(SaveDisplayAs(s.doc, s.folder + "/" + name)) << name;
        EXPECT_EQ(s.host.jpegDialogShowings, 0) << name;
        EXPECT_EQ(s.host.status[4], std::string("Saved ") + name);
    }
}

TEST(OpenCommand, TransparentPixelsTakeTheBrushColour) {
    TestSession s;
    QImage clear(2, 1, QImage::Format_ARGB32);
    clear.fill(qRgba(0, 0, 0, 0));
    clear.setPixel(1, 0, qRgba(10, 20, 30, 255));
    const std::string file = s.folder + "/clear.png";
    ASSERT_TRUE(clear.save(QString::fromStdString(file)));
    // The colour has to be set before opening, since the work image already holds the filled
    // pixels when the command returns.
    s.doc.BrushColor = RGBColour(0, 128, 255);
    ASSERT_TRUE(OpenFileCommand(s.doc, file)) << (s.host.errors.empty() ? "" : s.host.errors[0]);
    EXPECT_EQ(s.doc.WorkImage.PixelAt(0, 0), MakePixel(0, 128, 255));
    // PixelAt takes the row first, so (0, 1) is the pixel that QImage set at x = 1, y = 0.
    EXPECT_EQ(s.doc.WorkImage.PixelAt(0, 1), MakePixel(10, 20, 30));
}
