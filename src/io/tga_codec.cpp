#include "io/tga_codec.h"

#include <algorithm>
#include <vector>

#include "core/picture_limits.h"
#include "io/bmp_codec.h"
#include "io/file_errors.h"

namespace {

struct Colour {
    std::uint8_t b = 0, g = 0, r = 0, a = 255;
};

// One stored value of `bytes` bytes as a colour.
Colour Unpack(const std::uint8_t* p, int bits, bool grey) {
    Colour c;
    if (grey) {
        // Grey of 16 bits is a grey byte followed by an alpha byte.
        c.b = c.g = c.r = p[0];
        if (bits == 16) c.a = p[1];
    } else if (bits == 15 || bits == 16) {
        // Low byte first, with five bits each for blue, green and red from the bottom up: 0x7C00
        // is full red.
        const unsigned v = p[0] | (p[1] << 8);
        c.b = WidenChannel(v & 31, 5);
        c.g = WidenChannel((v >> 5) & 31, 5);
        c.r = WidenChannel((v >> 10) & 31, 5);
        // The top bit is a one-bit alpha in 16-bit values; 15-bit values ignore it and are opaque.
        c.a = bits == 16 && !(v & 0x8000) ? 0 : 255;
    } else {
        c.b = p[0], c.g = p[1], c.r = p[2];
        if (bits == 32) c.a = p[3];
    }
    return c;
}

// Adding 127 rounds to the nearest value: 201 at alpha 128 over 0 is (25728 + 127) / 255 = 101,
// where plain division gives 100. Alpha 255 returns c exactly and alpha 0 returns bg.
std::uint8_t Blend(int c, int a, int bg) { return static_cast<std::uint8_t>((c * a + bg * (255 - a) + 127) / 255); }

// The 18-byte file header.
struct Header {
    int idLength = 0, mapType = 0, type = 0;
    int mapFirst = 0, mapLength = 0, mapBits = 0;
    int width = 0, height = 0;
    int bits = 0, descriptor = 0;
    bool rle = false;
    int kind = 0;  // 1 colour-mapped, 2 true colour, 3 grey
    int PixelBytes() const { return (bits + 7) / 8; }
    std::size_t Count() const { return std::size_t(width) * std::size_t(height); }
};

// The header, with the picture's type, depth and size checked.
bool ReadHeader(const std::uint8_t* d, std::size_t n, Header& h, std::string* error) {
    if (n < 18) return FailWith(error, "The file is too short to be a TGA picture.");
    h.idLength = d[0], h.mapType = d[1], h.type = d[2];
    h.mapFirst = d[3] | (d[4] << 8), h.mapLength = d[5] | (d[6] << 8), h.mapBits = d[7];
    h.width = d[12] | (d[13] << 8), h.height = d[14] | (d[15] << 8);
    h.bits = d[16], h.descriptor = d[17];
    h.rle = h.type >= 9;
    h.kind = h.rle ? h.type - 8 : h.type;
    const int kind = h.kind, bits = h.bits;
    if (h.mapType > 1 || (kind != 1 && kind != 2 && kind != 3) || h.type == 0)
        return FailWith(error, "The file is not a TGA picture this program can read (picture type " +
                                   std::to_string(h.type) + ").");
    if (kind == 1 && (h.mapType != 1 || bits != 8))
        return FailWith(error, "The TGA picture's colour map is missing or not of 8-bit indices.");
    if (kind == 2 && bits != 15 && bits != 16 && bits != 24 && bits != 32)
        return FailWith(error, "The TGA picture has " + std::to_string(bits) +
                                   " bits per pixel; true colour has 15, 16, 24 or 32.");
    if (kind == 3 && bits != 8 && bits != 16)
        return FailWith(
            error, "The grey TGA picture has " + std::to_string(bits) + " bits per pixel; it should have 8 or 16.");
    if (const std::string tooLarge = CheckPictureSize(h.width, h.height); !tooLarge.empty())
        return FailWith(error, tooLarge);
    return true;
}

// The colour map after the picture's id (kept for colour-mapped pictures
// only); `pos` moves past both.
bool ReadColourMap(const std::uint8_t* d, std::size_t n, const Header& h, std::size_t& pos, std::vector<Colour>& map,
                   std::string* error) {
    pos = 18 + std::size_t(h.idLength);
    if (h.mapType != 1) return true;
    if (h.mapBits != 15 && h.mapBits != 16 && h.mapBits != 24 && h.mapBits != 32)
        return FailWith(error, "The TGA picture's colour map has entries of " + std::to_string(h.mapBits) + " bits.");
    const std::size_t entry = std::size_t(h.mapBits + 7) / 8;
    if (pos + entry * h.mapLength > n) return FailWith(error, "The TGA picture is cut short inside its colour map.");
    if (h.kind == 1) {
        map.resize(std::size_t(h.mapFirst) + h.mapLength);
        for (int i = 0; i < h.mapLength; ++i)
            map[std::size_t(h.mapFirst) + i] = Unpack(d + pos + entry * i, h.mapBits, false);
    }
    pos += entry * h.mapLength;
    return true;
}

// The pixels in the file's order, placed by the descriptor's row and column
// order.  Alpha counts only where the descriptor gives alpha bits; it is
// kept aside until it is known not to be 0 everywhere (many writers leave
// the channel empty).
struct PixelWriter {
    const Header& h;
    const std::vector<Colour>& map;
    TFastDIB& out;
    bool hasAlpha = (h.descriptor & 15) != 0 && (h.bits == 32 || h.bits == 16);
    std::vector<std::uint8_t> alpha = std::vector<std::uint8_t>(hasAlpha ? h.Count() : 0);
    bool topDown = h.descriptor & 0x20, rightToLeft = h.descriptor & 0x10;
    bool badIndex = false, anyAlpha = false;
    std::size_t done = 0;

