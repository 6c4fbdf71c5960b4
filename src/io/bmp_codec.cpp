#include "io/bmp_codec.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cstring>
#include <vector>

#include "core/picture_limits.h"
#include "io/file_errors.h"
#include "io/jpeg_codec.h"
#include "io/qt_formats.h"

namespace {

// Built byte by byte, low byte first, so neither the alignment of p nor the machine's byte order
// matters. The caller must have checked that the bytes exist.
std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t U32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}
std::int32_t I32(const std::uint8_t* p) { return static_cast<std::int32_t>(U32(p)); }

// These are the Windows meanings. OS/2 2.x headers reuse 4 for RLE24, so code that tests for kJpeg
// must rule out Layout::rle24 first, unless the bit count already does.
enum Compression : std::uint32_t {
    kRgb = 0,
    kRle8 = 1,
    kRle4 = 2,
    kBitFields = 3,
    kJpeg = 4,
    kPng = 5,
    kAlphaBitFields = 6,
};

// One colour channel inside a 16-bit or 32-bit pixel. Mask 0x03E0 has shift 5 and 5 bits, so pixel
// 0x0200 yields 16, widened to 132. An empty mask has 0 bits and yields 0.
struct Mask {
    std::uint32_t mask = 0;
    int shift = 0;
    int bits = 0;
    std::uint8_t Of(std::uint32_t pixel) const { return WidenChannel((pixel & mask) >> shift, bits); }
};

// After ReadLayout succeeds, width and height are positive, with the direction kept in topDown,
// and dataOffset lies inside the file. The palette can be shorter than the bit depth allows, so
// decoders must check each index against its size.
struct Layout {
    std::int64_t width = 0, height = 0;
    bool topDown = false;
    int bitCount = 0;
    std::uint32_t compression = kRgb;
    bool os2 = false;
    bool rle24 = false;
    Mask red, green, blue, alpha;
    std::vector<TPixel24> palette;
    std::size_t dataOffset = 0;
};


std::string Num(std::int64_t v) { return std::to_string(v); }

// The index follows the order of the masks array in ReadLayout, so both must change together.
const char* ChannelName(int i) {
    static const char* const names[] = {"red", "green", "blue", "alpha"};
    return names[i];
}

// A mask must be one run of set bits inside the pixel.
bool MakeMask(std::uint32_t m, int bitCount, Mask& out) {
    out = {};
    // An empty mask is accepted here because alpha may be absent; ReadLayout refuses it for the
    // three colours.
    if (m == 0) return true;
    // The depth is tested first because shifting a 32-bit value by 32 is undefined.
    if (bitCount < 32 && (m >> bitCount) != 0) return false;
    const int shift = std::countr_zero(m);
    const std::uint32_t run = m >> shift;
    // Adding 1 to an unbroken run of ones clears them all: 0x1F & 0x20 is 0, but 0x1B & 0x1C is
    // 0x18. A full 32-bit mask wraps to 0 and passes too.
    if ((run & (run + 1)) != 0) return false;  // not contiguous
    out.mask = m;
    out.shift = shift;
    out.bits = std::popcount(m);
    return true;
}

// What the file header and the bitmap header say beyond the layout: the
// header's size and kind, and the colour count it gives.
struct HeaderFacts {
    std::uint32_t size = 0;
    bool os2v1 = false;
    std::uint32_t colorsUsed = 0;
};

