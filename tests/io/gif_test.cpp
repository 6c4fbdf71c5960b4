/*
 * Checks the GIF codec both ways, feeding the decoder files that giflib writes and reading the
 * encoder's output byte by byte. Stripes makes frames whose colour at any point follows from its
 * coordinates, and MakeGif passes them through giflib, whose output lands in a vector by way of
 * Append. The read tests decode those bytes whole, cut short or patched at known offsets. The
 * write tests cover the ordering of the colour table, the reduction to a palette, the extension
 * bytes and a round trip through a file on disk.
 */
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <gif_lib.h>
#include <gtest/gtest.h>

#include "io/gif_codec.h"
#include "io/image_files.h"
#include "support/test_support.h"

namespace {

// Output callback for giflib: UserData is the vector address given to EGifOpen. The return value
// must equal the length, because giflib takes any other count as a failed write.
int Append(GifFileType* gif, const GifByteType* buffer, int length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(gif->UserData);
    out->insert(out->end(), buffer, buffer + length);
    return length;
}

struct Frame {
    int left, top, width, height;
    // Row by row in display order, width * height entries, even for an interlaced frame; MakeGif
    // does the reordering.
    std::vector<std::uint8_t> indices;
    // A negative value writes no extension. Zero cannot mean "none", because index 0 is a valid
    // transparent colour.
    int transparent = -1;  // graphic control extension with this index
    bool interlaced = false;
};

// A hand-made GIF: a global table and the frames as given.
std::vector<std::uint8_t> MakeGif(int screenW, int screenH, const std::vector<TPixel24>& table,
                                  const std::vector<Frame>& frames) {
    std::vector<std::uint8_t> out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, Append, &error);
    // Graphic control extensions belong to GIF89a. The version has to be chosen before the screen
    // descriptor, since giflib writes the signature along with it.
    EGifSetGifVersion(gif, true);
    // giflib returns null unless the colour count is a power of two, so the table must hold 2, 4,
    // 8 ... entries; kTable has four.
    ColorMapObject* map = GifMakeMapObject(int(table.size()), nullptr);
    for (std::size_t i = 0; i < table.size(); ++i) map->Colors[i] = {table[i].r, table[i].g, table[i].b};
    EXPECT_NE(EGifPutScreenDesc(gif, screenW, screenH, 8, 0, map), GIF_ERROR);
    for (const Frame& f : frames) {
        if (f.transparent >= 0) {
            // The flag byte 1 says that an index is transparent, the next two bytes are a zero
            // delay, and the index comes last. The extension applies to the image after it, so it
            // is written before the descriptor.
            const GifByteType ext[4] = {1, 0, 0, GifByteType(f.transparent)};
            EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, ext);
        }
        // The null map gives the frame no table of its own, so its indices refer to the global
        // one.
        EGifPutImageDesc(gif, f.left, f.top, f.width, f.height, f.interlaced, nullptr);
        std::vector<int> order;
        if (f.interlaced) {
            // giflib only records the interlace flag, so the rows must be sent in the four-pass
            // order here. For height 11 that is 0 8, then 4, then 2 6 10, then 1 3 5 7 9.
            for (int start : {0, 4, 2, 1})
                for (int y = start; y < f.height; y += start == 0 || start == 4 ? 8 : start == 2 ? 4 : 2)
                    order.push_back(y);
        } else {
            for (int y = 0; y < f.height; ++y) order.push_back(y);
        }
        for (int y : order) {
            // A copy of the row is needed because EGifPutLine takes a writable pointer, while the
            // frame is const.
            std::vector<GifPixelType> line(f.indices.begin() + y * f.width, f.indices.begin() + (y + 1) * f.width);
            EXPECT_NE(EGifPutLine(gif, line.data(), f.width), GIF_ERROR);
        }
    }
    EGifCloseFile(gif, &error);
    // giflib made its own copy of the map for the screen descriptor, so this one is still ours to
    // free.
    GifFreeMapObject(map);
    return out;
}

const std::vector<TPixel24> kTable = {MakePixel(0, 0, 0), MakePixel(255, 0, 0), MakePixel(0, 255, 0),
                                      MakePixel(0, 0, 255)};

