#include "effects/seamless.h"


#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#include "core/row_progress.h"
#include "core/pixel_math.h"
#include "effects/geometry.h"
#include "effects/warp.h"

namespace {

// far + MulDivRound(step, near - far, steps) per channel: step 0 gives
// `far`, step `steps` gives `near`; the result lies between the two.
TPixel24 Fade(TPixel24 far, TPixel24 near, int step, int steps) {
    auto c = [&](std::uint8_t f, std::uint8_t n) {
        return static_cast<std::uint8_t>(f + MulDivRound(step, int(n) - int(f), steps));
    };
    return TPixel24{c(far.b, near.b), c(far.g, near.g), c(far.r, near.r)};
}

void TurnHalf(TFastDIB& image) {
    ReverseColumns(image);
    image.ReverseRows();
}

}  // namespace

void StripBlend(TFastDIB& image, int stripWidth, int stripHeight) {
    const int W = image.Width(), H = image.Height();
    if (image.Empty()) return;
    const int sw = std::clamp(stripWidth, 0, W), sh = std::clamp(stripHeight, 0, H);
    // A strip of one would fade over no steps: its only column keeps its
    // colours (a division by zero otherwise).
    if (sw >= 2) {
        // Each row reads its own copy, so strips that overlap (sw > W / 2)
        // still read the colours from before the blend.
        ParallelRows(H, [&](int y) {
            TPixel24* row = image.PixelRow(y);
            std::vector<TPixel24> left(row, row + sw), right(row + (W - sw), row + W);
            for (int j = 0; j < sw; ++j) row[W - sw + j] = Fade(right[j], left[sw - 1 - j], j, sw - 1);
        });
    }
    if (sh >= 2) {
        TFastDIB top(W, sh), bottom(W, sh);
        if (top.Empty() || bottom.Empty()) return;
        for (int k = 0; k < sh; ++k) {
            std::memcpy(top.Row(k), image.Row(sh - 1 - k), 3 * static_cast<std::size_t>(W));
            std::memcpy(bottom.Row(k), image.Row(H - sh + k), 3 * static_cast<std::size_t>(W));
        }
        ParallelRows(sh, [&](int k) {
            TPixel24* out = image.PixelRow(H - sh + k);
            const TPixel24* t = top.PixelRow(k);
            const TPixel24* b = bottom.PixelRow(k);
            for (int x = 0; x < W; ++x) out[x] = Fade(b[x], t[x], k, sh - 1);
        });
    }
}

void EdgeMerge(TFastDIB& image, int divisor) {
    if (divisor < 1) return;
    StripBlend(image, image.Width() / divisor, image.Height() / divisor);
}

int SeamWidth(int width, int height, int requested) {
    const int m = std::min(width - 1, height - 1);
    return requested > m ? m / 2 : requested;
}

void SeamlessEdge(TFastDIB& image, int width) {
    const int w = SeamWidth(image.Width(), image.Height(), width);
    if (w < 1 || image.Empty()) return;
    StripBlend(image, w, w);
    // The second pass blends what were the left and top edges.
    TurnHalf(image);
    StripBlend(image, w, w);
    TurnHalf(image);
}

void FourWayFlipInto(const TFastDIB& image, TFastDIB& target) {
    const int W = image.Width(), H = image.Height();
    if (target.Width() != 2 * W || target.Height() != 2 * H) return;
    // Row y and row 2H - 1 - y both hold the row and its mirror.
    ParallelRows(H, [&](int y) {
        const TPixel24* in = image.PixelRow(y);
        TPixel24* top = target.PixelRow(y);
        std::copy(in, in + W, top);
        std::reverse_copy(in, in + W, top + W);
        std::copy(top, top + 2 * W, target.PixelRow(2 * H - 1 - y));
    });
}

bool FourWayFlip(TFastDIB& image) {
    if (image.Empty()) return true;
    TFastDIB flipped;
    if (!flipped.Allocate(2 * image.Width(), 2 * image.Height())) return false;
    FourWayFlipInto(image, flipped);
    image = std::move(flipped);
    return true;
}

