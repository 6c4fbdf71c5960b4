#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>

#include <gtest/gtest.h>

#include "io/bmp_codec.h"
#include "io/image_files.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

// TESSELLOR_TESTDATA has to be defined by the build as a string literal. The trailing slash lets
// tests append names such as g/rgb24.bmp directly.
const std::string kSuite = std::string(TESSELLOR_TESTDATA) + "/bmpsuite/";
// The default background for Decode and Suite. It differs from the red and green of the small
// pictures, so a pixel the file never sets can be told from a painted one.
constexpr TPixel24 kMagenta = MakePixel(255, 0, 255);

// Low byte first, as BMP files store numbers: 0x0821 becomes 0x21, 0x08. The casts drop the higher
// bits.
void Put16(std::vector<std::uint8_t>& v, unsigned x) {
    v.push_back(std::uint8_t(x));
    v.push_back(std::uint8_t(x >> 8));
}
// Writes the low half first, which keeps all four bytes in little-endian order.
void Put32(std::vector<std::uint8_t>& v, std::uint32_t x) {
    Put16(v, x & 0xFFFF);
    Put16(v, x >> 16);
}

// A BMP with a 40-byte header; `tables` (bit masks, colours) follows it.
std::vector<std::uint8_t> MakeBmp(std::int32_t w, std::int32_t h, int bpp, std::uint32_t compression,
                                  const std::vector<std::uint8_t>& tables, const std::vector<std::uint8_t>& pixels,
                                  std::uint32_t coloursUsed = 0) {
    std::vector<std::uint8_t> v{'B', 'M'};
    // Pixels start after the 14-byte file header, the 40-byte info header and the tables; with the
    // 8 bytes of RedGreen that is 62. Nothing here pads rows, so callers have to supply
    // uncompressed rows already filled up to a multiple of 4 bytes.
    const std::uint32_t offset = 14 + 40 + std::uint32_t(tables.size());
    Put32(v, offset + std::uint32_t(pixels.size()));
    Put32(v, 0);
    Put32(v, offset);
    Put32(v, 40);
    // The cast keeps the bit pattern of a negative size, so -3 reaches the reader as -3. The
    // refusal test depends on that.
    Put32(v, std::uint32_t(w));
    Put32(v, std::uint32_t(h));
    Put16(v, 1);
    Put16(v, unsigned(bpp));
    Put32(v, compression);
    Put32(v, std::uint32_t(pixels.size()));
    Put32(v, 2835);
    Put32(v, 2835);
    Put32(v, coloursUsed);
    Put32(v, 0);
    v.insert(v.end(), tables.begin(), tables.end());
    v.insert(v.end(), pixels.begin(), pixels.end());
    return v;
}

// The three masks go in the order red, green, blue, directly after the 40-byte header when the
// compression value is 3.
std::vector<std::uint8_t> Masks(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    std::vector<std::uint8_t> v;
    Put32(v, r);
    Put32(v, g);
    Put32(v, b);
    return v;
}

// Two colours: red, then green.
std::vector<std::uint8_t> RedGreen() { return {0, 0, 255, 0, 0, 255, 0, 0}; }

// The stream is a temporary that closes at the end of the statement, so the file is complete
// before its path is returned. Binary mode keeps bytes of value 10 from being changed on Windows.
std::string WriteTemp(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    const std::string path = TempFolder() + "/" + name;
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return path;
}

bool Decode(const std::vector<std::uint8_t>& bytes, TFastDIB& pic, std::string* error = nullptr,
            TPixel24 background = kMagenta) {
    return DecodeBmp(bytes.data(), bytes.size(), background, pic, error);
}

// The sizes are compared first, because the row comparison reads a.Width() pixels from both
// pictures. Comparing pixels by row leaves out any padding at the row ends.
bool Same(const TFastDIB& a, const TFastDIB& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
    for (int y = 0; y < a.Height(); ++y)
        if (!std::equal(a.PixelRow(y), a.PixelRow(y) + a.Width(), b.PixelRow(y))) return false;
    return true;
}

