#include "effects/mosaic.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#include "core/number_format.h"
#include "core/pixel_math.h"
#include "core/row_progress.h"
#include "effects/geometry.h"

namespace {

// The range the program accepts and, where the panel's help advises a
// narrower one, that one too.
std::string RangeError(std::string_view effect, std::string_view label, std::int64_t v, std::string_view range,
                       std::string_view advised = {}) {
    return RangeRefusalText(effect, label, std::to_string(v), range, advised);
}

// Fills columns x0 .. x1 - 1 and rows y0 .. y1 - 1, clipped to the picture.
void FillBlock(TFastDIB& work, std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1, TPixel24 p) {
    const int left = static_cast<int>(std::max<std::int64_t>(x0, 0));
    const int top = static_cast<int>(std::max<std::int64_t>(y0, 0));
    const int right = static_cast<int>(std::min<std::int64_t>(x1, work.Width()));
    const int bottom = static_cast<int>(std::min<std::int64_t>(y1, work.Height()));
    if (left >= right) return;  // wholly beside the picture
    for (int y = top; y < bottom; ++y) std::fill(work.PixelRow(y) + left, work.PixelRow(y) + right, p);
}

}  // namespace

namespace {

// Copies the w x h pixels at `source` (rows `stride` bytes apart) to (x0, y0)
// of `work`, which holds them whole; with a frame width, only the frame of
// that width around the edge (what the next, smaller copy leaves showing).
void PaintCopy(const std::uint8_t* source, std::ptrdiff_t stride, int w, int h, TFastDIB& work, int x0, int y0,
               std::int64_t frame = -1) {
    const std::size_t rowBytes = 3 * static_cast<std::size_t>(w);
    const bool whole = frame < 0 || 2 * frame >= w || 2 * frame >= h;
    const std::size_t side = whole ? rowBytes : 3 * static_cast<std::size_t>(frame);
    ParallelRows(
        h,
        [&](int y) {
            const std::uint8_t* in = source + y * stride;
            std::uint8_t* out = work.Row(y0 + y) + 3 * static_cast<std::size_t>(x0);
            if (whole || y < frame || y >= h - frame) {
                std::memcpy(out, in, rowBytes);
                return;
            }
            std::memcpy(out, in, side);
            std::memcpy(out + rowBytes - side, in + rowBytes - side, side);
        },
        16);
}

}  // namespace

int ConcentricRects(TFastDIB& work, int s, const std::function<bool(int percent)>& keepGoing) {
    if (s <= 0) return 0;
    const int W = work.Width(), H = work.Height();
    // Each copy is resampled from the one before (the first from the
    // picture) into one of two surfaces made once, in turn; of each only the
    // frame the next copy leaves showing is painted, and of the last one all.
    TFastDIB scratch[2];
    const std::uint8_t* from = work.Bits();
    std::ptrdiff_t fromStride = work.Stride();
    int cw = W, ch = H;
    std::int64_t at = 0;
    int copies = 0;
    // The run ends about where b reaches W / 4 + s / 2.
    const std::int64_t end = W / 4 + s / 2 + 1;
    // b grows by s each time; 64 bits so a huge step cannot overflow.
    for (std::int64_t b = s; cw > W / 2 - s; b += s) {
        if (keepGoing && !keepGoing(static_cast<int>(std::min<std::int64_t>(99, b * 100 / end)))) return -1;
        const std::int64_t w = W - 2 * b, h = H - 2 * b;
        // The next copy would have no pixels: the run ends here.
        if (w <= 0 || h <= 0) break;
        // The first use of each surface is its largest copy.
        TFastDIB& next = scratch[copies % 2];
        if (next.Empty() && !next.Allocate(static_cast<int>(w), static_cast<int>(h))) break;
        SmoothResizeRows(from, fromStride, cw, ch, next.Bits(), next.Stride(), static_cast<int>(w), static_cast<int>(h),
                         true);
        from = next.Bits();
        fromStride = next.Stride();
        cw = static_cast<int>(w);
        ch = static_cast<int>(h);
        at = (W - w) / 2;
        PaintCopy(from, fromStride, cw, ch, work, static_cast<int>(at), static_cast<int>((H - h) / 2), s);
        ++copies;
    }
    if (copies > 0) PaintCopy(from, fromStride, cw, ch, work, static_cast<int>(at), static_cast<int>((H - ch) / 2));
    return copies;
}

bool MosaicSizeAccepted(int n, int width, int height) { return n >= 2 && n <= width / 2 && n <= height / 2; }

void Mosaic(TFastDIB& work, const TFastDIB& source, int n) {
    const int W = work.Width(), H = work.Height();
    if (!MosaicSizeAccepted(n, W, H)) return;
    const int h = n / 2, restW = W % n, restH = H % n;
    const int cellsX = W / n, cellsY = H / n;
    for (int r = 0; r < cellsY; ++r) {
        const int y0 = n * r;
        for (int k = 0; k < cellsX; ++k) {
            const int x0 = n * k;
            FillBlock(work, x0, y0, x0 + n, y0 + n, source.PixelAt(y0 + h, x0 + h));
        }
        if (restW != 0) FillBlock(work, W - restW, y0, W, y0 + n, source.PixelAt(y0 + h, W - 1));
    }
    if (restH != 0) {
        for (int k = 0; k < cellsX; ++k) {
            const int x0 = n * k;
            FillBlock(work, x0, H - restH, x0 + n, H, source.PixelAt(H - 1, x0 + h));
        }
        if (restW != 0) FillBlock(work, W - restW, H - restH, W, H, source.PixelAt(H - 1, W - 1));
    }
}

