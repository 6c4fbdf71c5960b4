#include "effects/geometry.h"

#include "core/picture_limits.h"


#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <numbers>
#include <vector>

#include "core/row_progress.h"
#include "core/pixel_math.h"

namespace {

struct Tap {
    int i0, i1;    // the two neighbours, clamped to the source
    float w0, w1;  // their weights
};

// Source position of every target index along one axis: f := i / s as a
// float, i0 := Trunc(f), w1 := f - i0, w0 := 1 - w1.
std::vector<Tap> Taps(int targetSize, int sourceSize, float scale) {
    std::vector<Tap> taps(static_cast<std::size_t>(targetSize));
    for (int i = 0; i < targetSize; ++i) {
        const float f = static_cast<float>(i / static_cast<long double>(scale));
        const int i0 = static_cast<int>(Trunc(f));
        const float w1 = f - static_cast<float>(i0);
        const float w0 = 1 - w1;
        taps[static_cast<std::size_t>(i)] = {std::min(i0, sourceSize - 1), std::min(i0 + 1, sourceSize - 1), w0, w1};
    }
    return taps;
}

// sum := sum + channel * w, rounded to a float after each addition (the
// product of a byte and a float is exact in double).
inline float Accumulate(float sum, std::uint8_t channel, float w) {
    return static_cast<float>(static_cast<double>(sum) + static_cast<double>(channel) * w);
}

inline std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(ClampByte(static_cast<int>(RoundHalfEven(v)))); }

}  // namespace

void SmoothResizeRows(const std::uint8_t* source, std::ptrdiff_t sourceStride, int W, int H, std::uint8_t* target,
                      std::ptrdiff_t targetStride, int newWidth, int newHeight, bool scaleMode) {
    const float sx = static_cast<float>(static_cast<long double>(newWidth) / (scaleMode ? W : W - 1));
    const float sy = static_cast<float>(static_cast<long double>(newHeight) / (scaleMode ? H : H - 1));
    const std::vector<Tap> columns = Taps(newWidth, W, sx);
    const std::vector<Tap> rows = Taps(newHeight, H, sy);
    auto sourceRow = [&](int y) { return reinterpret_cast<const TPixel24*>(source + y * sourceStride); };
    ParallelRows(newHeight, [&](int y) {
        const Tap& ty = rows[static_cast<std::size_t>(y)];
        const TPixel24* top = sourceRow(ty.i0);
        const TPixel24* below = sourceRow(ty.i1);
        TPixel24* out = reinterpret_cast<TPixel24*>(target + y * targetStride);
        for (int x = 0; x < newWidth; ++x) {
            const Tap& tx = columns[static_cast<std::size_t>(x)];
            const float w00 = tx.w0 * ty.w0, w01 = tx.w0 * ty.w1;
            const float w10 = tx.w1 * ty.w0, w11 = tx.w1 * ty.w1;
            const TPixel24 p00 = top[tx.i0], p01 = below[tx.i0], p10 = top[tx.i1], p11 = below[tx.i1];
            auto channel = [&](std::uint8_t TPixel24::*c) {
                float sum = 0;
                sum = Accumulate(sum, p00.*c, w00);
                sum = Accumulate(sum, p01.*c, w01);
                sum = Accumulate(sum, p10.*c, w10);
                sum = Accumulate(sum, p11.*c, w11);
                return ToByte(sum);
            };
            out[x] = TPixel24{channel(&TPixel24::b), channel(&TPixel24::g), channel(&TPixel24::r)};
        }
    });
}

bool SmoothResizeTo(const TFastDIB& source, TFastDIB& target, int newWidth, int newHeight, bool scaleMode) {
    const int W = source.Width(), H = source.Height();
    if (&source == &target || newWidth < 1 || newHeight < 1 || source.Empty()) return false;
    if (!scaleMode && (W < 2 || H < 2)) return false;
    if (!target.Allocate(newWidth, newHeight)) return false;
    SmoothResizeRows(source.Bits(), source.Stride(), W, H, target.Bits(), target.Stride(), newWidth, newHeight,
                     scaleMode);
    return true;
}

bool SmoothResize(TFastDIB& surface, int newWidth, int newHeight, bool scaleMode) {
    if (newWidth == surface.Width() && newHeight == surface.Height()) return true;
    TFastDIB target;
    if (!SmoothResizeTo(surface, target, newWidth, newHeight, scaleMode)) return false;
    surface = std::move(target);
    return true;
}

void ReverseColumns(TFastDIB& surface) {
    const int W = surface.Width();
    ParallelRowBlocks(surface.Height(), [&](int first, int last) {
        std::vector<TPixel24> saved(static_cast<std::size_t>(W));
        for (int y = first; y != last; ++y) {
            TPixel24* row = surface.PixelRow(y);
            std::memcpy(saved.data(), row, 3 * static_cast<std::size_t>(W));
            for (int x = 0; x < W; ++x) row[x] = saved[static_cast<std::size_t>(W - 1 - x)];
        }
    });
}

