/*
 * Recolours a picture in place on 24-bit rows whose bytes lie blue, green, red. Where the result
 * depends on one value from 0 to 255, a 256-entry table is filled first and the rows are mapped
 * through it; the other effects work on the pixel bytes directly. Rows go through ParallelRows,
 * except in AddNoise, whose draws must follow memory order, and EraseToBlack, which uses Fill.
 */
#include "effects/colour.h"

#include <algorithm>

#include "core/pixel_math.h"
#include "core/row_progress.h"

namespace {


using ByteTable = std::array<std::uint8_t, 256>;

// A byte store may alias anything, so the loops keep what they read in
// locals rather than in captured references.
void TableBytes(std::uint8_t* p, std::ptrdiff_t n, const std::uint8_t* __restrict t) {
    for (std::ptrdiff_t i = 0; i < n; ++i) p[i] = t[p[i]];
}

// Each byte v becomes 255 - v: ~0 is the int -1, and the cast keeps its low byte, 255. A second
// pass restores the row.
void InvertBytes(std::uint8_t* p, std::ptrdiff_t n) {
    for (std::ptrdiff_t i = 0; i < n; ++i) p[i] = static_cast<std::uint8_t>(~p[i]);
}

// Whole pixels three bytes apart vectorise only with byte shuffles (SSSE3
// and up), so the row has clones for those and a plain fallback.
__attribute__((target_clones("avx2", "ssse3", "default"))) void GrayRow(std::uint8_t* __restrict p, int width) {
    for (int x = 0; x < width; ++x) {
        // The weights add up to 256, so white stays 255 and no clamp is needed; pure red gives 77
        // * 255 >> 8 = 76.
        const unsigned gray = (77u * p[3 * x + 2] + 151u * p[3 * x + 1] + 28u * p[3 * x]) >> 8;
        p[3 * x] = p[3 * x + 1] = p[3 * x + 2] = static_cast<std::uint8_t>(gray);
    }
}

// Maps only the 3 * width pixel bytes and leaves row padding alone, unlike Negative. All rows read
// the same table, so it must be complete before this call.
void ApplyTable(TFastDIB& image, const ByteTable& t) {
    const std::ptrdiff_t bytes = 3 * static_cast<std::ptrdiff_t>(image.Width());
    ParallelRows(image.Height(), [&image, &t, bytes](int y) { TableBytes(image.Row(y), bytes, t.data()); });
}

}  // namespace

void Brighten(TFastDIB& image) {
    // The rule depends on the channel value alone: one table of 256.
    ByteTable t{};
    for (int v = 0; v < 256; ++v) {
        // 100 gives 100 + 5 = 105. From 243 up (243 + 12) the sum reaches 255 or more, hence the
        // cap before the byte cast.
        const std::int64_t n = v + RoundHalfEven(static_cast<long double>(v) * 0.05L);
        t[static_cast<std::size_t>(v)] = static_cast<std::uint8_t>(std::min<std::int64_t>(255, n));
    }
    ApplyTable(image, t);
}

void Lighten(TFastDIB& image, const std::array<std::uint16_t, 256>& table) {
    ByteTable t{};
    // Entries are 16 bits wide; without the cap, 256 would narrow to 0.
    for (std::size_t v = 0; v < 256; ++v) t[v] = static_cast<std::uint8_t>(std::min<int>(255, table[v]));
    ApplyTable(image, t);
}

void Negative(TFastDIB& image) {
    const std::ptrdiff_t stride = image.Stride();
    ParallelRows(image.Height(), [&image, stride](int y) { InvertBytes(image.Row(y), stride); });
}

void GrayScale(TFastDIB& image) {
    const int width = image.Width();
    ParallelRows(image.Height(), [&image, width](int y) { GrayRow(image.Row(y), width); });
}

