#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <jpeglib.h>

#include "io/image_files.h"
#include "io/jpeg_codec.h"
#include "io/picture_header.h"
#include "support/test_support.h"

namespace {

// A failed encode is reported here but does not stop the caller, which goes on with whatever is in
// the vector.
std::vector<std::uint8_t> Encoded(const TFastDIB& pic, int quality) {
    std::vector<std::uint8_t> out;
    std::string error;
    EXPECT_TRUE(EncodeJpeg(pic, quality, out, &error)) << error;
    return out;
}

// Largest difference in any one channel of any pixel, not a sum. The loops run over the size of a,
// so b must be at least as large.
int LargestDifference(const TFastDIB& a, const TFastDIB& b) {
    int worst = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x) {
            const TPixel24 p = a.PixelAt(y, x), q = b.PixelAt(y, x);
            worst = std::max({worst, std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
        }
    return worst;
}

// Offset of the first byte after the marker FF code, or npos.
std::size_t FindMarker(const std::vector<std::uint8_t>& data, std::uint8_t code) {
    // Writing i + 1 < size() instead of i < size() - 1 keeps an empty vector from wrapping round
    // to a huge bound. The result points at the segment's length field. Compressed scan data
    // cannot be taken for a marker, since a data byte FF is followed there by 00.
    for (std::size_t i = 0; i + 1 < data.size(); ++i)
        if (data[i] == 0xFF && data[i + 1] == code) return i + 2;
    return std::string::npos;
}

}  // namespace

TEST(Jpeg, QualityHundredComesBackCloseAtTheExactSize) {
    const TFastDIB pic = Gradient(17, 13);
    const auto data = Encoded(pic, 100);
    TFastDIB back;
    std::string error;
    ASSERT_TRUE(DecodeJpeg(data.data(), data.size(), back, &error)) << error;
    ASSERT_EQ(back.Width(), 17);
    ASSERT_EQ(back.Height(), 13);
    // JPEG loses a little even at quality 100, so the colours are compared with a tolerance, while
    // the size must match exactly.
    EXPECT_LE(LargestDifference(pic, back), 6);
}

TEST(Jpeg, RedStaysRedSoTheChannelOrderIsRight) {
    // Red and blue are far apart: swapping them would give a difference of 230, well above the
    // limit of 4.
    const TFastDIB pic = Flat(16, 16, MakePixel(250, 10, 20));
    const auto data = Encoded(pic, 95);
    TFastDIB back;
    ASSERT_TRUE(DecodeJpeg(data.data(), data.size(), back, nullptr));
    EXPECT_LE(LargestDifference(pic, back), 4);
}

TEST(Jpeg, EncodingIsBaselineAndQualityTellsInTheSize) {
    const TFastDIB pic = Gradient(64, 48, 0, 0, 0);
    const auto best = Encoded(pic, 100), worst = Encoded(pic, 0), usual = Encoded(pic, 90);
    EXPECT_GT(best.size(), usual.size());
    EXPECT_GT(usual.size(), worst.size());
    for (const auto* data : {&best, &worst, &usual}) {
        EXPECT_NE(FindMarker(*data, 0xC0), std::string::npos) << "baseline frame";
        EXPECT_EQ(FindMarker(*data, 0xC2), std::string::npos) << "no progressive frame";
        const std::size_t sof = FindMarker(*data, 0xC0);
        ASSERT_NE(sof, std::string::npos);
        // After the marker come the length (2 bytes), the precision (1), the height (2) and the
        // width (2), so the component count is at offset 7.
        EXPECT_EQ((*data)[sof + 7], 3) << "three components: YCbCr, not greyscale";
    }
    // Quality 0 is taken as the library's lowest; out-of-range values are clamped.
    EXPECT_EQ(Encoded(pic, -5), worst);
    EXPECT_EQ(Encoded(pic, 500), best);
}

TEST(Jpeg, EveryCutOfAGoodFileIsRefusedQuietly) {
    const TFastDIB pic = Gradient(33, 21);
    const auto data = Encoded(pic, 90);
    // Keeping 2 bytes leaves only the start marker, and dropping the last 2 removes only the end
    // marker. Even that must be refused, unlike a GIF that lacks just its trailer.
    for (std::size_t keep : {std::size_t(0), std::size_t(1), std::size_t(2), std::size_t(20), std::size_t(150),
                             data.size() / 2, data.size() - 40, data.size() - 2}) {
        TFastDIB out = Flat(3, 3, MakePixel(1, 2, 3));
        std::string error;
        // libjpeg's standard handlers print warnings and errors to stderr; the capture proves that
        // none of that gets out. Each capture has to be ended by GetCapturedStderr before the next
        // one starts.
        testing::internal::CaptureStderr();
        const bool ok = DecodeJpeg(data.data(), keep, out, &error);
        const std::string printed = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(ok) << "cut at " << keep;
        EXPECT_FALSE(error.empty()) << "cut at " << keep;
        EXPECT_EQ(printed, "") << "cut at " << keep;
        EXPECT_EQ(out.Width(), 3) << "the picture changed on failure";
        // Checks the content as well as the width, because a decoder could fail after it had begun
        // to write rows.
        EXPECT_EQ(out.PixelAt(0, 0), MakePixel(1, 2, 3));
    }
}

TEST(Jpeg, DamagedHeadersAreRefused) {
    const auto good = Encoded(Gradient(9, 9), 90);
    struct Damage {
        const char* what;
        std::size_t offset;  // from the start of the SOF0 segment's length field
        std::uint8_t value;
    };
    const std::size_t sof = FindMarker(good, 0xC0);
    ASSERT_NE(sof, std::string::npos);
    const Damage damages[] = {
        {"precision 9", 2, 9}, {"no components", 7, 0}, {"width 0", 5, 0},
    };
    for (const auto& d : damages) {
        auto bad = good;
        bad[sof + d.offset] = d.value;
        // The width takes two bytes, high byte first. For a 9-pixel picture the byte at offset 5
        // is already 0, so the low byte at 6 has to be cleared too.
        if (std::string(d.what) == "width 0") bad[sof + 6] = 0;
        TFastDIB out;
        std::string error;
        EXPECT_FALSE(DecodeJpeg(bad.data(), bad.size(), out, &error)) << d.what;
        EXPECT_FALSE(error.empty()) << d.what;
    }
    // With no start marker at all, the text must still be reported as a damaged picture.
    std::vector<std::uint8_t> junk = {'n', 'o', 't', ' ', 'a', ' ', 'J', 'P', 'E', 'G'};
    TFastDIB out;
    std::string error;
    EXPECT_FALSE(DecodeJpeg(junk.data(), junk.size(), out, &error));
    EXPECT_NE(error.find("damaged"), std::string::npos) << error;
}

TEST(Jpeg, AHugeHeaderIsRefusedBeforeDecoding) {
    const auto good = Encoded(Gradient(8, 8), 90);
    const std::size_t sof = FindMarker(good, 0xC0);
    ASSERT_NE(sof, std::string::npos);
    struct Size {
        int w, h;
    };
    // The first two break the side limit of 16384, once by width and once by height. The third has
    // both sides within it, but 81 million pixels are too many in area.
    for (Size s : {Size{20000, 8}, Size{8, 16385}, Size{9000, 9000}}) {
        auto bad = good;
        // JPEG numbers are big-endian, height before width: 20000 is 0x4E20, stored as 4E 20. The
        // casts keep just the low byte.
        bad[sof + 3] = std::uint8_t(s.h >> 8), bad[sof + 4] = std::uint8_t(s.h);
        bad[sof + 5] = std::uint8_t(s.w >> 8), bad[sof + 6] = std::uint8_t(s.w);
        TFastDIB out;
        std::string error;
        EXPECT_FALSE(DecodeJpeg(bad.data(), bad.size(), out, &error)) << s.w << "x" << s.h;
        EXPECT_NE(error.find("too large"), std::string::npos) << error;
        // The message has to quote the size from the header, width first, as in "20000 x 8".
        EXPECT_NE(error.find(std::to_string(s.w) + " x " + std::to_string(s.h)), std::string::npos) << error;
    }
}

TEST(Jpeg, QuantisedDecodingKeepsToTheColourCount) {
    const TFastDIB pic = Gradient(40, 30, 0, 0, 0);
    const auto data = Encoded(pic, 100);
    PalettePicture pal;
    std::string error;
    ASSERT_TRUE(DecodeJpegToPalette(data.data(), data.size(), 236, pal, &error)) << error;
    EXPECT_EQ(pal.width, 40);
    EXPECT_EQ(pal.height, 30);
    // One index per pixel: 40 * 30 = 1200.
    ASSERT_EQ(pal.indices.size(), 1200u);
    EXPECT_LE(pal.colours.size(), 236u);
    EXPECT_GT(pal.colours.size(), 16u);
    for (auto i : pal.indices) ASSERT_LT(i, pal.colours.size());
    // Reuses the filled palette picture, so the width check below shows that a failure keeps the
    // earlier result.
    EXPECT_FALSE(DecodeJpegToPalette(data.data(), data.size() / 2, 236, pal, &error));
    EXPECT_EQ(pal.width, 40) << "unchanged on failure";
}

TEST(JpegFiles, SaveAndLoadByExtension) {
    const std::string dir = TempFolder();
    const TFastDIB pic = Gradient(17, 13);
    // The second name has the longer extension in capitals, so both the spelling and the case are
    // covered.
    for (const char* name : {"/a.jpg", "/b.JPEG"}) {
        std::string error;
        ASSERT_TRUE(SaveImageFile(dir + name, pic, &error, 100)) << error;
        const std::string bytes = ReadFile(dir + name);
        ASSERT_GE(bytes.size(), 2u);
        // char may be signed, in which case 0xFF would compare as -1 without the cast. FF D8 is
        // the marker that starts a JPEG file.
        EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0xFF);
        EXPECT_EQ(static_cast<unsigned char>(bytes[1]), 0xD8);
        TFastDIB back;
        ASSERT_TRUE(LoadImageFile(dir + name, back, &error)) << error;
        EXPECT_LE(LargestDifference(pic, back), 6) << name;
    }
    // The default quality is 90, as an explicit 90 writes it.
    ASSERT_TRUE(SaveImageFile(dir + "/c.jpg", pic, nullptr));
    ASSERT_TRUE(SaveImageFile(dir + "/d.jpg", pic, nullptr, 90));
    EXPECT_EQ(ReadFile(dir + "/c.jpg"), ReadFile(dir + "/d.jpg"));
}