// The index is (x + y) % 4 counted from the frame's own corner, so neighbouring rows and columns
// differ: x = 3, y = 2 gives 1. The table must have at least four entries.
Frame Stripes(int left, int top, int w, int h) {
    Frame f{left, top, w, h, {}, -1, false};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) f.indices.push_back(std::uint8_t((x + y) % 4));
    return f;
}

bool Contains(const std::vector<std::uint8_t>& data, const std::vector<std::uint8_t>& part) {
    return std::search(data.begin(), data.end(), part.begin(), part.end()) != data.end();
}

}  // namespace

TEST(GifRead, FirstFrameExactly) {
    for (bool interlaced : {false, true}) {
        // Eleven rows put at least one row into each of the four interlace passes. The expected
        // picture is the same for both settings, since the decoder has to restore the display
        // order.
        Frame f = Stripes(0, 0, 5, 11);
        f.interlaced = interlaced;
        const auto data = MakeGif(5, 11, kTable, {f});
        TFastDIB pic;
        std::string error;
        ASSERT_TRUE(DecodeGif(data.data(), data.size(), pic, &error)) << error;
        ASSERT_EQ(pic.Width(), 5);
        ASSERT_EQ(pic.Height(), 11);
        for (int y = 0; y < 11; ++y)
            for (int x = 0; x < 5; ++x)
                ASSERT_EQ(pic.PixelAt(y, x), kTable[std::size_t((x + y) % 4)]) << interlaced << " " << x << "," << y;
    }
}

TEST(GifRead, TransparentPixelsTakeTheTransparentColour) {
    // A 6 x 5 screen with a 3 x 2 frame at (2, 1): what the frame leaves
    // uncovered shows the fill.
    Frame f = Stripes(2, 1, 3, 2);
    f.transparent = 2;
    const auto data = MakeGif(6, 5, kTable, {f});
    TFastDIB pic;
    ASSERT_TRUE(DecodeGif(data.data(), data.size(), pic, nullptr));
    ASSERT_EQ(pic.Width(), 6);
    ASSERT_EQ(pic.Height(), 5);
    EXPECT_EQ(pic.PixelAt(0, 0), kTable[2]);
    // PixelAt takes the row first: this is row 4, column 5, the far corner of the screen.
    EXPECT_EQ(pic.PixelAt(4, 5), kTable[2]);
    EXPECT_EQ(pic.PixelAt(1, 2), kTable[0]);  // frame (0, 0)
    EXPECT_EQ(pic.PixelAt(1, 3), kTable[1]);
    EXPECT_EQ(pic.PixelAt(2, 4), kTable[3]);  // frame (2, 1): index (2 + 1) % 4
    // Without transparency the uncovered part stays black.
    const auto plain = MakeGif(6, 5, kTable, {Stripes(2, 1, 3, 2)});
    ASSERT_TRUE(DecodeGif(plain.data(), plain.size(), pic, nullptr));
    EXPECT_EQ(pic.PixelAt(0, 0), MakePixel(0, 0, 0));
}

TEST(GifRead, ALaterFramesTransparencyDecidesTheFill) {
    // Only the second frame carries an extension, yet its index 3 must set the fill. At (1, 1) the
    // second frame would show index 2, green, so black proves that the first frame was drawn.
    Frame second = Stripes(0, 0, 2, 2);
    second.transparent = 3;
    const auto data = MakeGif(4, 4, kTable, {Stripes(1, 1, 2, 2), second});
    TFastDIB pic;
    ASSERT_TRUE(DecodeGif(data.data(), data.size(), pic, nullptr));
    EXPECT_EQ(pic.PixelAt(0, 0), kTable[3]);
    EXPECT_EQ(pic.PixelAt(1, 1), kTable[0]);  // the first frame is shown
}

