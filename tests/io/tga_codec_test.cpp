// The TGA decoder on small hand-made files: each picture type, depth, row
// and column order, run-length packets, the colour map, alpha over the
// background, and each refusal with its message.

#include "io/tga_codec.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace {

struct TgaFile {
    int type = 2, bits = 24, descriptor = 0, width = 2, height = 2;
    std::string id{};
    int mapFirst = 0, mapLength = 0, mapBits = 0;
    std::string map{}, pixels{};

    std::string Bytes() const {
        std::string t(18, '\0');
        t[0] = char(id.size());
        t[1] = char(mapBits ? 1 : 0);
        t[2] = char(type);
        t[3] = char(mapFirst & 0xFF), t[4] = char(mapFirst >> 8);
        t[5] = char(mapLength & 0xFF), t[6] = char(mapLength >> 8);
        t[7] = char(mapBits);
        t[12] = char(width & 0xFF), t[13] = char(width >> 8);
        t[14] = char(height & 0xFF), t[15] = char(height >> 8);
        t[16] = char(bits);
        t[17] = char(descriptor);
        return t + id + map + pixels;
    }
};

std::string B(std::initializer_list<int> bytes) {
    std::string s;
    for (int b : bytes) s += char(b);
    return s;
}

const TPixel24 kBg = MakePixel(0, 100, 200);  // red, green, blue

// The blend of channel c at alpha a over background channel bg.
int Over(int c, int a, int bg) { return (c * a + bg * (255 - a) + 127) / 255; }

struct GoodCase {
    const char* what;
    TgaFile file;
    // Top row first, left to right, as red, green, blue.
    std::vector<TPixel24> rows;
};

TPixel24 P(int r, int g, int b) { return MakePixel(r, g, b); }

const std::vector<GoodCase>& GoodCases() {
    static const std::vector<GoodCase> cases = {
        {"true colour, bottom row first",
         {.pixels = B({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12})},
         {P(9, 8, 7), P(12, 11, 10), P(3, 2, 1), P(6, 5, 4)}},
        {"true colour, top row first, right to left",
         {.descriptor = 0x30, .pixels = B({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12})},
         {P(6, 5, 4), P(3, 2, 1), P(12, 11, 10), P(9, 8, 7)}},
        {"an id field is skipped",
         {.descriptor = 0x20, .id = "tile", .pixels = B({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12})},
         {P(3, 2, 1), P(6, 5, 4), P(9, 8, 7), P(12, 11, 10)}},
        {"run-length: a run of three, then one raw pixel",
         {.type = 10, .descriptor = 0x20, .pixels = B({0x82, 1, 2, 3, 0x00, 4, 5, 6})},
         {P(3, 2, 1), P(3, 2, 1), P(3, 2, 1), P(6, 5, 4)}},
        {"colour-mapped, the map starting at entry 1",
         {.type = 1, .bits = 8, .descriptor = 0x20, .mapFirst = 1, .mapLength = 2, .mapBits = 24,
          .map = B({10, 20, 30, 40, 50, 60}), .pixels = B({1, 2, 2, 1})},
         {P(30, 20, 10), P(60, 50, 40), P(60, 50, 40), P(30, 20, 10)}},
        {"grey, 8 bits",
         {.type = 3, .bits = 8, .descriptor = 0x20, .pixels = B({0, 7, 128, 255})},
         {P(0, 0, 0), P(7, 7, 7), P(128, 128, 128), P(255, 255, 255)}},
        {"grey with alpha over the background",
         {.type = 3, .bits = 16, .descriptor = 0x28, .pixels = B({200, 255, 200, 0, 200, 128, 90, 255})},
         {P(200, 200, 200), P(0, 100, 200), P(Over(200, 128, 0), Over(200, 128, 100), Over(200, 128, 200)),
          P(90, 90, 90)}},
        {"5-bit channels widened; the alpha bit clear everywhere is ignored",
         {.bits = 16, .descriptor = 0x21, .pixels = B({0x1F, 0x00, 0xE0, 0x03, 0x00, 0x7C, 0x10, 0x42})},
         {P(0, 0, 255), P(0, 255, 0), P(255, 0, 0), P(132, 132, 132)}},
        {"5-bit channels with the alpha bit used",
         {.bits = 16, .descriptor = 0x21, .pixels = B({0x1F, 0x80, 0xE0, 0x03, 0x00, 0xFC, 0x10, 0xC2})},
         {P(0, 0, 255), P(0, 100, 200), P(255, 0, 0), P(132, 132, 132)}},
        {"32 bits with alpha",
         {.bits = 32, .descriptor = 0x28, .pixels = B({1, 2, 3, 255, 1, 2, 3, 0, 50, 60, 70, 51, 9, 9, 9, 255})},
         {P(3, 2, 1), P(0, 100, 200), P(Over(70, 51, 0), Over(60, 51, 100), Over(50, 51, 200)), P(9, 9, 9)}},
        {"32 bits whose alpha is 0 everywhere is opaque",
         {.bits = 32, .descriptor = 0x08, .pixels = B({1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 10, 11, 12, 0})},
         {P(9, 8, 7), P(12, 11, 10), P(3, 2, 1), P(6, 5, 4)}},
    };
    return cases;
}