namespace {

// The disc inscribed in the n x n square at (x0, y0): the pixels whose
// centres lie within it, (2i + 1 - n)^2 + (2j + 1 - n)^2 <= n^2 in whole
// numbers, so it is symmetric and never leaves the square.  (The toolkit's
// aliased ellipses of a few pixels fill nearly their whole square.)
void FillDisc(TFastDIB& target, int x0, int y0, int n, TPixel24 p) {
    const std::int64_t nn = static_cast<std::int64_t>(n) * n;
    for (int j = 0; j < n; ++j) {
        const int y = y0 + j;
        if (y < 0 || y >= target.Height()) continue;
        const std::int64_t dy = 2 * j + 1 - n;
        TPixel24* row = target.PixelRow(y);
        for (int i = 0; i < n; ++i) {
            const int x = x0 + i;
            const std::int64_t dx = 2 * i + 1 - n;
            if (x >= 0 && x < target.Width() && dx * dx + dy * dy <= nn) row[x] = p;
        }
    }
}

}  // namespace

void CircleMosaic(TFastDIB& work, int n) {
    const int W = work.Width(), H = work.Height();
    if (!MosaicSizeAccepted(n, W, H)) return;
    // Samples come from `work`, which stays unchanged until the drawing is
    // copied back.
    TFastDIB scratch = work;
    const int h = n / 2, restW = W % n, restH = H % n;
    const int cellsX = W / n, cellsY = H / n;
    for (int r = 0; r < cellsY; ++r) {
        const int y0 = n * r;
        for (int k = 0; k < cellsX; ++k) FillDisc(scratch, n * k, y0, n, work.PixelAt(y0 + h, n * k + h));
        if (restW != 0) FillDisc(scratch, W - n, y0, n, work.PixelAt(y0 + h, W - 1));
    }
    if (restH != 0) {
        for (int k = 0; k < cellsX; ++k) FillDisc(scratch, n * k, H - n, n, work.PixelAt(H - 1, n * k + h));
        if (restW != 0) FillDisc(scratch, W - n, H - n, n, work.PixelAt(H - 1, W - 1));
    }
    CopySurface(scratch, work);
}

void ScatterPixels(const TFastDIB& source, TFastDIB& target, std::int32_t amount, TRandom& random) {
    if (SprayError(amount)) return;
    const int W = target.Width(), H = target.Height();
    // Three draws per pixel, row by row: row y starts 3 W y draws on, so the
    // rows go over the cores with every draw where it falls in order.
    const std::uint32_t start = random.Seed();
    ParallelRows(H, [&](int y) {
        TRandom r;
        r.SetSeed(start);
        r.Skip(3 * static_cast<std::uint64_t>(W) * static_cast<std::uint64_t>(y));
        TPixel24* out = target.PixelRow(y);
        for (int x = 0; x < W; ++x) {
            const std::int32_t d = r.Below(amount);
            const std::int64_t sx = static_cast<std::int64_t>(x) + d - r.Below(2 * d);
            const std::int64_t sy = static_cast<std::int64_t>(y) + d - r.Below(2 * d);
            out[x] = source.PixelAt(WrapIndex(static_cast<int>(sy % H), H), WrapIndex(static_cast<int>(sx % W), W));
        }
    });
    random.SetSeed(start);
    random.Skip(3 * static_cast<std::uint64_t>(W) * static_cast<std::uint64_t>(H));
}

std::optional<std::string> SprayError(std::int64_t amount) {
    // d stays below the amount, and 2d must still be a 32-bit draw.
    if (amount >= 0 && amount <= 1073741824) return std::nullopt;
    return RangeError("Spray", "Scatterosity", amount, "0 - 1073741824", "1 - 250");
}