TEST(GifRead, CutsAndDamageGiveMessages) {
    const auto data = MakeGif(17, 13, kTable, {Stripes(0, 0, 17, 13)});
    // The cuts fall before any byte, in the signature, in the screen descriptor (bytes 6 to 12),
    // in the image descriptor (bytes 25 to 34), in the pixel data, and just before its last byte.
    // The final two bytes are the block terminator and the trailer.
    for (std::size_t keep : {std::size_t(0), std::size_t(5), std::size_t(12), std::size_t(30), data.size() / 2,
                             data.size() - 3}) {
        // A picture with known content shows whether a failed decode touched it.
        TFastDIB pic = Flat(3, 3, MakePixel(1, 2, 3));
        std::string error;
        EXPECT_FALSE(DecodeGif(data.data(), keep, pic, &error)) << keep;
        EXPECT_FALSE(error.empty()) << keep;
        EXPECT_EQ(pic.Width(), 3) << "unchanged on failure";
    }
    // Only the trailer missing: the picture is whole.
    TFastDIB pic;
    EXPECT_TRUE(DecodeGif(data.data(), data.size() - 1, pic, nullptr));
    auto bad = data;
    bad[0] = 'J';
    std::string error;
    EXPECT_FALSE(DecodeGif(bad.data(), bad.size(), pic, &error));
    EXPECT_NE(error.find("GIF"), std::string::npos) << error;
    const auto empty = MakeGif(4, 4, kTable, {});
    EXPECT_FALSE(DecodeGif(empty.data(), empty.size(), pic, &error));
    EXPECT_EQ(error, "The GIF file holds no picture.");
}

TEST(GifRead, HugeSizesAreRefusedBeforeDecoding) {
    const auto good = MakeGif(8, 8, kTable, {Stripes(0, 0, 8, 8)});
    // Screen size at bytes 6..9; the image descriptor follows the 12-byte table.
    const std::size_t desc = 13 + 3 * 4;
    // Confirms that the image separator is where the arithmetic puts it, so that the patch below
    // hits the intended field.
    ASSERT_EQ(good[desc], 0x2C);
    struct Patch {
        const char* what;
        std::size_t at;
    };
    // Five bytes into the descriptor skips the separator and the two-byte left and top, which
    // leads to the width.
    for (Patch p : {Patch{"screen", 6}, Patch{"frame", desc + 5}}) {
        auto bad = good;
        // GIF numbers are little-endian: 0x20 + 0x4E * 256 = 32 + 19968 = 20000.
        bad[p.at] = 0x20, bad[p.at + 1] = 0x4E;  // 20000
        TFastDIB pic;
        std::string error;
        EXPECT_FALSE(DecodeGif(bad.data(), bad.size(), pic, &error)) << p.what;
        EXPECT_NE(error.find("too large"), std::string::npos) << p.what << ": " << error;
    }
}

TEST(GifWrite, OptimisingDropsMergesAndOrdersByUse) {
    PalettePicture pic;
    pic.width = 4, pic.height = 2;
    const TPixel24 A = MakePixel(1, 1, 1), B = MakePixel(2, 2, 2), C = MakePixel(3, 3, 3), D = MakePixel(4, 4, 4);
    pic.colours = {A, B, A, C, D};  // C unused; A twice
    // Entry 0 is used once and entry 2 twice, so A reaches its 3 uses only if duplicates are
    // merged before counting. Old indices 0 and 2 then become 0, 4 becomes 1 and 1 becomes 2.
    pic.indices = {0, 1, 2, 2, 4, 4, 1, 4};
    OptimiseColourTable(pic);
    // A: 3 uses, D: 3 uses, B: 2 uses; ties keep table order.
    EXPECT_EQ(pic.colours, (std::vector<TPixel24>{A, D, B}));
    EXPECT_EQ(pic.indices, (std::vector<std::uint8_t>{0, 2, 0, 0, 1, 1, 2, 1}));
}