// A failed load is reported with the file's name and message, and the test then continues with the
// picture as it is.
TFastDIB Suite(const std::string& name, TPixel24 background = kMagenta) {
    TFastDIB pic;
    std::string error;
    EXPECT_TRUE(LoadImageFile(kSuite + name, pic, &error, background)) << name << ": " << error;
    return pic;
}

std::vector<std::uint8_t> FileBytes(const std::string& path) {
    const std::string s = ReadFile(path);
    return {s.begin(), s.end()};
}

}  // namespace

// Up to 8 bits the pattern is repeated to fill the byte: 5 in three bits is 101, giving 10110110 =
// 182. Wider values are scaled and rounded: 3 of 1023 is 0.75 and becomes 1, while 2 is just under
// a half and becomes 0.
TEST(BmpCodec, ChannelsAreWidenedByBitReplicationAndNarrowedByRounding) {
    struct Case {
        std::uint32_t value;
        int bits;
        int expected;
    };
    const Case cases[] = {
        {31, 5, 255}, {1, 5, 8},     {16, 5, 132}, {63, 6, 255},  {32, 6, 130}, {1, 1, 255}, {0, 1, 0},
        {2, 2, 170},  {5, 3, 182},   {15, 4, 255}, {200, 8, 200}, {1023, 10, 255},
        {512, 10, 128}, {3, 10, 1},  {2, 10, 0},  {4095, 12, 255}, {0, 12, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(WidenChannel(c.value, c.bits), c.expected) << c.value << "/" << c.bits;
}

// Shifting alone would turn the 5-bit maximum 31 into 248 and leave white slightly grey; with
// repeated bits it reaches 255. The low pixel shows the other end: 1 becomes 8 in five bits, 4 in
// six and 17 in four.
TEST(BmpCodec, SixteenBitWhiteStaysWhite) {
    struct Case {
        std::uint32_t compression;
        std::vector<std::uint8_t> masks;
        unsigned white, low;  // the brightest pixel and one with 1 in each channel
        TPixel24 lowPixel;
    };
    const Case cases[] = {
        {0, {}, 0x7FFF, 0x0421, MakePixel(8, 8, 8)},
        {3, Masks(0xF800, 0x07E0, 0x001F), 0xFFFF, 0x0821, MakePixel(8, 4, 8)},
        {3, Masks(0x0F00, 0x00F0, 0x000F), 0x0FFF, 0x0111, MakePixel(17, 17, 17)},
    };
    for (const auto& c : cases) {
        // Two 16-bit pixels fill exactly 4 bytes, so the row needs no padding.
        std::vector<std::uint8_t> px;
        Put16(px, c.white);
        Put16(px, c.low);
        TFastDIB pic;
        std::string error;
        ASSERT_TRUE(Decode(MakeBmp(2, 1, 16, c.compression, c.masks, px), pic, &error)) << error;
        EXPECT_EQ(pic.PixelAt(0, 0), MakePixel(255, 255, 255)) << c.white;
        EXPECT_EQ(pic.PixelAt(0, 1), c.lowPixel) << c.low;
    }
}

TEST(BmpCodec, RleSkipsShowTheBackgroundAndRowsRunBottomUp) {
    // Bottom row: three of colour 1; top row: skip one, one of colour 0, end.
    const std::vector<std::uint8_t> rle{3, 1, 0, 0, 0, 2, 1, 0, 1, 0, 0, 1};
    // In byte pairs: 3, 1 is the run; 0, 0 ends the row; 0, 2 followed by 1, 0 moves one right and
    // none up; 1, 0 is a single pixel; 0, 1 ends the picture.
    TFastDIB pic;
    std::string error;
    ASSERT_TRUE(Decode(MakeBmp(3, 2, 8, 1, RedGreen(), rle, 2), pic, &error)) << error;
    const TPixel24 red = MakePixel(255, 0, 0), green = MakePixel(0, 255, 0);
    // Row 0 is the top of the picture, although the data began with the bottom row. The skipped
    // pixel and the one never reached both show the background.
    EXPECT_EQ(pic.PixelAt(0, 0), kMagenta);
    EXPECT_EQ(pic.PixelAt(0, 1), red);
    EXPECT_EQ(pic.PixelAt(0, 2), kMagenta);
    for (int x = 0; x < 3; ++x) EXPECT_EQ(pic.PixelAt(1, x), green);
    // The same picture in RLE4: a literal run of two, then a run of one.
    const std::vector<std::uint8_t> rle4{0, 3, 0x11, 0x10, 0, 0, 0, 2, 1, 0, 1, 0, 0, 1};
    // Here 0, 3 announces three literal pixels packed two to a byte: 0x11, 0x10 gives colour 1
    // three times, and the last half byte is filler.
    TFastDIB pic4;
    ASSERT_TRUE(Decode(MakeBmp(3, 2, 4, 2, RedGreen(), rle4, 2), pic4, &error)) << error;
    EXPECT_TRUE(Same(pic, pic4));
}

// Each file has one thing wrong, and the error must contain both the path and words that fit that
// particular fault, so one check cannot stand in for another.
TEST(BmpCodec, DamagedAndLyingFilesAreRefusedInWordsNamingTheFile) {
    // The header claims 100000 rows of 300000 bytes, 30000000000 in all, which does not fit in 32
    // bits. The size has to be refused without wrapping round to a small number.
    std::vector<std::uint8_t> big = MakeBmp(100000, 100000, 24, 0, {}, {1, 2, 3, 4});
    std::vector<std::uint8_t> wrongSize = MakeBmp(2, 2, 24, 0, {}, std::vector<std::uint8_t>(16));
    // Byte 14 is the lowest byte of the info header's size, right behind the file header, so this
    // turns 40 into 66.
    wrongSize[14] = 66;
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* words;
    };
    // Some of the numbers: cut.bmp needs 4 rows of 12 bytes but has 40 instead of 48; rlewide.bmp
    // has a run of 4 in a row of 3; rledelta.bmp moves 5 rows up in a picture of 2; index.bmp uses
    // colour 7 from a table of 2.
    const Case cases[] = {
        {"cut.bmp", MakeBmp(4, 4, 24, 0, {}, std::vector<std::uint8_t>(40)), "cut short"},
        {"rleshort.bmp", MakeBmp(3, 2, 8, 1, RedGreen(), {3, 1, 0, 0}, 2), "runs out"},
        {"rlewide.bmp", MakeBmp(3, 2, 8, 1, RedGreen(), {4, 1, 0, 1}, 2), "outside the picture"},
        {"rledelta.bmp", MakeBmp(3, 2, 8, 1, RedGreen(), {0, 2, 0, 5, 0, 1}, 2), "outside the picture"},
        {"huge.bmp", big, "too large"},
        {"negative.bmp", MakeBmp(-3, 2, 24, 0, {}, std::vector<std::uint8_t>(24)), "-3 x 2"},
        {"index.bmp", MakeBmp(2, 1, 8, 0, RedGreen(), {0, 7, 0, 0}, 2), "colour number 7"},
        {"header.bmp", wrongSize, "66 bytes"},
        {"tiny.bmp", {'B', 'M', 0, 0}, "too short"},
        {"notbmp.bmp", {'X', 'Y', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "not a bitmap"},
        {"bits.bmp", MakeBmp(2, 1, 7, 0, {}, {0, 0, 0, 0}), "7 bits per pixel"},
        {"mask.bmp", MakeBmp(2, 1, 16, 3, Masks(0xF800, 0x07E0, 0), {0, 0, 0, 0}), "blue bit mask is empty"},
        {"gaps.bmp", MakeBmp(2, 1, 16, 3, Masks(0xF000, 0x0F0F, 0x00F0), {0, 0, 0, 0}), "one run of bits"},
        {"empty.bmp", {}, "empty"},
    };
    for (const auto& c : cases) {
        const std::string path = WriteTemp(c.name, c.bytes);
        // Starts with a known picture, so the checks below can see whether a failed load touched
        // its size or its pixels.
        TFastDIB pic = Flat(3, 3, MakePixel(1, 2, 3));
        std::string error;
        EXPECT_FALSE(LoadImageFile(path, pic, &error)) << c.name;
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_NE(error.find(c.words), std::string::npos) << c.name << ": " << error;
        EXPECT_EQ(pic.Width(), 3) << c.name << " changed the picture";
        EXPECT_EQ(pic.PixelAt(0, 0), MakePixel(1, 2, 3)) << c.name;
    }
    // Complete rows whose end mark is missing lose nothing.
    TFastDIB pic;
    // The single row of three is complete, so the missing end mark is forgiven. In rleshort.bmp
    // above, the mark is missing too, but so is the top row, and that is refused.
    EXPECT_TRUE(Decode(MakeBmp(3, 1, 8, 1, RedGreen(), {3, 0, 0, 0}, 2), pic));
}

// Every file not listed here has to open, so a newly added sample that should be refused needs an
// entry with a word of its message.
TEST(BmpSuite, EveryFileOpensOrIsRefusedTheSameWayOnEveryRun) {
    // The refusals, with a word of each message; every other file opens.
    const std::map<std::string, std::string> refused = {
        {"b/badbitcount.bmp", "30000 bits per pixel"},
        {"b/badheadersize.bmp", "66 bytes"},
        {"b/badpalettesize.bmp", "colour table claims"},
        {"b/badplanes.bmp", "colour planes"},
        {"b/badrle.bmp", "outside the picture"},
        {"b/badrle4.bmp", "outside the picture"},
        {"b/badrle4bis.bmp", "outside the picture"},
        {"b/badrle4ter.bmp", "outside the picture"},
        {"b/badrlebis.bmp", "outside the picture"},
        {"b/badrleter.bmp", "outside the picture"},
        {"b/badwidth.bmp", "-127 x 64"},
        {"b/pal8badindex.bmp", "colour number"},
        {"b/reallybig.bmp", "too large"},
        {"b/rgb16-880.bmp", "blue bit mask is empty"},
        {"b/rletopdown.bmp", "top-down"},
        {"b/shortfile.bmp", "cut short"},
        {"q/pal1huffmsb.bmp", "Huffman"},
        {"q/rgba64.bmp", "64 bits per pixel"},
    };
    // Counts the files actually read. The check after the loops keeps the test from passing when
    // the sample folders are nearly empty.
    int files = 0;
    for (const char* sub : {"b", "g", "q"}) {
        for (const auto& e : fs::directory_iterator(kSuite + sub)) {
            if (e.path().extension() != ".bmp") continue;
            ++files;
            const std::string name = std::string(sub) + "/" + e.path().filename().string();
            // Loading twice into separate pictures shows up pixels that were never set, since such
            // memory may differ between the two. The messages are compared for the same reason.
            TFastDIB first, second;
            std::string error, again;
            const bool ok = LoadImageFile(e.path().string(), first, &error, kMagenta);
            const bool okAgain = LoadImageFile(e.path().string(), second, &again, kMagenta);
            EXPECT_EQ(ok, okAgain) << name;
            EXPECT_EQ(error, again) << name;
            const auto r = refused.find(name);
            if (r == refused.end()) {
                EXPECT_TRUE(ok) << name << ": " << error;
                EXPECT_TRUE(Same(first, second)) << name << " differs from one run to the next";
            } else {
                EXPECT_FALSE(ok) << name;
                EXPECT_NE(error.find(r->second), std::string::npos) << name << ": " << error;
                EXPECT_NE(error.find(e.path().string()), std::string::npos) << error;
            }
        }
    }
    EXPECT_GT(files, 80);
}

// One picture stored in many ways: palette, run-length, top-down and different header sizes. Each
// file is compared only with the first of its group, which is enough to make the whole group
// equal.
TEST(BmpSuite, EachWayOfStoringTheDrawingGivesItsPixels) {
    // Files that hold the same picture as the first of their row, pixel for pixel.
    const std::vector<std::vector<const char*>> groups = {
        {"g/pal8.bmp", "g/pal8-0.bmp", "g/pal8topdown.bmp", "g/pal8rle.bmp", "g/pal8v4.bmp", "g/pal8v5.bmp",
         "g/pal8os2.bmp", "q/pal8os2sp.bmp", "q/pal8os2-hs.bmp", "q/pal8os2-sz.bmp", "q/pal8os2v2.bmp",
         "q/pal8os2v2-16.bmp", "q/pal8os2v2-40sz.bmp", "q/pal8os2v2-sz.bmp", "q/pal8offs.bmp",
         "q/pal8oversizepal.bmp"},
        {"g/pal4.bmp", "g/pal4rle.bmp"},
        {"g/pal1.bmp", "b/baddens1.bmp", "b/baddens2.bmp", "b/badfilesize.bmp", "b/badbitssize.bmp"},
        {"g/rgb24.bmp", "g/rgb24pal.bmp", "g/rgb32.bmp", "g/rgb32bf.bmp", "g/rgb32bfdef.bmp", "q/rgb32h52.bmp",
         "q/rgb32-xbgr.bmp", "q/rgb32fakealpha.bmp", "q/rgb24largepal.bmp",
         "q/rgb24lprof.bmp", "q/rgb24prof.bmp", "q/rgb24png.bmp"},
    };
    for (const auto& group : groups) {
        const TFastDIB first = Suite(group[0]);
        for (std::size_t i = 1; i < group.size(); ++i) {
            EXPECT_TRUE(Same(first, Suite(group[i]))) << group[i] << " differs from " << group[0];
        }
    }
}

TEST(BmpSuite, SixteenBitFilesWidenTheTwentyFourBitDrawing) {
    // Each channel value is a widened n-bit value close to the 24-bit
    // drawing's, and white stays white.
    const TFastDIB rgb24 = Suite("g/rgb24.bmp");
    struct Case {
        const char* name;
        int r, g, b;  // bits of each channel
    };
    const Case cases[] = {{"g/rgb16.bmp", 5, 5, 5}, {"g/rgb16bfdef.bmp", 5, 5, 5}, {"g/rgb16-565.bmp", 5, 6, 5},
                          {"g/rgb16-565pal.bmp", 5, 6, 5}, {"q/rgb16faketrns.bmp", 5, 5, 5},
                          {"q/rgba16-4444.bmp", 4, 4, 4}};
    // True when v is a value that widening can produce. With 5 bits, 132 gives 16 and widens back
    // to 132, while 130 also gives 16 and so fails. This catches channels that were only shifted
    // or scaled differently.
    auto widened = [](int v, int bits) { return WidenChannel(std::uint32_t(v) >> (8 - bits), bits) == v; };
    for (const auto& c : cases) {
        const TFastDIB pic = Suite(c.name);
        int whites = 0, bad = 0;
        for (int y = 0; y < pic.Height(); ++y)
            for (int x = 0; x < pic.Width(); ++x) {
                const TPixel24 want = rgb24.PixelAt(y, x), got = pic.PixelAt(y, x);
                // This file has transparency, so its pixels are not compared with the 24-bit
                // drawing, and pure background is left out. The name is made a string so that the
                // text is compared, not the pointers.
                if (c.name == std::string("q/rgba16-4444.bmp")) {
                    if (!(got == kMagenta)) bad += !widened(got.r, 4) || !widened(got.g, 4) || !widened(got.b, 4);
                    continue;
                }
                bad += !widened(got.r, c.r) || !widened(got.g, c.g) || !widened(got.b, c.b);
                // A margin of 8 covers the lost low bits: 15 cut to five bits is 1, which widens
                // to 8, a difference of 7. One pixel may add to the count twice, but only zero
                // passes.
                bad += std::abs(got.r - want.r) > 8 || std::abs(got.g - want.g) > 8 || std::abs(got.b - want.b) > 8;
                if (want == MakePixel(255, 255, 255)) {
                    ++whites;
                    EXPECT_EQ(got, want) << c.name << " at " << x << "," << y;
                }
            }
        EXPECT_EQ(bad, 0) << c.name;
        if (c.name != std::string("q/rgba16-4444.bmp")) {
            // Without at least one white pixel the exact check above would never have run. The
            // 4444 file skips that check and so counts none.
            EXPECT_GT(whites, 0) << c.name;
        }
    }
}

// Works out the expected pixels from the raw bytes of the file and repeats it for three
// backgrounds, so a reader that ignores the background or mixes up its channels cannot match them
// all.
TEST(BmpSuite, AlphaIsComposedOverTheBackground) {
    // rgba32-1.bmp: a 124-byte header, bit masks for blue, green, red and
    // alpha in the bytes of each pixel in that order, rows bottom-up.
    const std::vector<std::uint8_t> raw = FileBytes(kSuite + "q/rgba32-1.bmp");
    for (TPixel24 bg : {MakePixel(255, 255, 255), MakePixel(0, 0, 0), MakePixel(10, 200, 30)}) {
        const TFastDIB pic = Suite("q/rgba32-1.bmp", bg);
        ASSERT_EQ(pic.Width(), 127);
        int partial = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 127; ++x) {
                // Pixels begin at 14 + 124 = 138 and a row takes 127 x 4 = 508 bytes. The file
                // stores the bottom row first, so picture row y is file row 63 - y.
                const std::uint8_t* p = raw.data() + 138 + (63 - y) * 508 + 4 * x;
                const int a = p[3];
                // Counts pixels that are not fully opaque; without any, the comparison would say
                // nothing about blending.
                partial += a != 255;
                // Adding 127 before the division rounds to the nearest value. Channel 200 with
                // alpha 128 over 10 gives (25600 + 1270 + 127) / 255 = 105. Alpha 255 returns the
                // file's colour and alpha 0 the background.
                auto blend = [&](int c, int b) { return std::uint8_t((c * a + b * (255 - a) + 127) / 255); };
                ASSERT_EQ(pic.PixelAt(y, x), (TPixel24{blend(p[0], bg.b), blend(p[1], bg.g), blend(p[2], bg.r)}))
                    << x << "," << y;
            }
        EXPECT_GT(partial, 0);
    }
    // A 32-bit file without an alpha mask ignores the fourth byte.
    EXPECT_TRUE(Same(Suite("q/rgb32fakealpha.bmp", MakePixel(0, 0, 0)), Suite("g/rgb24.bmp")));
}

// --- Plain BMP files read straight into the surface ------------------------------------

namespace {

// Every byte of the two surfaces, the row padding too.
bool SameBytes(const TFastDIB& a, const TFastDIB& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height() || a.Stride() != b.Stride()) return false;
    return a.Empty() || std::memcmp(a.Bits(), b.Bits(), static_cast<std::size_t>(a.ImageBytes())) == 0;
}

// 24-bit rows of w x h with every byte different, the row padding included
// (the decoder leaves that 0 whatever the file holds).
std::vector<std::uint8_t> Rows24(int w, int h) {
    const int stride = (3 * w + 3) / 4 * 4;
    std::vector<std::uint8_t> v(static_cast<std::size_t>(stride) * h);
    for (std::size_t i = 0; i < v.size(); ++i) v[i] = static_cast<std::uint8_t>(i * 7 + 3);
    return v;
}

// The same file with a header of `size` bytes (40, 52, 56, 108 or 124) and
// `gap` bytes between the header and the pixels.
std::vector<std::uint8_t> WithHeader(std::vector<std::uint8_t> bmp, std::uint32_t size, std::uint32_t gap = 0) {
    std::vector<std::uint8_t> extra(size - 40 + gap, 0x5A);
    bmp[14] = std::uint8_t(size);
    bmp.insert(bmp.begin() + 54, extra.begin(), extra.end());
    const std::uint32_t offset = 54 + std::uint32_t(extra.size());
    for (int i = 0; i < 4; ++i) bmp[10 + i] = std::uint8_t(offset >> (8 * i));
    return bmp;
}

}  // namespace