// The signature, the bitmap header's kind, the size, the planes.
bool ReadHeader(const std::uint8_t* d, std::size_t n, Layout& L, HeaderFacts& H, std::string* error) {
    if (n < 18) return FailWith(error, "The file is too short to be a bitmap.");
    if (d[0] != 'B' || d[1] != 'M') return FailWith(error, "The file is not a bitmap (it does not begin with \"BM\").");
    const std::uint32_t headerSize = U32(d + 14);
    const bool windows =
        headerSize == 40 || headerSize == 52 || headerSize == 56 || headerSize == 108 || headerSize == 124;
    const bool os2v1 = headerSize == 12;
    const bool os2v2 = !windows && headerSize >= 16 && headerSize <= 64 && headerSize % 2 == 0;
    if (!windows && !os2v1 && !os2v2)
        return FailWith(
            error, "The bitmap header has a size of " + Num(headerSize) + " bytes, which no kind of BMP file uses.");
    if (n < 14 + std::size_t(headerSize)) return FailWith(error, "The bitmap is cut short inside its header.");
    H.size = headerSize;
    H.os2v1 = os2v1;
    L.os2 = !windows;
    int planes = 1;
    if (os2v1) {
        L.width = U16(d + 18);
        L.height = U16(d + 20);
        planes = U16(d + 22);
        L.bitCount = U16(d + 24);
    } else {
        // OS/2 2.x headers may stop after any field; the missing ones are 0.
        std::array<std::uint8_t, 64> h{};
        for (std::uint32_t i = 0; i < headerSize && i < h.size(); ++i) h[i] = d[14 + i];
        L.width = I32(h.data() + 4);
        const std::int32_t height = I32(h.data() + 8);
        L.topDown = height < 0;
        L.height = height < 0 ? -std::int64_t(height) : height;
        planes = U16(h.data() + 12);
        L.bitCount = U16(h.data() + 14);
        L.compression = U32(h.data() + 16);
        H.colorsUsed = U32(h.data() + 32);
    }
    if (planes != 1)
        return FailWith(error, "The bitmap header gives " + Num(planes) + " colour planes; a BMP file has 1.");
    if (L.width <= 0 || L.height <= 0)
        return FailWith(error, "The bitmap header gives a size of " + Num(L.width) + " x " +
                                   Num(L.topDown ? -L.height : L.height) + " pixels.");
    if (const std::string tooLarge = CheckPictureSize(L.width, L.height); !tooLarge.empty())
        return FailWith(error, tooLarge);
    return true;
}

// The compression against the header's kind and the bit count.
bool CheckCompression(Layout& L, const HeaderFacts& H, std::string* error) {
    // Compression by header kind: OS/2 2.x uses 3 for Huffman and 4 for RLE24.
    if (L.os2 && !H.os2v1) {
        if (L.compression == 3)
            return FailWith(error, "The bitmap uses OS/2's Huffman compression, which this program cannot read.");
        if (L.compression == 4) {
            if (L.bitCount != 24) return FailWith(error, "The bitmap's RLE24 compression needs 24 bits per pixel.");
            L.rle24 = true;
        } else if (L.compression > 2) {
            return FailWith(error, "The bitmap uses an unknown kind of compression (" + Num(L.compression) + ").");
        }
    }
    const std::uint32_t c = L.compression;
    if (!L.rle24) {
        if (c > kAlphaBitFields)
            return FailWith(error, "The bitmap uses an unknown kind of compression (" + Num(c) + ").");
        if (c == kJpeg || c == kPng) {
            // The bit count is 0 for these; the stream itself holds the picture.
        } else if (L.bitCount == 64) {
            return FailWith(error, "The bitmap has 64 bits per pixel, which this program cannot read.");
        } else if (L.bitCount != 1 && L.bitCount != 2 && L.bitCount != 4 && L.bitCount != 8 && L.bitCount != 16 &&
                   L.bitCount != 24 && L.bitCount != 32) {
            return FailWith(error, "The bitmap header gives " + Num(L.bitCount) +
                                       " bits per pixel; a BMP file has 1, 2, 4, 8, 16, 24 or 32.");
        }
        if (c == kRle8 && L.bitCount != 8)
            return FailWith(error, "The bitmap's RLE8 compression needs 8 bits per pixel.");
        if (c == kRle4 && L.bitCount != 4)
            return FailWith(error, "The bitmap's RLE4 compression needs 4 bits per pixel.");
        if ((c == kBitFields || c == kAlphaBitFields) && L.bitCount != 16 && L.bitCount != 32)
            return FailWith(error, "The bitmap's bit fields need 16 or 32 bits per pixel.");
    }
    if ((c == kRle8 || c == kRle4 || L.rle24) && L.topDown)
        return FailWith(error, "The bitmap is compressed and stored top-down, which BMP files do not allow.");
    return true;
}

