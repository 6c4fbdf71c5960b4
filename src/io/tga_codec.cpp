#include "io/tga_codec.h"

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
        c.b = c.g = c.r = p[0];
        if (bits == 16) c.a = p[1];
    } else if (bits == 15 || bits == 16) {
        const unsigned v = p[0] | (p[1] << 8);
        c.b = WidenChannel(v & 31, 5);
        c.g = WidenChannel((v >> 5) & 31, 5);
        c.r = WidenChannel((v >> 10) & 31, 5);
        c.a = bits == 16 && !(v & 0x8000) ? 0 : 255;
    } else {
        c.b = p[0], c.g = p[1], c.r = p[2];
        if (bits == 32) c.a = p[3];
    }
    return c;
}

std::uint8_t Blend(int c, int a, int bg) { return static_cast<std::uint8_t>((c * a + bg * (255 - a) + 127) / 255); }

}  // namespace

bool DecodeTga(const std::uint8_t* d, std::size_t n, TPixel24 bg, TFastDIB& picture, std::string* error) {
    if (n < 18) return FailWith(error, "The file is too short to be a TGA picture.");
    const int idLength = d[0], mapType = d[1], type = d[2];
    const int mapFirst = d[3] | (d[4] << 8), mapLength = d[5] | (d[6] << 8), mapBits = d[7];
    const int width = d[12] | (d[13] << 8), height = d[14] | (d[15] << 8);
    const int bits = d[16], descriptor = d[17];
    const bool rle = type >= 9;
    const int kind = rle ? type - 8 : type;  // 1 colour-mapped, 2 true colour, 3 grey
    if (mapType > 1 || (kind != 1 && kind != 2 && kind != 3) || type == 0)
        return FailWith(
            error, "The file is not a TGA picture this program can read (picture type " + std::to_string(type) + ").");
    if (kind == 1 && (mapType != 1 || bits != 8))
        return FailWith(error, "The TGA picture's colour map is missing or not of 8-bit indices.");
    if (kind == 2 && bits != 15 && bits != 16 && bits != 24 && bits != 32)
        return FailWith(error, "The TGA picture has " + std::to_string(bits) +
                                   " bits per pixel; true colour has 15, 16, 24 or 32.");
    if (kind == 3 && bits != 8 && bits != 16)
        return FailWith(
            error, "The grey TGA picture has " + std::to_string(bits) + " bits per pixel; it should have 8 or 16.");
    if (const std::string tooLarge = CheckPictureSize(width, height); !tooLarge.empty())
        return FailWith(error, tooLarge);

    std::size_t pos = 18 + std::size_t(idLength);
    std::vector<Colour> map;
    if (mapType == 1) {
        if (mapBits != 15 && mapBits != 16 && mapBits != 24 && mapBits != 32)
            return FailWith(error, "The TGA picture's colour map has entries of " + std::to_string(mapBits) + " bits.");
        const std::size_t entry = std::size_t(mapBits + 7) / 8;
        if (pos + entry * mapLength > n) return FailWith(error, "The TGA picture is cut short inside its colour map.");
        if (kind == 1) {
            map.resize(std::size_t(mapFirst) + mapLength);
            for (int i = 0; i < mapLength; ++i)
                map[std::size_t(mapFirst) + i] = Unpack(d + pos + entry * i, mapBits, false);
        }
        pos += entry * mapLength;
    }
    const int pixelBytes = (bits + 7) / 8;
    const std::size_t count = std::size_t(width) * std::size_t(height);
    if (!rle && pos + count * pixelBytes > n)
        return FailWith(error, "The TGA picture is cut short: its pixel data has " +
                                   std::to_string(n - std::min(n, pos)) + " bytes, but " + std::to_string(width) +
                                   " x " + std::to_string(height) + " pixels need " +
                                   std::to_string(count * pixelBytes) + ".");

    TFastDIB out;
    if (!out.TryAllocate(width, height)) return FailWith(error, "There is not enough memory for the picture.");
    // Alpha counts only where the descriptor gives alpha bits; it is kept
    // aside until it is known not to be 0 everywhere (many writers leave the
    // channel empty), then composed over the background.
    const bool hasAlpha = (descriptor & 15) != 0 && (bits == 32 || bits == 16);
    std::vector<std::uint8_t> alpha(hasAlpha ? count : 0);
    const bool topDown = descriptor & 0x20, rightToLeft = descriptor & 0x10;
    bool badIndex = false, anyAlpha = false;
    std::size_t done = 0;
    auto emit = [&](const std::uint8_t* p, std::size_t times) {
        Colour c;
        if (kind != 1) {
            c = Unpack(p, bits, kind == 3);
        } else if (p[0] >= map.size() || p[0] < mapFirst) {
            badIndex = true;
        } else {
            c = map[p[0]];
        }
        for (std::size_t i = 0; i < times; ++i, ++done) {
            const int row = int(done / std::size_t(width)), col = int(done % std::size_t(width));
            const int y = topDown ? row : height - 1 - row, x = rightToLeft ? width - 1 - col : col;
            out.PutPixel(y, x, TPixel24{c.b, c.g, c.r});
            if (hasAlpha) {
                alpha[std::size_t(y) * width + x] = c.a;
                anyAlpha = anyAlpha || c.a != 0;
            }
        }
    };
    const std::string runsOut = "The TGA picture's compressed data runs out before the picture is complete.";
    while (done < count && !badIndex) {
        if (!rle) {
            emit(d + pos, 1);
            pos += pixelBytes;
            continue;
        }
        if (pos >= n) return FailWith(error, runsOut);
        const int header = d[pos++];
        const std::size_t run = std::size_t(header & 0x7F) + 1;
        if (done + run > count) return FailWith(error, "The TGA picture's compressed data runs past its end.");
        if (header & 0x80) {
            if (pos + pixelBytes > n) return FailWith(error, runsOut);
            emit(d + pos, run);
            pos += pixelBytes;
        } else {
            if (pos + run * pixelBytes > n) return FailWith(error, runsOut);
            for (std::size_t i = 0; i < run; ++i, pos += pixelBytes) emit(d + pos, 1);
        }
    }
    if (badIndex) return FailWith(error, "The TGA picture uses a colour that its colour map does not hold.");
    if (anyAlpha) {
        for (int y = 0; y < height; ++y) {
            TPixel24* row = out.PixelRow(y);
            const std::uint8_t* a = alpha.data() + std::size_t(y) * width;
            for (int x = 0; x < width; ++x)
                row[x] =
                    TPixel24{Blend(row[x].b, a[x], bg.b), Blend(row[x].g, a[x], bg.g), Blend(row[x].r, a[x], bg.r)};
        }
    }
    picture = std::move(out);
    return true;
}