    // The stored value at `p`, `times` times.
    void Emit(const std::uint8_t* p, std::size_t times) {
        Colour c;
        if (h.kind != 1) {
            c = Unpack(p, h.bits, h.kind == 3);
        } else if (p[0] >= map.size() || p[0] < h.mapFirst) {
            badIndex = true;
        } else {
            c = map[p[0]];
        }
        const int width = h.width, height = h.height;
        for (std::size_t i = 0; i < times; ++i, ++done) {
            const int row = int(done / std::size_t(width)), col = int(done % std::size_t(width));
            const int y = topDown ? row : height - 1 - row, x = rightToLeft ? width - 1 - col : col;
            out.PutPixel(y, x, TPixel24{c.b, c.g, c.r});
            if (hasAlpha) {
                alpha[std::size_t(y) * width + x] = c.a;
                anyAlpha = anyAlpha || c.a != 0;
            }
        }
    }
};

// The pixel data from `pos`, plain or run-length encoded.
bool DecodePixels(const std::uint8_t* d, std::size_t n, std::size_t pos, PixelWriter& w, std::string* error) {
    const Header& h = w.h;
    const int pixelBytes = h.PixelBytes();
    const std::size_t count = h.Count();
    const std::string runsOut = "The TGA picture's compressed data runs out before the picture is complete.";
    while (w.done < count && !w.badIndex) {
        if (!h.rle) {
            w.Emit(d + pos, 1);
            pos += pixelBytes;
            continue;
        }
        if (pos >= n) return FailWith(error, runsOut);
        const int header = d[pos++];
        const std::size_t run = std::size_t(header & 0x7F) + 1;
        if (w.done + run > count) return FailWith(error, "The TGA picture's compressed data runs past its end.");
        if (header & 0x80) {
            if (pos + pixelBytes > n) return FailWith(error, runsOut);
            w.Emit(d + pos, run);
            pos += pixelBytes;
        } else {
            if (pos + run * pixelBytes > n) return FailWith(error, runsOut);
            for (std::size_t i = 0; i < run; ++i, pos += pixelBytes) w.Emit(d + pos, 1);
        }
    }
    if (w.badIndex) return FailWith(error, "The TGA picture uses a colour that its colour map does not hold.");
    return true;
}

// Each pixel over the background by its alpha.
void ComposeOver(TFastDIB& out, const std::vector<std::uint8_t>& alpha, TPixel24 bg) {
    const int width = out.Width();
    for (int y = 0; y < out.Height(); ++y) {
        TPixel24* row = out.PixelRow(y);
        const std::uint8_t* a = alpha.data() + std::size_t(y) * width;
        for (int x = 0; x < width; ++x)
            row[x] = TPixel24{Blend(row[x].b, a[x], bg.b), Blend(row[x].g, a[x], bg.g), Blend(row[x].r, a[x], bg.r)};
    }
}

}  // namespace

bool DecodeTga(const std::uint8_t* d, std::size_t n, TPixel24 bg, TFastDIB& picture, std::string* error) {
    Header h;
    if (!ReadHeader(d, n, h, error)) return false;
    std::size_t pos = 0;
    std::vector<Colour> map;
    if (!ReadColourMap(d, n, h, pos, map, error)) return false;
    const std::size_t count = h.Count();
    if (!h.rle && pos + count * h.PixelBytes() > n)
        return FailWith(error, "The TGA picture is cut short: its pixel data has " +
                                   std::to_string(n - std::min(n, pos)) + " bytes, but " + std::to_string(h.width) +
                                   " x " + std::to_string(h.height) + " pixels need " +
                                   std::to_string(count * h.PixelBytes()) + ".");

    TFastDIB out;
    if (!out.TryAllocate(h.width, h.height)) return FailWith(error, "There is not enough memory for the picture.");
    PixelWriter w{h, map, out};
    if (!DecodePixels(d, n, pos, w, error)) return false;
    if (w.anyAlpha) ComposeOver(out, w.alpha, bg);
    picture = std::move(out);
    return true;
}
