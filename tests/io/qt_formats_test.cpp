#include <fstream>

#include <QBuffer>
#include <QImage>
#include <QImageWriter>

#include <gtest/gtest.h>

#include "io/image_files.h"
#include "io/qt_formats.h"
#include "support/test_support.h"

namespace {

// Every pixel different: a 5 x 5 picture with all three channels varying.
TFastDIB Varied() {
    // The factors keep each channel within a byte: the largest values are 4 x 61 + 1 = 245, 4 x 53
    // + 7 = 219 and 24 x 9 + 3 = 219.
    TFastDIB pic(5, 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x) pic.PutPixel(y, x, MakePixel(x * 61 + 1, y * 53 + 7, (x * 5 + y) * 9 + 3));
    return pic;
}


std::string Write(const std::string& name, const std::string& bytes) {
    const std::string path = TempFolder() + "/" + name;
    // The stream is a temporary, so the file is closed by the end of this statement and can be
    // loaded as soon as the path is returned. Binary mode keeps line-end bytes unchanged.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

// An image saved by Qt itself in `format`.
std::string QtBytes(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    // Quality 100 makes Qt write lossless WebP, which the test that patches a VP8L header relies
    // on.
    if (std::string(format) == "webp") writer.setQuality(100);
    EXPECT_TRUE(writer.write(image)) << format;
    return bytes.toStdString();
}

// A 24-bit TGA (type 2 uncompressed, 10 run-length encoded), rows
// bottom-up unless the descriptor says otherwise, pixels blue-green-red.
std::string Tga(int w, int h, const std::string& pixels, int type = 2, int bits = 24, int descriptor = 0) {
    // The header is 18 bytes, zero where not set, which means no ID text and no colour map. Width
    // and height are stored low byte first. Neither is checked against the pixels, so a test can
    // claim any size.
    std::string t(18, '\0');
    t[2] = char(type);
    t[17] = char(descriptor);
    t[12] = char(w & 0xFF), t[13] = char(w >> 8);
    t[14] = char(h & 0xFF), t[15] = char(h >> 8);
    t[16] = char(bits);
    return t + pixels;
}

std::uint32_t Crc32(const std::string& bytes) {
    std::uint32_t crc = 0xFFFFFFFF;
    for (unsigned char c : bytes) {
        crc ^= c;
        // Handles one bit per pass: the subtraction gives all ones when the low bit is set and
        // zero otherwise, so the polynomial is applied without a branch.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

}  // namespace

TEST(PictureFormats, PngAndLosslessWebpGiveBackEveryByte) {
    const TFastDIB pic = Varied();
    struct Case {
        const char* name;
        int quality;
        std::string magic;
    };
    // PNG loses nothing at any quality, hence 90 and 0, and the upper-case name checks that the
    // extension is matched without regard to case.
    const Case cases[] = {{"r.png", 90, "\x89PNG\r\n\x1A\n"}, {"r.PNG", 0, "\x89PNG"}, {"r.webp", 100, "RIFF"}};
    for (const auto& c : cases) {
        const std::string path = TempFolder() + "/" + c.name;
        std::string error;
        ASSERT_TRUE(SaveImageFile(path, pic, &error, c.quality)) << error;
        EXPECT_EQ(ReadFile(path).substr(0, c.magic.size()), c.magic) << c.name;
        TFastDIB back;
        ASSERT_TRUE(LoadImageFile(path, back, &error)) << error;
        EXPECT_TRUE(SameImage(back, pic)) << c.name;
    }
    // WebP is lossless at quality 100 only.
    const std::string lossless = TempFolder() + "/l.webp", lossy = TempFolder() + "/y.webp";
    ASSERT_TRUE(SaveImageFile(lossless, pic, nullptr, 100));
    ASSERT_TRUE(SaveImageFile(lossy, pic, nullptr, 90));
    // The chunk name at byte 12 tells the two kinds apart: VP8L is lossless, VP8 with a trailing
    // space is lossy.
    EXPECT_EQ(ReadFile(lossless).substr(12, 4), "VP8L");
    EXPECT_EQ(ReadFile(lossy).substr(12, 4), "VP8 ");
    TFastDIB back;
    ASSERT_TRUE(LoadImageFile(lossy, back, nullptr));
    EXPECT_EQ(back.Width(), 5);
    EXPECT_FALSE(SameImage(back, pic));
}

TEST(PictureFormats, AlphaIsComposedOverTheBackgroundAndSixteenBitsAreRounded) {
    QImage alpha(3, 1, QImage::Format_ARGB32);
    alpha.setPixel(0, 0, qRgba(200, 100, 50, 0));
    alpha.setPixel(1, 0, qRgba(200, 100, 50, 128));
    alpha.setPixel(2, 0, qRgba(200, 100, 50, 255));
    const std::string file = Write("alpha.png", QtBytes(alpha, "png"));
    TFastDIB pic;
    std::string error;
    ASSERT_TRUE(LoadImageFile(file, pic, &error, MakePixel(0, 50, 250))) << error;
    // Adding 127 before dividing rounds to nearest. For blue, 50 x 128 + 250 x 127 = 38150, which
    // is 149.6 times 255 and must give 150; plain division would give 149.
    auto blend = [](int c, int bg) { return (c * 128 + bg * 127 + 127) / 255; };
    EXPECT_EQ(pic.PixelAt(0, 0), MakePixel(0, 50, 250));
    EXPECT_EQ(pic.PixelAt(0, 1), MakePixel(blend(200, 0), blend(100, 50), blend(50, 250)));
    EXPECT_EQ(pic.PixelAt(0, 2), MakePixel(200, 100, 50));

    // 25900 / 257 = 100.8: rounding gives 101 where truncation gives 100.
    QImage deep(2, 1, QImage::Format_RGBX64);
    // The other values sit next to a rounding limit: 1928 / 257 = 7.502 goes up to 8, and 128 /
    // 257 = 0.498 goes down to 0.
    deep.setPixelColor(0, 0, QColor::fromRgba64(25900, 257 * 7 + 129, 65535));
    deep.setPixelColor(1, 0, QColor::fromRgba64(0, 128, 65534));
    const std::string deepFile = Write("deep.png", QtBytes(deep, "png"));
    // Byte 24 of a PNG is the bit depth. If Qt had saved 8 bits per channel, the rounding would
    // not be tested at all.
    ASSERT_EQ(ReadFile(deepFile)[24], 16) << "a 16-bit PNG";
    ASSERT_TRUE(LoadImageFile(deepFile, pic, &error)) << error;
    EXPECT_EQ(pic.PixelAt(0, 0), MakePixel(101, 8, 255));
    EXPECT_EQ(pic.PixelAt(0, 1), MakePixel(0, 0, 255));
}

TEST(PictureFormats, TiffAndTgaAreRead) {
    const TFastDIB pic = Varied();
    std::string error;
    const std::string tiff = Write("v.tif", QtBytes(SurfaceToImage(pic).convertToFormat(QImage::Format_RGB32), "tiff"));
    const std::string tiff2 = Write("v.TIFF", ReadFile(tiff));
    for (const std::string& file : {tiff, tiff2}) {
        TFastDIB back;
        ASSERT_TRUE(LoadImageFile(file, back, &error)) << error;
        EXPECT_TRUE(SameImage(back, pic)) << file;
    }
    // Two rows of two pixels, the bottom row first.
    const std::string tga = Write("t.tga", Tga(2, 2, std::string("\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B\x0C", 12)));
    TFastDIB back;
    ASSERT_TRUE(LoadImageFile(tga, back, &error)) << error;

    ASSERT_EQ(back.Width(), 2);
    // The top row is stored last, so its first pixel is bytes 7 to 9. The braces list them in file
    // order.
    EXPECT_EQ(back.PixelAt(0, 0), (TPixel24{7, 8, 9}));
    EXPECT_EQ(back.PixelAt(1, 1), (TPixel24{4, 5, 6}));
    // Neither is written.
    EXPECT_FALSE(SaveImageFile(TempFolder() + "/w.tif", pic, &error));
    EXPECT_NE(error.find("does not write them"), std::string::npos) << error;
}

TEST(PictureFormats, LyingDamagedAndMisnamedFilesAreRefusedNamingTheFile) {
    std::string png = QtBytes(SurfaceToImage(Varied()), "png");
    std::string hugePng = png;  // IHDR width and height at bytes 16 and 20
    hugePng.replace(16, 8, std::string("\x00\x01\x86\xA0\x00\x01\x86\xA0", 8));
    const std::uint32_t crc = Crc32(hugePng.substr(12, 17));  // the IHDR chunk's type and data
    for (int i = 0; i < 4; ++i) hugePng[29 + i] = char(crc >> (24 - 8 * i));
    std::string tiff = QtBytes(SurfaceToImage(Varied()).convertToFormat(QImage::Format_RGB32), "tiff");
    // Make the TIFF claim 65000 x 65000: the width and height tags of its
    // first directory (little-endian, as Qt writes it).
    ASSERT_EQ(tiff.substr(0, 2), "II");
    auto u16 = [&](std::size_t at) { return unsigned(std::uint8_t(tiff[at])) | unsigned(std::uint8_t(tiff[at + 1])) << 8; };
    std::size_t ifd = u16(4) | (u16(6) << 16);
    for (unsigned i = 0, n = u16(ifd); i < n; ++i) {
        const std::size_t entry = ifd + 2 + 12 * i;
        if (u16(entry) == 256 || u16(entry) == 257) {
            const unsigned type = u16(entry + 2);
            tiff.replace(entry + 8, type == 3 ? 2 : 4, type == 3 ? std::string("\xE8\xFD", 2) : std::string("\xE8\xFD\0\0", 4));
        }
    }
    // A lossless WebP whose header claims 16384 x 16384.
    std::string webp = QtBytes(SurfaceToImage(Varied()).convertToFormat(QImage::Format_RGB32), "webp");
    ASSERT_EQ(webp.substr(12, 4), "VP8L");
    webp.replace(21, 4, std::string("\xFF\xFF\xFF\x0F", 4));
    struct Case {
        const char* name;
        std::string bytes;
        const char* words;
    };
    const Case cases[] = {
        {"huge.png", hugePng, "too large"},
        // 16384 x 16384, the most a WebP holds, is within the limits: its
        // missing data is what is wrong.
        {"huge.webp", webp, "damaged or cut short"},
        {"huge.tif", tiff, "too large"},
        {"huge.tga", Tga(65535, 65535, "abc"), "too large"},
        {"cut.png", png.substr(0, png.size() / 2), "damaged"},
        {"cut.tga", Tga(4, 4, "abcdef"), "cut short"},
        {"short.tga", Tga(4, 4, "\x85" "abc", 10), "runs out"},
        {"past.tga", Tga(1, 1, "\x85" "abc", 10), "runs past"},
        {"junk.webp", "RIFF\x10\0\0\0WEBPVP8 junkjunkjunk", "WebP"},
        {"empty.png", "", "empty"},
        {"named.bmp", png, "named as a BMP picture but holds a PNG picture"},
        {"named.png", "BM" + std::string(60, '\0'), "named as a PNG picture but holds a BMP picture"},
        {"noext", png, "no extension"},
        {"x.txt", png, "\".txt\" is not a picture format"},
    };
    for (const auto& c : cases) {
        const std::string path = Write(c.name, c.bytes);
        TFastDIB pic = Flat(3, 3, MakePixel(1, 2, 3));
        std::string error;
        EXPECT_FALSE(LoadImageFile(path, pic, &error)) << c.name;
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_NE(error.find(c.words), std::string::npos) << c.name << ": " << error;
        EXPECT_EQ(pic.Width(), 3) << c.name;

    }
}