void TintWith(TFastDIB& image, int red, int green, int blue) {
    // The new pixel depends only on its brightest channel m: three tables.
    const long double tint[3] = {static_cast<long double>(ClampByte(blue)), static_cast<long double>(ClampByte(green)),
                                 static_cast<long double>(ClampByte(red))};
    std::array<ByteTable, 3> t{};
    for (int m = 0; m < 256; ++m) {
        // m = 255 gives the tint itself and m = 0 gives black; a tint red of 200 at m = 51 gives
        // 200 * 0.2 = 40.
        const long double f = static_cast<long double>(m) / 255.0L;
        for (int c = 0; c < 3; ++c)
            t[static_cast<std::size_t>(c)][static_cast<std::size_t>(m)] =
                static_cast<std::uint8_t>(RoundHalfEven(tint[c] * f));
    }
    const int width = image.Width();
    ParallelRows(image.Height(), [&](int y) {
        std::uint8_t* p = image.Row(y);
        for (int x = 0; x < width; ++x, p += 3) {
            const std::uint8_t m = std::max({p[0], p[1], p[2]});
            p[0] = t[0][m];
            p[1] = t[1][m];
            p[2] = t[2][m];
        }
    });
}

void ColorRotate(TFastDIB& image, int bits) {
    if (bits <= 0) return;
    // Rotating 24 times gives the value back.
    const int n = bits % 24;
    if (n == 0) return;
    const int width = image.Width();
    ParallelRows(image.Height(), [&](int y) {
        std::uint8_t* p = image.Row(y);
        for (int x = 0; x < width; ++x, p += 3) {
            const std::uint32_t c =
                p[2] | (static_cast<std::uint32_t>(p[1]) << 8) | (static_cast<std::uint32_t>(p[0]) << 16);
            // The left shift pushes the top n bits past bit 23, the right shift brings them back
            // at the bottom, and the mask drops the excess. With n = 8, red 10, green 20, blue 30
            // becomes red 30, green 10, blue 20.
            const std::uint32_t r = ((c << n) | (c >> (24 - n))) & 0xFFFFFFu;
            p[2] = static_cast<std::uint8_t>(r);
            p[1] = static_cast<std::uint8_t>(r >> 8);
            p[0] = static_cast<std::uint8_t>(r >> 16);
        }
    });
}

void ExchangeColor(TFastDIB& image, TColor from, TColor to, std::uint16_t tolerance) {
    const int t = tolerance;
    // Bounds are inclusive: 250 with tolerance 10 gives 240 .. 255. Tolerance 0 matches the exact
    // colour only; 255 or more matches every pixel.
    const int rLow = ClampByte(RedOf(from) - t), rHigh = ClampByte(RedOf(from) + t);
    const int gLow = ClampByte(GreenOf(from) - t), gHigh = ClampByte(GreenOf(from) + t);
    const int bLow = ClampByte(BlueOf(from) - t), bHigh = ClampByte(BlueOf(from) + t);
    const TPixel24 replacement = PixelOf(to);
    const int width = image.Width();
    ParallelRows(image.Height(), [&](int y) {
        TPixel24* p = image.PixelRow(y);
        for (int x = 0; x < width; ++x) {
            const TPixel24 q = p[x];
            if (q.r >= rLow && q.r <= rHigh && q.g >= gLow && q.g <= gHigh && q.b >= bLow && q.b <= bHigh)
                p[x] = replacement;
        }
    });
}

void EraseToBlack(TFastDIB& image) { image.Fill(MakePixel(0, 0, 0)); }

void AddNoise(TFastDIB& image, std::uint8_t amount, bool mono, TRandom& random) {
    const std::int32_t a = amount;
    const int h = a / 2;
    const int width = image.Width();
    for (int y = 0; y < image.Height(); ++y) {
        std::uint8_t* p = image.Row(y);
        for (int x = 0; x < width; ++x, p += 3) {
            if (mono) {
                const int n = random.Below(a) - h;
                // Clamped before the cast, since 250 + 12 = 262 would wrap to 6.
                for (int c = 0; c < 3; ++c) p[c] = static_cast<std::uint8_t>(ClampByte(p[c] + n));
            } else {
                for (int c = 0; c < 3; ++c)  // blue, green, red
                    p[c] = static_cast<std::uint8_t>(ClampByte(p[c] + random.Below(a) - h));
            }
        }
    }
}