TEST(PlainBmpFile, GivesTheDecodersBytesOrLeavesTheFileToIt) {
    const struct {
        std::string name;
        std::vector<std::uint8_t> bytes;
        bool plain;
    } cases[] = {
        {"bottom-up", MakeBmp(5, 3, 24, 0, {}, Rows24(5, 3)), true},
        {"top-down", MakeBmp(6, -4, 24, 0, {}, Rows24(6, 4)), true},
        {"one pixel", MakeBmp(1, 1, 24, 0, {}, Rows24(1, 1)), true},
        {"no padding", MakeBmp(4, 2, 24, 0, {}, Rows24(4, 2)), true},
        {"header 108", WithHeader(MakeBmp(7, 5, 24, 0, {}, Rows24(7, 5)), 108), true},
        {"header 124 and a gap", WithHeader(MakeBmp(3, 9, 24, 0, {}, Rows24(3, 9)), 124, 10), true},
        {"header 52", WithHeader(MakeBmp(2, 2, 24, 0, {}, Rows24(2, 2)), 52), true},
        {"bytes after the rows", [] {
             auto v = MakeBmp(5, 3, 24, 0, {}, Rows24(5, 3));
             v.insert(v.end(), 17, 0xEE);
             return v;
         }(), true},
        {"cut short by one byte", [] {
             auto v = MakeBmp(5, 3, 24, 0, {}, Rows24(5, 3));
             v.pop_back();
             return v;
         }(), false},
        {"32 bits", MakeBmp(2, 2, 32, 0, {}, std::vector<std::uint8_t>(16, 9)), false},
        {"8 bits", MakeBmp(4, 1, 8, 0, RedGreen(), {0, 1, 0, 1}), false},
        {"RLE8", MakeBmp(2, 1, 8, 1, RedGreen(), {2, 1, 0, 1}), false},
        {"no pixel data", MakeBmp(5, 3, 24, 0, {}, {}), false},
        {"zero width", MakeBmp(0, 3, 24, 0, {}, Rows24(1, 3)), false},
    };
    for (const auto& c : cases) {
        const std::string path = WriteTemp("plain.bmp", c.bytes);
        TFastDIB fast = BusyPicture(2, 2);
        const TFastDIB before = fast;
        const bool read = ReadPlainBmpFile(path, fast);
        EXPECT_EQ(read, c.plain) << c.name;
        std::string decodeError;
        TFastDIB decoded;
        const bool decodes = Decode(c.bytes, decoded, &decodeError);
        if (read) {
            ASSERT_TRUE(decodes) << c.name;
            EXPECT_TRUE(SameBytes(fast, decoded)) << c.name;
        } else {
            EXPECT_TRUE(SameBytes(fast, before)) << c.name << ": a refusal leaves the picture as it was";
        }
        // Opening the file gives the decoder's answer either way.
        TFastDIB opened;
        std::string error;
        EXPECT_EQ(LoadImageFile(path, opened, &error), decodes) << c.name;
        if (decodes) EXPECT_TRUE(SameBytes(opened, decoded)) << c.name;
        else EXPECT_NE(error.find(decodeError), std::string::npos) << c.name << ": " << error;
    }
    TFastDIB none;
    EXPECT_FALSE(ReadPlainBmpFile(TempFolder() + "/no such file.bmp", none));
}

TEST(PlainBmpFile, TheSuitesFilesReadAsTheDecoderReadsThem) {
    int plain = 0;
    for (const char* folder : {"g", "q", "b"})
        for (const auto& entry : fs::directory_iterator(kSuite + folder)) {
            const std::string path = entry.path().string();
            TFastDIB fast;
            if (!ReadPlainBmpFile(path, fast)) continue;
            ++plain;
            const std::vector<std::uint8_t> bytes = FileBytes(path);
            TFastDIB decoded;
            ASSERT_TRUE(Decode(bytes, decoded)) << path;
            EXPECT_TRUE(SameBytes(fast, decoded)) << path;
        }
    EXPECT_GE(plain, 1);  // rgb24.bmp at least
}