void CycloidMosaic(TFastDIB& work, int a) {
    if (CycloidMosaicError(a)) return;
    const int W = work.Width(), H = work.Height();
    const int cx = W / 2, cy = H / 2;
    const int rings = cx / 6;
    if (rings < 1 || H == 0) return;
    // Block (k, t), k = 1 .. rings, t = 0 .. 360, is the n-th drawn,
    // n = 361 (k - 1) + t, in colour 15761408 + 16 n (red 0, green 128,
    // blue 240 first).  The centres are worked out for a run of rings at a
    // time; later blocks cover earlier ones, so each band of rows then
    // fills every block of the run in order, keeping only its own rows.
    constexpr int kSteps = 361;
    const int run = std::min(rings, 1024);
    std::vector<std::int64_t> xs(static_cast<std::size_t>(run) * kSteps), ys(xs.size());
    // A band per thread and a half, so the threads stay busy, and no more:
    // each band goes over every line.
    const int bands = BandCount(H);
    for (int first = 1; first <= rings; first += run) {
        const int count = std::min(run, rings - first + 1);
        ParallelRows(count, [&](int i) {
            const long double kk = first + i;
            for (int t = 0; t < kSteps; ++t) {
                const long double tt = t;
                const long double t7 = (7 * kk * tt) / kk;
                const std::size_t at = static_cast<std::size_t>(i) * kSteps + static_cast<std::size_t>(t);
                xs[at] = RoundHalfEven(7 * kk * std::cos(tt) - kk * std::cos(t7) + cx);
                ys[at] = RoundHalfEven(7 * kk * std::sin(tt) - kk * std::sin(t7) + cy);
            }
        });
        ParallelRows(bands, [&](int b) {
            const std::int64_t bandTop = static_cast<std::int64_t>(H) * b / bands;
            const std::int64_t bandBottom = static_cast<std::int64_t>(H) * (b + 1) / bands;
            std::uint32_t colour = (15761408u + 16u * static_cast<std::uint32_t>(first - 1) * kSteps) & 0xFFFFFFu;
            for (std::size_t at = 0; at < static_cast<std::size_t>(count) * kSteps; ++at) {
                // The drawing surface leaves out the right column and bottom
                // row of a rectangle drawn without an outline.
                const std::int64_t X = xs[at], Y = ys[at];
                const int left = static_cast<int>(std::max<std::int64_t>(X - a, 0));
                const int right = static_cast<int>(std::min<std::int64_t>(X + a - 1, W));
                const int top = static_cast<int>(std::max<std::int64_t>(Y - a, bandTop));
                const int bottom = static_cast<int>(std::min<std::int64_t>(Y + a - 1, bandBottom));
                if (left < right) {
                    const TPixel24 p = PixelOf(colour);
                    for (int y = top; y < bottom; ++y) std::fill(work.PixelRow(y) + left, work.PixelRow(y) + right, p);
                }
                colour = (colour + 16) & 0xFFFFFFu;
            }
        });
    }
}

std::optional<std::string> CycloidMosaicError(std::int64_t a) {
    if (a >= 1 && a <= 2147483647) return std::nullopt;
    return RangeError("Cycloid Mosaic", "Size of Cell", a, "1 - 2147483647", "3 - 30");
}

void GradientBars(TFastDIB& work, TColor begin, TColor end, int count) {
    const int W = work.Width(), H = work.Height();
    if (GradientBarsError(count) || H == 0) return;
    const int rb = RedOf(begin), gb = GreenOf(begin), bb = BlueOf(begin);
    const int re = RedOf(end), ge = GreenOf(end), be = BlueOf(end);
    const long double period = static_cast<long double>(W) / count;
    TPixel24* row0 = work.PixelRow(0);
    for (int x = 0; x < W; ++x) {
        const int t = static_cast<int>(Trunc(std::fabs(std::sin(x / period * std::numbers::pi_v<long double>)) * 255));
        row0[x] = MakePixel(rb + t * (re - rb) / 255, gb + t * (ge - gb) / 255, bb + t * (be - bb) / 255);
    }
    for (int y = 1; y < H; ++y) std::copy(row0, row0 + W, work.PixelRow(y));
}

std::optional<std::string> GradientBarsError(std::int64_t count) {
    if (count >= 1 && count <= 2147483647) return std::nullopt;
    return RangeError("Gradient Bars", "Number of Bars", count, "1 - 2147483647", "1 - 50");
}

MergeWeights MergeWeightsOf(int percent) {
    const float second = static_cast<float>(percent / 100.0L);
    const float work = static_cast<float>(1.0L - second);
    return {second, work};
}

void BlendPictures(TFastDIB& work, const TFastDIB& scaled, int percent) {
    const int W = work.Width(), H = work.Height();
    if (scaled.Width() != W || scaled.Height() != H) return;
    const MergeWeights m = MergeWeightsOf(percent);
    const double ws = m.second, ww = m.work;
    // Each pixel reads only its own position of the two pictures.
    ParallelRows(H, [&](int y) {
        std::uint8_t* out = work.Row(y);
        const std::uint8_t* in = scaled.Row(y);
        for (int i = 0; i < 3 * W; ++i)
            out[i] = static_cast<std::uint8_t>(ClampByte(static_cast<int>(RoundHalfEven(ws * in[i] + ww * out[i]))));
    });
}

bool MergePicture(TFastDIB& work, const TFastDIB& second, TFastDIB& scaled, int percent) {
    const int W = work.Width(), H = work.Height();
    if (second.Empty() || &second == &scaled || !scaled.Allocate(W, H)) return false;
    second.StretchTo(scaled, 0, 0, W, H);
    BlendPictures(work, scaled, percent);
    return true;
}

std::optional<std::string> MergeError(std::string_view effect, std::string_view label, std::int64_t percent) {
    if (percent >= 0 && percent <= 100) return std::nullopt;
    return RangeError(effect, label, percent, "0 - 100", "1 - 99");
}