// Bit masks: inside the larger headers, else after a 40-byte header (which
// moves `afterHeader` past them); the 16- and 32-bit defaults otherwise.
bool ReadMasks(const std::uint8_t* d, std::size_t n, Layout& L, const HeaderFacts& H, std::size_t& afterHeader,
               std::string* error) {
    const std::uint32_t c = L.compression;
    std::uint32_t masks[4] = {0, 0, 0, 0};
    if (!L.rle24 && (c == kBitFields || c == kAlphaBitFields)) {
        const int count = c == kAlphaBitFields ? 4 : 3;
        const std::uint8_t* at = d + 54;
        if (H.size == 40) {
            if (n < afterHeader + 4 * count) return FailWith(error, "The bitmap is cut short inside its bit masks.");
            afterHeader += 4 * count;
        }
        for (int i = 0; i < count; ++i) masks[i] = U32(at + 4 * i);
        if (c == kBitFields && H.size >= 56) masks[3] = U32(d + 66);
    } else if (L.bitCount == 16) {
        masks[0] = 0x7C00, masks[1] = 0x03E0, masks[2] = 0x001F;
    } else if (L.bitCount == 32) {
        masks[0] = 0xFF0000, masks[1] = 0xFF00, masks[2] = 0xFF;
    }
    if (L.bitCount == 16 || L.bitCount == 32) {
        Mask* out[4] = {&L.red, &L.green, &L.blue, &L.alpha};
        for (int i = 0; i < 4; ++i) {
            if (!MakeMask(masks[i], L.bitCount, *out[i]))
                return FailWith(error, std::string("The bitmap's ") + ChannelName(i) +
                                           " bit mask is not one run of bits inside the pixel.");
            if (i < 3 && masks[i] == 0)
                return FailWith(error, std::string("The bitmap's ") + ChannelName(i) + " bit mask is empty.");
        }
        for (int i = 0; i < 4; ++i)
            for (int j = i + 1; j < 4; ++j)
                if (masks[i] & masks[j]) return FailWith(error, "The bitmap's bit masks overlap.");
    }
    return true;
}

// The colour table of a bitmap of 8 bits or fewer, which ends before the
// pixel offset `offset` when that is given; with no offset (0) the pixels
// follow the table, so `afterHeader` moves past it.
bool ReadPalette(const std::uint8_t* d, std::size_t n, Layout& L, const HeaderFacts& H, std::uint32_t offset,
                 std::size_t& afterHeader, std::string* error) {
    const std::uint32_t c = L.compression;
    if (L.bitCount > 8 || c == kJpeg || c == kPng) return true;
    const std::size_t entrySize = H.os2v1 ? 3 : 4;
    const std::uint32_t full = 1u << L.bitCount;
    std::uint64_t count = H.colorsUsed == 0 ? full : H.colorsUsed;
    const std::uint64_t room = offset > afterHeader ? (offset - afterHeader) / entrySize : count;
    if (count > full) {
        // More entries than the depth can use: fine when they are really there.
        if (count > room)
            return FailWith(error, "The bitmap's colour table claims " + Num(std::int64_t(count)) + " colours; a " +
                                       Num(L.bitCount) + "-bit bitmap has at most " + Num(full) + ".");
        count = full;
    }
    // OS/2 files may carry a shorter table than their depth; the pixel
    // offset tells how long it is.
    if (offset > afterHeader && room < count) count = room;
    if (count == 0) return FailWith(error, "The bitmap has no colour table.");
    if (afterHeader + count * entrySize > n) return FailWith(error, "The bitmap is cut short inside its colour table.");
    L.palette.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* e = d + afterHeader + i * entrySize;
        L.palette[i] = TPixel24{e[0], e[1], e[2]};
    }
    if (offset == 0) afterHeader += count * entrySize;
    return true;
}