namespace {

// The turn of RotateWrapped over a source of sw x sh read through
// `pixel(column, row)`, for a target of tw x th of which only the window at
// (left, top) of out's size is computed, into `out`.  Every pixel of the
// window gets the bytes the whole turn gives it.
template <class Pixel>
void TurnWindow(Pixel pixel, int sw, int sh, int tw, int th, int cx, int cy, long double angleDegrees, TFastDIB& out,
                int left, int top) {
    const float theta = static_cast<float>(-angleDegrees * std::numbers::pi_v<long double> / 180);
    const float sinT = static_cast<float>(std::sin(static_cast<long double>(theta)));
    const float cosT = static_cast<float>(std::cos(static_cast<long double>(theta)));
    const int ox = (tw - sw) / 2, oy = (th - sh) / 2;

    // Each sum is rounded once per step: sum + channel x weight.
    auto channel = [](float sum) { return static_cast<std::uint8_t>(ClampByte(static_cast<int>(RoundHalfEven(sum)))); };

    // Every target row reads only the source.
    ParallelRows(out.Height(), [&](int oyRow) {
        TPixel24* row = out.PixelRow(oyRow);
        const int y = top + oyRow;
        const long double ry = static_cast<long double>(y) - cy;
        for (int ox0 = 0; ox0 < out.Width(); ++ox0) {
            const int x = left + ox0;
            const long double rx = static_cast<long double>(x) - cx;
            const float u = static_cast<float>(rx * cosT + cx - ry * sinT - ox);
            const float v = static_cast<float>(rx * sinT + cy + ry * cosT - oy);
            const WrappedTap tx = WrappedAxisStep(u, sw), ty = WrappedAxisStep(v, sh);
            const int i[2] = {tx.i0, tx.i1}, j[2] = {ty.i0, ty.i1};
            const float wx[2] = {tx.w0, tx.w1}, wy[2] = {ty.w0, ty.w1};
            float b = 0, g = 0, r = 0;
            for (int a = 0; a < 2; ++a)
                for (int c = 0; c < 2; ++c) {
                    const TPixel24 s = pixel(i[a], j[c]);
                    const float w = wx[a] * wy[c];
                    b = std::fma(static_cast<float>(s.b), w, b);
                    g = std::fma(static_cast<float>(s.g), w, g);
                    r = std::fma(static_cast<float>(s.r), w, r);
                }
            row[ox0] = TPixel24{channel(b), channel(g), channel(r)};
        }
    });
}

}  // namespace

void RotateWrapped(const TFastDIB& source, TFastDIB& target, int cx, int cy, long double angleDegrees) {
    if (source.Empty() || target.Empty() || &source == &target) return;
    TurnWindow([&](int i, int j) { return source.PixelRow(j)[i]; }, source.Width(), source.Height(), target.Width(),
               target.Height(), cx, cy, angleDegrees, target, 0, 0);
}

int ReducedTileSide(int n) {
    const long double s = std::sin(std::numbers::pi_v<long double> / 4);
    return static_cast<int>(RoundHalfEven(s * n));
}

std::optional<std::string> RotateSeamlessError(int width, int height) {
    if (width != height) return std::string("Image must be square.  ReSize and try again.");
    if (width < 1)
        return "Rotate Seamless: a picture of " + std::to_string(width) + " x " + std::to_string(height) +
               " cannot be turned (Range: at least 1 x 1).";
    return std::nullopt;
}

bool RotateSeamlessInto(const TFastDIB& image, TFastDIB& result) {
    const int W = image.Width(), H = image.Height();
    if (RotateSeamlessError(W, H) || &image == &result) return false;
    // One pixel turned and cut out again is that pixel.
    if (W == 1) {
        CopySurface(image, result);
        return !result.Empty();
    }
    const int f = ReducedTileSide(W), e = ReducedTileSide(H);
    // Every surface is had before the result is written.
    TFastDIB reduced;
    if (!reduced.Allocate(f, e) || !result.Allocate(W, H)) return false;
    if (!SmoothResizeTo(image, reduced, f, e, false)) return false;
    // The turn reads a 2f x 2e tiling of the reduced tile shifted by half a
    // tile, (i, j) -> reduced ((i + f / 2) mod f, (j + e / 2) mod e), through
    // these index tables instead of a tiled copy.  The reduced tile repeats
    // every f pixels, its turn every f x sqrt 2, about W: the centre cut out
    // at W x H is again a seamless tile, and only that window is turned.
    std::vector<int> column(static_cast<std::size_t>(2 * f)), row(static_cast<std::size_t>(2 * e));
    for (int i = 0; i < 2 * f; ++i) column[static_cast<std::size_t>(i)] = (i + f / 2) % f;
    for (int j = 0; j < 2 * e; ++j) row[static_cast<std::size_t>(j)] = (j + e / 2) % e;
    TurnWindow(
        [&](int i, int j) {
            return reduced.PixelRow(row[static_cast<std::size_t>(j)])[column[static_cast<std::size_t>(i)]];
        },
        2 * f, 2 * e, 2 * f, 2 * e, (2 * f) / 2, (2 * e) / 2, 45, result, (2 * f - W) / 2, (2 * e - H) / 2);
    return true;
}

bool RotateSeamless(TFastDIB& image) {
    if (RotateSeamlessError(image.Width(), image.Height())) return false;
    if (image.Width() == 1) return true;
    TFastDIB result;
    if (!RotateSeamlessInto(image, result)) return false;
    image = std::move(result);
    return true;
}

void ScrollColumns(TFastDIB& image, std::int64_t n) {
    if (image.Empty()) return;
    // Right by n is left by -n.
    WrapShift(image, -static_cast<std::int64_t>(Wrap64(n, image.Width())), 0);
}