TEST(TgaCodec, EveryKindOfFileDecodesToItsPixels) {
    for (const GoodCase& c : GoodCases()) {
        const std::string bytes = c.file.Bytes();
        TFastDIB picture;
        std::string error;
        ASSERT_TRUE(DecodeTga(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), kBg, picture, &error))
            << c.what << ": " << error;
        ASSERT_EQ(picture.Width(), 2) << c.what;
        ASSERT_EQ(picture.Height(), 2) << c.what;
        for (int i = 0; i < 4; ++i) EXPECT_EQ(At(picture, i % 2, i / 2), c.rows[std::size_t(i)]) << c.what << " " << i;
    }
}

struct BadCase {
    const char* what;
    std::string bytes;
    const char* message;
};

TEST(TgaCodec, EachRefusalSaysWhyAndLeavesThePictureAlone) {
    const std::string six = B({1, 2, 3, 4, 5, 6});
    const BadCase cases[] = {
        {"too short", std::string(17, '\0'), "The file is too short to be a TGA picture."},
        {"no picture", TgaFile{.type = 0}.Bytes(),
         "The file is not a TGA picture this program can read (picture type 0)."},
        {"an unknown type", TgaFile{.type = 32}.Bytes(),
         "The file is not a TGA picture this program can read (picture type 32)."},
        {"colour-mapped without a map", TgaFile{.type = 1, .bits = 8}.Bytes(),
         "The TGA picture's colour map is missing or not of 8-bit indices."},
        {"true colour of 8 bits", TgaFile{.bits = 8}.Bytes(),
         "The TGA picture has 8 bits per pixel; true colour has 15, 16, 24 or 32."},
        {"grey of 24 bits", TgaFile{.type = 3}.Bytes(),
         "The grey TGA picture has 24 bits per pixel; it should have 8 or 16."},
        {"too large", TgaFile{.width = 20000, .height = 20000}.Bytes(), "too large"},
        {"map entries of 12 bits",
         TgaFile{.type = 1, .bits = 8, .mapLength = 1, .mapBits = 12, .map = B({1, 2})}.Bytes(),
         "The TGA picture's colour map has entries of 12 bits."},
        {"cut inside the map", TgaFile{.type = 1, .bits = 8, .mapLength = 4, .mapBits = 24, .map = six}.Bytes(),
         "The TGA picture is cut short inside its colour map."},
        {"cut inside the pixels", TgaFile{.pixels = six}.Bytes(),
         "The TGA picture is cut short: its pixel data has 6 bytes, but 2 x 2 pixels need 12."},
        {"an index outside the map",
         TgaFile{.type = 1, .bits = 8, .mapFirst = 1, .mapLength = 1, .mapBits = 24, .map = B({1, 2, 3}),
                 .pixels = B({1, 0, 1, 1})}
             .Bytes(),
         "The TGA picture uses a colour that its colour map does not hold."},
        {"a run that runs out", TgaFile{.type = 10, .pixels = B({0x81, 1, 2})}.Bytes(),
         "The TGA picture's compressed data runs out before the picture is complete."},
        {"raw packets that run out", TgaFile{.type = 10, .pixels = B({0x03, 1, 2, 3})}.Bytes(),
         "The TGA picture's compressed data runs out before the picture is complete."},
        {"packets that stop early", TgaFile{.type = 10, .pixels = B({0x80, 1, 2, 3})}.Bytes(),
         "The TGA picture's compressed data runs out before the picture is complete."},
        {"a run past the end", TgaFile{.type = 10, .pixels = B({0x84, 1, 2, 3})}.Bytes(),
         "The TGA picture's compressed data runs past its end."},
    };
    for (const BadCase& c : cases) {
        TFastDIB picture = Flat(3, 1, MakePixel(1, 2, 3));
        std::string error;
        EXPECT_FALSE(DecodeTga(reinterpret_cast<const std::uint8_t*>(c.bytes.data()), c.bytes.size(), kBg, picture,
                               &error))
            << c.what;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
        EXPECT_TRUE(SameImage(picture, Flat(3, 1, MakePixel(1, 2, 3)))) << c.what;
    }
}

}  // namespace