bool ReadLayout(const std::uint8_t* d, std::size_t n, Layout& L, std::string* error) {
    HeaderFacts H;
    if (!ReadHeader(d, n, L, H, error) || !CheckCompression(L, H, error)) return false;
    std::size_t afterHeader = 14 + std::size_t(H.size);
    if (!ReadMasks(d, n, L, H, afterHeader, error)) return false;
    // Where the pixels start; a zero offset means right after the colours.
    const std::uint32_t offset = U32(d + 10);
    if (!ReadPalette(d, n, L, H, offset, afterHeader, error)) return false;
    if (offset != 0 && offset < 14 + H.size)
        return FailWith(error, "The bitmap's pixel data would start inside its header (at byte " + Num(offset) + ").");
    L.dataOffset = offset != 0 ? offset : afterHeader;
    if (L.dataOffset >= n) return FailWith(error, "The bitmap is cut short: it holds no pixel data.");
    return true;
}

// Mixes c over bg with weight a out of 255, where adding 127 rounds to nearest. Alpha 255 gives
// exactly c and 0 exactly bg; 200 over 0 at alpha 128 gives 100.
std::uint8_t Blend(std::uint8_t c, std::uint8_t a, std::uint8_t bg) {
    return static_cast<std::uint8_t>((c * a + bg * (255 - a) + 127) / 255);
}

std::string BadIndex(std::size_t index, std::size_t count) {
    return "The bitmap uses colour number " + Num(std::int64_t(index)) + ", but its colour table has only " +
           Num(std::int64_t(count)) + " colours.";
}

// Uncompressed rows.  The data's length was checked by the caller.
bool DecodeRows(const std::uint8_t* data, std::size_t stride, const Layout& L, TPixel24 bg, TFastDIB& out,
                std::string* error) {
    const int w = int(L.width), h = int(L.height);
    const int bpp = L.bitCount;
    // An alpha channel that is 0 everywhere is taken as no alpha at all (many
    // writers leave the byte empty).
    bool useAlpha = false;
    // The whole picture is scanned before any row is written, because one non-zero alpha turns
    // blending on for every pixel, including those whose alpha is 0 and which then become
    // background.
    if (L.alpha.mask != 0) {
        for (int y = 0; y < h && !useAlpha; ++y) {
            const std::uint8_t* src = data + std::size_t(y) * stride;
            for (int x = 0; x < w; ++x) {
                const std::uint32_t px = bpp == 16 ? U16(src + 2 * x) : U32(src + 4 * x);
                if (px & L.alpha.mask) {
                    useAlpha = true;
                    break;
                }
            }
        }
    }
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* src = data + std::size_t(y) * stride;
        // BMP rows run from the bottom up unless the height was negative, so the first stored row
        // normally lands on row h - 1.
        TPixel24* row = out.PixelRow(L.topDown ? y : h - 1 - y);
        if (bpp <= 8) {
            const int perByte = 8 / bpp;
            const unsigned maskBits = (1u << bpp) - 1;
            for (int x = 0; x < w; ++x) {
                // The leftmost pixel sits in the highest bits. At 2 bits per pixel, x = 1 gives
                // shift 4, which picks bits 5 and 4 of the first byte.
                const int shift = 8 - bpp * (x % perByte + 1);
                const std::size_t index = (src[x / perByte] >> shift) & maskBits;
                // Needed because the table may hold fewer colours than the depth can address;
                // without it a damaged file would read past the palette.
                if (index >= L.palette.size()) return FailWith(error, BadIndex(index, L.palette.size()));
                row[x] = L.palette[index];
            }
        } else if (bpp == 24) {
            for (int x = 0; x < w; ++x) row[x] = TPixel24{src[3 * x], src[3 * x + 1], src[3 * x + 2]};
        } else {
            for (int x = 0; x < w; ++x) {
                const std::uint32_t px = bpp == 16 ? U16(src + 2 * x) : U32(src + 4 * x);
                TPixel24 p{L.blue.Of(px), L.green.Of(px), L.red.Of(px)};
                if (useAlpha) {
                    const std::uint8_t a = L.alpha.Of(px);
                    p = TPixel24{Blend(p.b, a, bg.b), Blend(p.g, a, bg.g), Blend(p.r, a, bg.r)};
                }
                row[x] = p;
            }
        }
    }
    return true;
}