void WrapShiftInto(const TFastDIB& image, TFastDIB& target, std::int64_t dx, std::int64_t dy) {
    const int W = image.Width(), H = image.Height();
    if (&image == &target || !target.Allocate(W, H) || image.Empty()) return;
    const int rows = Wrap64(dy, H), cols = Wrap64(dx, W);
    const std::size_t rowBytes = 3 * static_cast<std::size_t>(W);
    const std::size_t head = 3 * static_cast<std::size_t>(cols), pad = static_cast<std::size_t>(image.RowPadding());
    ParallelRows(H, [&](int y) {
        const std::uint8_t* src = image.Row(static_cast<int>((static_cast<std::int64_t>(y) + rows) % H));
        std::uint8_t* dst = target.Row(y);
        std::memcpy(dst, src + head, rowBytes - head);
        std::memcpy(dst + rowBytes - head, src, head);
        if (pad) std::memcpy(dst + rowBytes, image.Row(y) + rowBytes, pad);
    });
}

void WrapShift(TFastDIB& image, std::int64_t dx, std::int64_t dy) {
    const int W = image.Width(), H = image.Height();
    if (image.Empty()) return;
    const int rows = Wrap64(dy, H), cols = Wrap64(dx, W);
    if (rows == 0 && cols == 0) return;
    const std::size_t rowBytes = 3 * static_cast<std::size_t>(W);
    const std::size_t head = 3 * static_cast<std::size_t>(cols);
    // new (x, y) = old ((x + cols) mod W, (y + rows) mod H); the padding
    // stays where it is.
    if (rows == 0) {
        // Each row turns on its own pixels, through a row buffer.
        ParallelRowBlocks(H, [&](int first, int last) {
            std::vector<std::uint8_t> saved(head);
            for (int y = first; y != last; ++y) {
                std::uint8_t* row = image.Row(y);
                std::memcpy(saved.data(), row, head);
                std::memmove(row, row + head, rowBytes - head);
                std::memcpy(row + rowBytes - head, saved.data(), head);
            }
        });
        return;
    }
    // Rows move too: every row is written once into a fresh surface, which
    // then takes the picture's place.
    TFastDIB moved;
    if (moved.Allocate(W, H)) {
        WrapShiftInto(image, moved, dx, dy);
        image = std::move(moved);
        return;
    }
    // No memory for a second surface: in place, the rows through one buffer
    // of rows, then the columns.
    std::vector<std::uint8_t> saved(rowBytes * static_cast<std::size_t>(rows));
    for (int r = 0; r < rows; ++r) std::memcpy(saved.data() + rowBytes * r, image.Row(r), rowBytes);
    for (int r = 0; r + rows < H; ++r) std::memcpy(image.Row(r), image.Row(r + rows), rowBytes);
    for (int r = 0; r < rows; ++r) std::memcpy(image.Row(H - rows + r), saved.data() + rowBytes * r, rowBytes);
    if (cols != 0) WrapShift(image, dx, 0);
}

bool SwizzleInto(const TFastDIB& image, TFastDIB& result, std::int32_t height) {
    const int W = image.Width(), H = image.Height();
    if (image.Empty() || &image == &result) return false;
    if (!result.Allocate(W, H)) return false;
    // Peaks W - 1: sin(pi x (W - 1) / W) alternates its sign from column to
    // column.  A picture one column wide has no peaks and does not move.
    std::vector<int> d(static_cast<std::size_t>(W), 0);
    if (W > 1) d = SineWaveUDShifts(W, H, height, static_cast<float>(W - 1), true);
    // The reduction of the 2W x 2H four-way mirror takes its every second
    // column and row, (2i, 2j): column 2i of the mirror is column 2i of the
    // waved picture, or 2W - 1 - 2i past its width, and so for the rows.  So
    // each pixel is read straight from the picture: row r of waved column c
    // is row r - d[c] (wrapped once) of column c.
    std::vector<int> column(static_cast<std::size_t>(W));
    for (int i = 0; i < W; ++i) {
        const std::int64_t c = 2 * static_cast<std::int64_t>(i);
        column[static_cast<std::size_t>(i)] = static_cast<int>(c < W ? c : 2 * static_cast<std::int64_t>(W) - 1 - c);
    }
    ParallelRows(H, [&](int j) {
        const std::int64_t r2 = 2 * static_cast<std::int64_t>(j);
        const int r = static_cast<int>(r2 < H ? r2 : 2 * static_cast<std::int64_t>(H) - 1 - r2);
        TPixel24* out = result.PixelRow(j);
        for (int i = 0; i < W; ++i) {
            const int c = column[static_cast<std::size_t>(i)];
            int from = r - d[static_cast<std::size_t>(c)];
            if (from < 0) from += H;
            else if (from > H - 1) from -= H;
            out[i] = image.PixelRow(from)[c];
        }
    });
    return true;
}

bool Swizzle(TFastDIB& image, std::int32_t height) {
    if (image.Empty()) return true;
    TFastDIB result;
    if (!SwizzleInto(image, result, height)) return false;
    image = std::move(result);
    return true;
}