void NearestResizeTo(const TFastDIB& source, TFastDIB& target, int w, int h) {
    if (source.Empty() || w <= 0 || h <= 0 || target.Width() < w || target.Height() < h) {
        source.StretchTo(target, 0, 0, w, h);
        return;
    }
    const int W = source.Width(), H = source.Height();
    std::vector<int> srcX(static_cast<std::size_t>(w));
    for (int i = 0; i < w; ++i)
        srcX[static_cast<std::size_t>(i)] = static_cast<int>(static_cast<std::int64_t>(i) * W / w);
    auto sourceRow = [&](int j) { return static_cast<int>(static_cast<std::int64_t>(j) * H / h); };
    // Bands of at least 16 rows, so repeated rows are mostly copies.
    ParallelRowBlocks(
        h,
        [&](int first, int last) {
            for (int j = first; j != last; ++j) {
                TPixel24* dst = target.PixelRow(j);
                // A row that reads the same source row as the one above it is
                // that row again (going up in height).
                if (j > first && sourceRow(j) == sourceRow(j - 1)) {
                    std::memcpy(dst, target.PixelRow(j - 1), 3 * static_cast<std::size_t>(w));
                    continue;
                }
                const TPixel24* src = source.PixelRow(sourceRow(j));
                for (int i = 0; i < w; ++i) dst[i] = src[srcX[static_cast<std::size_t>(i)]];
            }
        },
        16);
}

void MirrorRows(TFastDIB& surface) {
    const int H = surface.Height();
    const std::size_t stride = static_cast<std::size_t>(surface.Stride());
    // Row pairs (top, bottom) swap through a row buffer, padding and all.
    ParallelRowBlocks(H / 2, [&](int first, int last) {
        std::vector<std::uint8_t> saved(stride);
        for (int top = first; top != last; ++top) {
            std::uint8_t* a = surface.Row(top);
            std::uint8_t* b = surface.Row(H - 1 - top);
            std::memcpy(saved.data(), a, stride);
            std::memcpy(a, b, stride);
            std::memcpy(b, saved.data(), stride);
        }
    });
}

void RotateFixed(const TFastDIB& source, TFastDIB& target, int cx, int cy, long double angle) {
    const int sw = source.Width(), sh = source.Height();
    const int tw = target.Width(), th = target.Height();
    if (source.Empty() || target.Empty() || &source == &target) return;
    const double theta = static_cast<double>(-angle * std::numbers::pi_v<long double> / 180);
    const double sinT = std::sin(theta), cosT = std::cos(theta);
    const double ox = (tw - sw) / 2.0, oy = (th - sh) / 2.0;
    const std::int32_t dS = static_cast<std::int32_t>(RoundHalfEven(sinT * 65536));
    const std::int32_t dC = static_cast<std::int32_t>(RoundHalfEven(cosT * 65536));
    // The row start is evaluated per row; along the row only the two
    // fixed-point steps are added, and their rounding is part of the result.
    // 64-bit accumulators keep wide pictures from overflowing.
    ParallelRows(th, [&](int y) {
        const long double ry = static_cast<long double>(y) - cy;
        std::int64_t u = RoundHalfEven((-cx * static_cast<long double>(cosT) + cx - ry * sinT - ox) * 65536);
        std::int64_t v = RoundHalfEven((-cx * static_cast<long double>(sinT) + cy + ry * cosT - oy) * 65536);
        TPixel24* out = target.PixelRow(y);
        for (int x = 0; x < tw; ++x) {
            out[x] = source.PixelRow(Wrap64(v >> 16, sh))[Wrap64(u >> 16, sw)];
            u += dC;
            v += dS;
        }
    });
}

bool RotateQuarter(const TFastDIB& source, TFastDIB& target) {
    const int W = source.Width(), H = source.Height();
    if (&source == &target || !target.Allocate(H, W)) return false;
    // Target row x is source column x read from the bottom up, in tiles of
    // kTile x kTile pixels so the source rows being read stay in the cache.
    constexpr int kTile = 16;
    ParallelRows((W + kTile - 1) / kTile, [&](int block) {
        const int x0 = block * kTile, x1 = std::min(W, x0 + kTile);
        for (int y0 = 0; y0 < H; y0 += kTile) {
            const int y1 = std::min(H, y0 + kTile);
            for (int x = x0; x < x1; ++x) {
                TPixel24* out = target.PixelRow(x);
                for (int y = y0; y < y1; ++y) out[H - 1 - y] = source.PixelRow(y)[x];
            }
        }
    });
    return true;
}

std::optional<std::string> NewSizeError(int newWidth, int newHeight) {
    if (newWidth < 1 || newHeight < 1)
        return "The new size " + std::to_string(newWidth) + " x " + std::to_string(newHeight) +
               " cannot be used: Width and Height must each be at least 1 pixel.";
    // The result obeys the limits of an opened picture, so that whatever
    // the program makes it can open again.
    if (std::string tooLarge = CheckPictureSize(newWidth, newHeight); !tooLarge.empty()) return tooLarge;
    return std::nullopt;
}

std::optional<std::string> SmoothResizeError(int width, int height) {
    if (width >= 2 && height >= 2) return std::nullopt;
    return "ReSize Smooth needs a picture at least 2 x 2 pixels; this one is " + std::to_string(width) + " x " +
           std::to_string(height) + ".";
}