TEST(JpegFiles, ACutFileGivesAMessageNamingIt) {
    const std::string dir = TempFolder();
    ASSERT_TRUE(SaveImageFile(dir + "/whole.jpg", Gradient(30, 30), nullptr));
    const std::string bytes = ReadFile(dir + "/whole.jpg");
    // Half of the file keeps the headers and loses the end, so the message must speak of a cut
    // file and give its name.
    const std::vector<std::uint8_t> half(bytes.begin(), bytes.begin() + std::ptrdiff_t(bytes.size() / 2));
    ASSERT_TRUE(WriteWholeFile(dir + "/half.jpg", half, nullptr));
    TFastDIB pic;
    std::string error;
    EXPECT_FALSE(LoadImageFile(dir + "/half.jpg", pic, &error));
    EXPECT_NE(error.find("half.jpg"), std::string::npos) << error;
    EXPECT_NE(error.find("cut short"), std::string::npos) << error;
}

// SaveFormatForName finds a known extension even in the middle of the name, so "tile.gif.jpg" is a
// GIF, and it falls back to JPEG for "tile". Folder names do not count: ".gif" in
// "/my.gifts/a.bmp" is ignored. FormatFromExtension has no fallback and needs the dot, so "a.txt"
// and "gif" give nothing.
TEST(ImageFormats, SaveAsChoosesByTheUpperCasedName) {
    struct Case {
        const char* name;
        PictureFormat format;
    };
    const Case cases[] = {
        {"tile.gif.jpg", PictureFormat::Gif}, {"tile.GIF", PictureFormat::Gif}, {"a.bmp", PictureFormat::Bmp},
        {"a.Bmp.jpg", PictureFormat::Bmp},    {"tile", PictureFormat::Jpeg},    {"tile.png", PictureFormat::Png},
        {"x.jpg", PictureFormat::Jpeg},       {"/my.gifts/a.bmp", PictureFormat::Bmp},
    };
    for (const auto& c : cases) EXPECT_EQ(SaveFormatForName(c.name), c.format) << c.name;
    EXPECT_EQ(FormatFromExtension("a.JpEg"), PictureFormat::Jpeg);
    EXPECT_EQ(FormatFromExtension("a.gif"), PictureFormat::Gif);
    EXPECT_EQ(FormatFromExtension("a.png"), PictureFormat::Png);
    EXPECT_EQ(FormatFromExtension("a.txt"), std::nullopt);
    EXPECT_EQ(FormatFromExtension("gif"), std::nullopt);
}