// RLE4, RLE8 and RLE24.  Pixels the data skips keep the background.
bool DecodeRle(const std::uint8_t* d, std::size_t n, const Layout& L, TFastDIB& out, std::string* error) {
    const std::int64_t w = L.width, h = L.height;
    const int kind = L.rle24 ? 24 : L.bitCount;  // 4, 8 or 24
    std::int64_t x = 0, y = 0;
    // Counts from the start of the file, not of the pixel data, so d and n must describe the whole
    // file.
    std::size_t pos = L.dataOffset;
    const std::string cutShort = "The bitmap's compressed data runs out before the picture is complete.";
    const std::string outside = "The bitmap's compressed data is damaged: it draws outside the picture.";
    // Writes one pixel on the current row, taking y by reference. A non-null rgb gives the colour
    // directly and value is ignored; otherwise value is a palette index. Column and row must have
    // been checked by the caller.
    auto put = [&](std::int64_t px, std::uint32_t value, const std::uint8_t* rgb) -> bool {
        TPixel24 p;
        if (rgb) {
            p = TPixel24{rgb[0], rgb[1], rgb[2]};
        } else {
            if (value >= L.palette.size()) return FailWith(error, BadIndex(value, L.palette.size()));
            p = L.palette[value];
        }
        out.PutPixel(int(h - 1 - y), int(px), p);
        return true;
    };
    for (;;) {
        if (pos + 2 > n) {
            if (y >= h) return true;  // every row was written; only the end mark is missing
            return FailWith(error, cutShort);
        }
        const std::uint8_t count = d[pos], value = d[pos + 1];
        pos += 2;
        if (count > 0) {
            // The whole run is checked before its first pixel, as put does no range check of its
            // own. Runs do not wrap to the next row.
            if (y >= h || x + count > w) return FailWith(error, outside);
            const std::uint8_t* rgb = nullptr;
            if (kind == 24) {
                if (pos + 2 > n) return FailWith(error, cutShort);
                // The byte already read as value is the blue one, so the colour starts one byte
                // before pos, and only green and red remain to be skipped.
                rgb = d + pos - 1;  // blue, green, red
                pos += 2;
            }
            for (int i = 0; i < count; ++i) {
                // In RLE4 the two halves of the byte alternate, high half first: value 0x1A with
                // count 3 draws colours 1, 10, 1.
                const std::uint32_t v = kind == 4 ? (i % 2 == 0 ? value >> 4 : value & 15) : value;
                if (!put(x + i, v, rgb)) return false;
            }
            x += count;
            continue;
        }
        if (value == 0) {  // end of line
            x = 0;
            ++y;
        } else if (value == 1) {  // end of picture
            // The mark may come before every row is drawn; the rest keeps the fill made by
            // DecodeBmp.
            return true;
        } else if (value == 2) {  // move right and up
            if (pos + 2 > n) return FailWith(error, cutShort);
            x += d[pos];
            y += d[pos + 1];
            pos += 2;
            // The point just past the last row is accepted at column 0 only, the same state that
            // an end of line after the last row leaves.
            if (x > w || y > h || (y == h && x > 0)) return FailWith(error, outside);
        } else {  // a literal run
            // A literal run of 5 pixels in RLE4 takes 3 bytes and is padded to 4, since these runs
            // end on an even length.
            const std::size_t bytes = kind == 4 ? (value + 1u) / 2 : kind == 8 ? value : 3u * value;
            const std::size_t padded = bytes + (bytes & 1);
            if (pos + bytes > n) return FailWith(error, cutShort);
            if (y >= h || x + value > w) return FailWith(error, outside);
            for (int i = 0; i < value; ++i) {
                bool ok;
                if (kind == 24) ok = put(x + i, 0, d + pos + 3 * i);
                else if (kind == 8) ok = put(x + i, d[pos + i], nullptr);
                else ok = put(x + i, i % 2 == 0 ? d[pos + i / 2] >> 4 : d[pos + i / 2] & 15, nullptr);
                if (!ok) return false;
            }
            x += value;
            // The pad byte may be absent at the very end of the file, so the step is limited to
            // what is left and pos never passes n.
            pos += std::min(padded, n - pos);
        }
    }
}

}  // namespace