TEST(GifWrite, ReductionKeepsTo236ColoursMostUsedFirst) {
    TFastDIB pic = Gradient(40, 40, 0, 0, 0);  // 1600 colours
    // Paints 15 of the 40 columns in one colour, 600 of 1600 pixels, so that this colour has to
    // lead the reduced table.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 15; ++x) pic.PutPixel(y, x, MakePixel(200, 30, 90));
    PalettePicture reduced;
    std::string error;
    ASSERT_TRUE(ReduceForGif(pic, reduced, &error)) << error;
    ASSERT_LE(reduced.colours.size(), 236u);
    EXPECT_GT(reduced.colours.size(), 50u);
    std::vector<int> uses(reduced.colours.size());
    // at() throws on an index beyond the table, which fails the test instead of writing out of
    // bounds.
    for (auto i : reduced.indices) ++uses.at(i);
    for (std::size_t i = 1; i < uses.size(); ++i) EXPECT_GE(uses[i - 1], uses[i]) << i;
    // The counts never rise along the table, so a used last entry means that no entry is unused.
    EXPECT_GT(uses.back(), 0);
    std::set<std::tuple<int, int, int>> distinct;
    for (const auto& c : reduced.colours) distinct.insert({c.r, c.g, c.b});
    EXPECT_EQ(distinct.size(), reduced.colours.size()) << "duplicates merged";
    const TPixel24 top = reduced.colours[0];
    EXPECT_LE(std::abs(top.r - 200) + std::abs(top.g - 30) + std::abs(top.b - 90), 12);
}

// In the extension, 21 F9 is followed by the size 4, the flags, two delay bytes, the index and a
// terminator. Byte 10 of the file holds the table flag 0x80 and a size code n for 2^(n+1) entries,
// so three colours padded to four give 0x81.
TEST(GifWrite, GraphicControlExtensionAsAsked) {
    PalettePicture pic;
    pic.width = 3, pic.height = 1;
    pic.colours = {MakePixel(9, 9, 9), MakePixel(7, 7, 7), MakePixel(5, 5, 5)};
    pic.indices = {0, 1, 2};
    std::vector<std::uint8_t> none, opaque, clear;
    ASSERT_TRUE(EncodeGif(pic, GifTransparency::NoExtension, 0, none, nullptr));
    ASSERT_TRUE(EncodeGif(pic, GifTransparency::Opaque, 0, opaque, nullptr));
    ASSERT_TRUE(EncodeGif(pic, GifTransparency::Transparent, 258, clear, nullptr));
    for (const auto* d : {&none, &opaque, &clear}) EXPECT_EQ(std::string(d->begin(), d->begin() + 6), "GIF89a");
    EXPECT_FALSE(Contains(none, {0x21, 0xF9}));
    EXPECT_TRUE(Contains(opaque, {0x21, 0xF9, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00}));
    EXPECT_TRUE(Contains(clear, {0x21, 0xF9, 0x04, 0x01, 0x00, 0x00, 0x02, 0x00}));  // low byte of 258
    // The table is padded to four entries; the colours read back exactly.
    EXPECT_EQ(none[10] & 0x87, 0x81);
    TFastDIB back;
    ASSERT_TRUE(DecodeGif(none.data(), none.size(), back, nullptr));
    EXPECT_EQ(back.PixelAt(0, 0), MakePixel(9, 9, 9));
    EXPECT_EQ(back.PixelAt(0, 2), MakePixel(5, 5, 5));
}

TEST(GifFiles, SavedThroughTheExtensionAndReadBack) {
    const std::string file = TempFolder() + "/tile.gif";
    const TFastDIB pic = Gradient(17, 13);
    std::string error;
    ASSERT_TRUE(SaveImageFile(file, pic, &error)) << error;
    EXPECT_EQ(ReadFile(file).substr(0, 6), "GIF89a");
    TFastDIB back;
    ASSERT_TRUE(LoadImageFile(file, back, &error)) << error;
    ASSERT_EQ(back.Width(), 17);
    ASSERT_EQ(back.Height(), 13);
    long total = 0;
    for (int y = 0; y < 13; ++y)
        for (int x = 0; x < 17; ++x) {
            const TPixel24 p = pic.PixelAt(y, x), q = back.PixelAt(y, x);
            total += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
        }
    // Dithering may move single pixels far, so only the mean is bounded: the three channel
    // differences summed, averaged over 221 pixels.
    EXPECT_LT(total / (17 * 13), 12) << "dithered, but close";
}