namespace {
// A flat 8 x 8 JPEG in another colour space, written with the library
// directly (the program itself only writes YCbCr).
std::vector<std::uint8_t> FlatJpeg(J_COLOR_SPACE space, std::vector<std::uint8_t> sample) {
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr err{};
    // The error handler has to be in place before jpeg_create_compress, which may already report
    // through it.
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // libjpeg allocates the buffer itself and may replace it as it grows. The pointer and size are
    // final only after jpeg_finish_compress, so they are read after that.
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = 8;
    cinfo.image_height = 8;
    cinfo.input_components = int(sample.size());
    cinfo.in_color_space = space;
    // The defaults depend on in_color_space, so that field must be set first. For CMYK input they
    // also make libjpeg write the Adobe marker. The quality comes afterwards, because the defaults
    // would overwrite it.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 100, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<std::uint8_t> row;
    // A row is the sample repeated eight times; the same row then serves for all eight lines.
    for (int x = 0; x < 8; ++x) row.insert(row.end(), sample.begin(), sample.end());
    while (cinfo.next_scanline < 8) {
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&cinfo, &r, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::vector<std::uint8_t> out(buffer, buffer + size);
    // jpeg_mem_dest allocates with malloc and leaves the buffer to the caller, even after the
    // compressor is destroyed.
    std::free(buffer);
    return out;
}
}  // namespace

TEST(Jpeg, GreyAndAdobeCmykFilesComeOutIn24Bits) {
    struct Case {
        const char* what;
        J_COLOR_SPACE space;
        std::vector<std::uint8_t> sample;
        TPixel24 expected;
    };
    const Case cases[] = {
        {"grey", JCS_GRAYSCALE, {100}, MakePixel(100, 100, 100)},
        // Adobe stores ink inverted: full cyan ink, no black.
        {"cyan", JCS_CMYK, {0, 255, 255, 255}, MakePixel(0, 255, 255)},
        {"half black", JCS_CMYK, {255, 255, 255, 128}, MakePixel(128, 128, 128)},
    };
    // Stored values are inverted ink, so a channel at 255 takes nothing away. With 128 in the
    // black channel and 255 in the others, red, green and blue all come out near 128.
    for (const auto& c : cases) {
        const auto data = FlatJpeg(c.space, c.sample);
        TFastDIB pic;
        std::string error;
        ASSERT_TRUE(DecodeJpeg(data.data(), data.size(), pic, &error)) << c.what << ": " << error;
        const TPixel24 p = pic.PixelAt(4, 4);
        EXPECT_LE(std::abs(p.r - c.expected.r) + std::abs(p.g - c.expected.g) + std::abs(p.b - c.expected.b), 6)
            << c.what << " " << int(p.r) << "," << int(p.g) << "," << int(p.b);
    }
}

namespace {
// An APP1 EXIF segment whose first directory holds only the orientation tag.
std::string ExifSegment(int orientation, bool bigEndian) {
    // The explicit lengths are needed because the strings contain zero bytes, which would end them
    // early. Each header is the byte order mark, the number 42 and the offset 8, where the
    // directory starts right after the header.
    std::string tiff = bigEndian ? std::string("MM\0\x2A\0\0\0\x08", 8) : std::string("II\x2A\0\x08\0\0\0", 8);
    // Appends a 16-bit number in the chosen byte order: 0x0112 becomes 01 12 for "MM" and 12 01
    // for "II".
    auto u16 = [&](unsigned v) {
        tiff += bigEndian ? char(v >> 8) : char(v & 0xFF);
        tiff += bigEndian ? char(v & 0xFF) : char(v >> 8);
    };
    u16(1);       // one entry
    u16(0x0112);  // orientation
    u16(3);       // SHORT
    u16(1), u16(0);  // count 1
    // A SHORT sits in the first two bytes of the four-byte value field in either byte order, so
    // the padding follows it.
    u16(unsigned(orientation)), u16(0);
    tiff += std::string(4, '\0');  // no next directory
    const std::string body = std::string("Exif\0\0", 6) + tiff;
    // The segment length counts its own two bytes but not the marker: 6 bytes of "Exif" header and
    // 26 of TIFF data give 34. It is big-endian in both cases, whatever the order inside the TIFF
    // part.
    const std::size_t length = body.size() + 2;
    return std::string("\xFF\xE1", 2) + char(length >> 8) + char(length & 0xFF) + body;
}
}  // namespace

TEST(Jpeg, TheExifOrientationIsAppliedOnOpening) {
    // Six flat 8 x 8 blocks, three across and two down:  A B C / D E F.
    const TPixel24 colours[6] = {MakePixel(250, 0, 0),   MakePixel(0, 250, 0),   MakePixel(0, 0, 250),
                                 MakePixel(250, 250, 0), MakePixel(0, 250, 250), MakePixel(250, 0, 250)};
    TFastDIB pic(24, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 24; ++x) pic.PutPixel(y, x, colours[(y / 8) * 3 + x / 8]);
    std::vector<std::uint8_t> jpeg;
    ASSERT_TRUE(EncodeJpeg(pic, 100, jpeg, nullptr));
    // The blocks as shown, row by row, for each orientation.
    const std::vector<std::vector<int>> shown[9] = {
        {},
        {{0, 1, 2}, {3, 4, 5}},
        {{2, 1, 0}, {5, 4, 3}},
        {{5, 4, 3}, {2, 1, 0}},
        {{3, 4, 5}, {0, 1, 2}},
        {{0, 3}, {1, 4}, {2, 5}},
        {{3, 0}, {4, 1}, {5, 2}},
        {{5, 2}, {4, 1}, {3, 0}},
        {{2, 5}, {1, 4}, {0, 3}},
    };
    for (int orientation = 1; orientation <= 8; ++orientation) {
        for (bool bigEndian : {false, true}) {
            std::string bytes(jpeg.begin(), jpeg.end());
            bytes.insert(2, ExifSegment(orientation, bigEndian));
            TFastDIB back;
            std::string error;
            ASSERT_TRUE(DecodeJpeg(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), back, &error))
                << error;
            const auto& grid = shown[orientation];
            ASSERT_EQ(back.Height(), int(grid.size()) * 8) << orientation;
            ASSERT_EQ(back.Width(), int(grid[0].size()) * 8) << orientation;
            // The header alone tells the size as opened (tessellor info).
            const auto header = ReadPictureHeader(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), std::nullopt, &error);
            ASSERT_TRUE(header) << error;
            EXPECT_EQ(header->width, back.Width()) << orientation;
            EXPECT_EQ(header->height, back.Height()) << orientation;
            for (std::size_t r = 0; r < grid.size(); ++r)
                for (std::size_t c = 0; c < grid[r].size(); ++c) {
                    const TPixel24 got = back.PixelAt(int(r) * 8 + 4, int(c) * 8 + 4);
                    const TPixel24 want = colours[grid[r][c]];
                    EXPECT_LE(std::abs(got.r - want.r) + std::abs(got.g - want.g) + std::abs(got.b - want.b), 12)
                        << "orientation " << orientation << " block " << r << "," << c;
                }
        }
    }
}