// Scales a channel of the given number of bits to 0..255, so that full intensity becomes 255 at
// every width. The value must fit in those bits, which Mask::Of ensures by masking and shifting.
std::uint8_t WidenChannel(std::uint32_t value, int bits) {
    if (bits <= 0) return 0;
    if (bits == 8) return static_cast<std::uint8_t>(value);
    if (bits < 8) {
        unsigned r = value << (8 - bits);
        // Copies the leading bits into the empty low ones, doubling the filled length each time. A
        // 5-bit 31 becomes 248, then 255; a 1-bit 1 goes 128, 192, 240, 255.
        for (int s = bits; s < 8; s *= 2) r |= r >> s;
        return static_cast<std::uint8_t>(r);
    }
    const std::uint64_t max = (std::uint64_t(1) << bits) - 1;
    // Wider channels are divided with rounding to nearest, so a 10-bit 512 gives 128. The 64-bit
    // product is needed because a mask may be up to 32 bits wide.
    return static_cast<std::uint8_t>((std::uint64_t(value) * 255 * 2 + max) / (2 * max));
}

// The background shows through transparent pixels and fills those that run-length data skips.
bool DecodeBmp(const std::uint8_t* data, std::size_t size, TPixel24 background, TFastDIB& picture, std::string* error) {
    Layout L;
    if (!ReadLayout(data, size, L, error)) return false;
    const std::uint8_t* stream = data + L.dataOffset;
    const std::size_t streamSize = size - L.dataOffset;
    // The RLE24 flag is tested first because its stored compression value equals kJpeg.
    if (!L.rle24 && (L.compression == kJpeg || L.compression == kPng)) {
        TFastDIB inner;
        std::string why;
        const bool ok = L.compression == kJpeg ? DecodeJpeg(stream, streamSize, inner, &why)
                                               : DecodeWithQt(stream, streamSize, "png", background, inner, &why);
        if (!ok) return FailWith(error, "The picture inside the bitmap cannot be read. " + why);
        // The embedded stream carries its own size, and a mismatch with the header is treated as
        // damage.
        if (inner.Width() != L.width || inner.Height() != L.height)
            return FailWith(error, "The picture inside the bitmap is " + Num(inner.Width()) + " x " +
                                       Num(inner.Height()) + " pixels, but the header says " + Num(L.width) + " x " +
                                       Num(L.height) + ".");
        picture = std::move(inner);
        return true;
    }
    const bool rle = L.rle24 || L.compression == kRle8 || L.compression == kRle4;
    // Rows are padded to a multiple of 4 bytes: 5 pixels of 24 bits are 120 bits, giving 16 bytes.
    const std::int64_t stride = ((L.width * L.bitCount + 31) / 32) * 4;
    // This one check covers all reads in DecodeRows. Run-length data has no length known in
    // advance, so DecodeRle checks as it goes.
    if (!rle && stride * L.height > std::int64_t(streamSize))
        return FailWith(error, "The bitmap is cut short: its pixel data has " + Num(std::int64_t(streamSize)) +
                                   " bytes, but a " + Num(L.width) + " x " + Num(L.height) + " picture of " +
                                   Num(L.bitCount) + " bits per pixel needs " + Num(stride * L.height) + ".");
    TFastDIB out;
    if (!out.TryAllocate(int(L.width), int(L.height)))
        return FailWith(error, "There is not enough memory for the picture.");
    if (rle) {
        // Must come before decoding, since DecodeRle writes only the pixels the data names;
        // DecodeRows sets each pixel and needs no fill.
        out.Fill(background);
        if (!DecodeRle(data, size, L, out, error)) return false;
    } else if (!DecodeRows(stream, std::size_t(stride), L, background, out, error)) {
        return false;
    }
    picture = std::move(out);
    return true;
}

