#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "io/image_files.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {
std::vector<fs::path> Files(const char* sub) {
    std::vector<fs::path> out;
    // The suffix is compared exactly, so a file ending in ".BMP" would be left out.
    for (const auto& e : fs::directory_iterator(fs::path(TESSELLOR_TESTDATA) / "bmpsuite" / sub))
        if (e.path().extension() == ".bmp") out.push_back(e.path());
    // Directory iteration has no defined order; sorting makes every run visit the files in the
    // same sequence.
    std::sort(out.begin(), out.end());
    return out;
}
}  // namespace

TEST(ImageFiles, EveryGoodBmpOpens) {
    const auto files = Files("g");
    // Without this, an empty folder would pass the test with no file checked.
    ASSERT_FALSE(files.empty());
    for (const auto& f : files) {
        TFastDIB pic;
        std::string error;
        EXPECT_TRUE(LoadImageFile(f.string(), pic, &error)) << f.filename() << ": " << error;
        const std::string name = f.filename().string();
        // The suite's drawing is 127 x 64, apart from three narrower ones and
        // the non-square one.
        const int w = name == "pal8w124.bmp" ? 124 : name == "pal8w125.bmp" ? 125 : name == "pal8w126.bmp" ? 126 : 127;
        const int h = name == "pal8w124.bmp" ? 61 : name == "pal8w125.bmp" ? 62 : name == "pal8w126.bmp" ? 63
                    : name == "pal8nonsquare.bmp" ? 32 : 64;
        EXPECT_EQ(pic.Width(), w) << name;
        EXPECT_EQ(pic.Height(), h) << name;
    }
}

TEST(ImageFiles, KnownPixelsOfTheSuite) {
    // The same drawing stored bottom-up and top-down, and in 24 and 32 bits,
    // gives the same pixels.
    const std::string dir = std::string(TESSELLOR_TESTDATA) + "/bmpsuite/g/";
    const std::pair<const char*, const char*> pairs[] = {{"pal8.bmp", "pal8topdown.bmp"}, {"rgb24.bmp", "rgb32.bmp"}};
    for (auto [first, second] : pairs) {
        TFastDIB a, b;
        ASSERT_TRUE(LoadImageFile(dir + first, a, nullptr));
        ASSERT_TRUE(LoadImageFile(dir + second, b, nullptr));
        for (int y : {0, 31, 63})
            for (int x : {0, 64, 126}) EXPECT_EQ(a.PixelAt(y, x), b.PixelAt(y, x)) << first << " " << x << "," << y;
    }
}

TEST(ImageFiles, BadAndQuestionableFilesNeverCrash) {
    for (const char* sub : {"b", "q"}) {
        for (const auto& f : Files(sub)) {
            TFastDIB pic = Flat(3, 3, MakePixel(1, 2, 3));
            std::string error;
            // Either verdict is accepted here. What is checked is that success gives a picture
            // with content, and that failure gives a message and leaves the 3 x 3 picture alone.
            const bool ok = LoadImageFile(f.string(), pic, &error);
            if (ok) {
                EXPECT_FALSE(pic.Empty()) << f.filename();
            } else {
                EXPECT_FALSE(error.empty()) << f.filename();
                EXPECT_EQ(pic.Width(), 3) << f.filename() << " changed the picture on failure";
            }
        }
    }
}

TEST(ImageFiles, HugePicturesAreRefusedByTheirHeader) {
    TFastDIB pic;
    std::string error;
    EXPECT_FALSE(LoadImageFile(std::string(TESSELLOR_TESTDATA) + "/bmpsuite/b/reallybig.bmp", pic, &error));
    EXPECT_NE(error.find("too large"), std::string::npos) << error;
    EXPECT_EQ(CheckPictureSize(16384, 4096), "");
    EXPECT_NE(CheckPictureSize(16385, 1), "");
    EXPECT_EQ(CheckPictureSize(16384, 16384), "");  // 256 megapixels, the most
    EXPECT_NE(CheckPictureSize(16384, 16385), "");
    EXPECT_NE(CheckPictureSize(0, 5), "");
}

TEST(ImageFiles, SaveWrites24BitBmpThatReadsBackExactly) {
    const std::string file = TempFolder() + "/round.bmp";
    const TFastDIB pic = Gradient(17, 13);
    std::string error;
    ASSERT_TRUE(SaveImageFile(file, pic, &error)) << error;
    const std::string bytes = ReadFile(file);
    // Guards the read of byte 28 below, which is the bit count: 14 bytes of file header, then 14
    // bytes into the info header.
    ASSERT_GT(bytes.size(), 30u);
    EXPECT_EQ(bytes.substr(0, 2), "BM");
    EXPECT_EQ(static_cast<unsigned char>(bytes[28]), 24);  // bits per pixel
    TFastDIB back;
    ASSERT_TRUE(LoadImageFile(file, back, &error)) << error;
    for (int y = 0; y < 13; ++y)
        for (int x = 0; x < 17; ++x) ASSERT_EQ(back.PixelAt(y, x), pic.PixelAt(y, x));
}

TEST(ImageFiles, MissingUnknownAndUnwritable) {
    TFastDIB pic;
    std::string error;
    EXPECT_FALSE(LoadImageFile("/nonexistent/x.bmp", pic, &error));
    EXPECT_NE(error.find("/nonexistent/x.bmp"), std::string::npos);
    const std::string junk = TempFolder() + "/junk.bmp";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // load.
    std::ofstream(junk) << "not a picture";
    EXPECT_FALSE(LoadImageFile(junk, pic, &error));
    EXPECT_FALSE(SaveImageFile("/nonexistent/dir/x.bmp", Gradient(2, 2), &error));
    EXPECT_FALSE(error.empty());
}

TEST(ImageFiles, AFolderNamedLikeAPictureIsCalledAFolder) {
    const std::string folder = TempFolder() + "/tiles.png";
    // The name ends like a picture but is a directory, so the message has to come from looking at
    // the path itself and not at its extension.
    fs::create_directory(folder);
    TFastDIB pic;
    std::string error;
    EXPECT_FALSE(LoadImageFile(folder, pic, &error));
    EXPECT_EQ(error, "Cannot open \"" + folder + "\": it is a folder, not a picture file.");
    EXPECT_TRUE(pic.Empty());
}

TEST(ImageFiles, ATgaNameOverAnotherFormatSaysWhatTheFileHolds) {
    const std::string folder = TempFolder();
    ASSERT_TRUE(SaveImageFile(folder + "/p.png", Gradient(3, 3), nullptr));
    // The copy keeps the PNG bytes under a TGA name. The message must name both formats, so the
    // content has to be looked at as well as the extension.
    fs::copy_file(folder + "/p.png", folder + "/p.tga");
    TFastDIB pic;
    std::string error;
    EXPECT_FALSE(LoadImageFile(folder + "/p.tga", pic, &error));
    EXPECT_EQ(error, "Cannot open \"" + folder + "/p.tga\": it is named as a TGA picture but holds a PNG picture.");
}