bool ReadPlainBmpFile(const std::string& fileName, TFastDIB& picture) {
    const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kMaxPictureFileBytes) return false;
    const auto fileSize = static_cast<std::size_t>(st.st_size);
    // The largest Windows header ends at byte 14 + 124.
    std::array<std::uint8_t, 14 + 124> head{};
    const ssize_t got = ::pread(fd, head.data(), head.size(), 0);
    if (got < 54) return false;
    const std::uint32_t headerSize = U32(head.data() + 14);
    const bool windows =
        headerSize == 40 || headerSize == 52 || headerSize == 56 || headerSize == 108 || headerSize == 124;
    if (head[0] != 'B' || head[1] != 'M' || !windows || std::size_t(got) < 14 + headerSize) return false;
    if (U16(head.data() + 28) != 24 || U32(head.data() + 30) != kRgb) return false;
    // For this kind the layout reads nothing past the header, so the file's
    // size stands in for the bytes not read.
    Layout L;
    if (!ReadLayout(head.data(), fileSize, L, nullptr)) return false;
    const std::int64_t stride = ((L.width * 24 + 31) / 32) * 4;
    if (stride * L.height > std::int64_t(fileSize - L.dataOffset)) return false;
    TFastDIB out;
    if (!out.TryAllocate(int(L.width), int(L.height)) || out.Stride() != stride) return false;
    // A file row is a surface row, padding included: each goes to its place
    // (bottom-up files from the last row), many rows to one call.
    const int h = int(L.height);
    std::vector<iovec> rows(static_cast<std::size_t>(std::min(h, IOV_MAX)));
    off_t at = static_cast<off_t>(L.dataOffset);
    for (int first = 0; first < h;) {
        const int count = std::min(h - first, static_cast<int>(rows.size()));
        for (int i = 0; i < count; ++i) {
            const int y = L.topDown ? first + i : h - 1 - (first + i);
            rows[static_cast<std::size_t>(i)] = iovec{out.Row(y), static_cast<std::size_t>(stride)};
        }
        const std::size_t want = static_cast<std::size_t>(stride) * static_cast<std::size_t>(count);
        // A regular file gives every byte asked for that it holds; anything
        // less (the file shrank meanwhile) sends it the general way.
        if (::preadv(fd, rows.data(), count, at) != static_cast<ssize_t>(want)) return false;
        at += static_cast<off_t>(want);
        first += count;
    }
    // The decoder leaves the row padding 0, whatever the file holds there.
    if (const int pad = out.RowPadding(); pad != 0)
        for (int y = 0; y < h; ++y)
            std::memset(out.Row(y) + 3 * static_cast<std::size_t>(L.width), 0, static_cast<std::size_t>(pad));
    picture = std::move(out);
    return true;
}
