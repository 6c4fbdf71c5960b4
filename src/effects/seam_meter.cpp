#include "effects/seam_meter.h"

#include <tbb/blocked_range.h>
#include <tbb/parallel_reduce.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

#include "core/row_progress.h"

namespace {

// The channel sums of absolute differences.  One row holds at most
// 3 x 2^31 x 255 bytes' worth, so 64 bits never overflow.
struct Sums {
    std::uint64_t inside = 0;     // every pair within the picture
    std::uint64_t leftRight = 0;  // (W - 1, y)-(0, y)
    std::uint64_t topBottom = 0;  // (x, H - 1)-(x, 0)
    Sums& operator+=(const Sums& o) {
        inside += o.inside;
        leftRight += o.leftRight;
        topBottom += o.topBottom;
        return *this;
    }
};

// Sum of |a[i] - b[i]| over n bytes; a plain loop the compiler vectorises.
std::uint64_t AbsDiffSum(const std::uint8_t* a, const std::uint8_t* b, std::size_t n) {
    std::uint64_t total = 0;
    constexpr std::size_t kBlock = 1 << 16;  // 2^16 x 255 fits in 32 bits
    for (std::size_t start = 0; start < n; start += kBlock) {
        const std::size_t end = std::min(n, start + kBlock);
        std::uint32_t s = 0;
        for (std::size_t i = start; i < end; ++i) {
            const int d = int(a[i]) - int(b[i]);
            s += static_cast<std::uint32_t>(d < 0 ? -d : d);
        }
        total += s;
    }
    return total;
}

// Row y's share: its pairs across, its pairs down to row y + 1 (or, for the
// last row, across the seam to row 0), and its left-right seam pair.
Sums RowSums(const TFastDIB& p, int y) {
    const int w = p.Width(), h = p.Height();
    const std::size_t bytes = static_cast<std::size_t>(w) * 3;
    const std::uint8_t* row = p.Row(y);
    Sums s;
    // Three bytes on lies the same channel of the next pixel. The last pixel has no right
    // neighbour, so three bytes fewer are compared.
    s.inside = AbsDiffSum(row, row + 3, bytes - 3);
    // Only the last row fills topBottom, so adding up the rows counts that seam once.
    if (y + 1 < h) s.inside += AbsDiffSum(row, p.Row(y + 1), bytes);
    else s.topBottom = AbsDiffSum(row, p.Row(0), bytes);
    s.leftRight = AbsDiffSum(row + bytes - 3, row, 3);
    return s;
}

// Mean step per seam pair over mean step per inside pair. A flat inside would divide by zero, so
// it is settled first.
double Ratio(std::uint64_t seamSum, std::uint64_t seamPairs, std::uint64_t insideSum, std::uint64_t insidePairs) {
    if (insideSum == 0) return seamSum == 0 ? 0.0 : std::numeric_limits<double>::infinity();
    const double seam = static_cast<double>(seamSum) / static_cast<double>(seamPairs);
    const double inside = static_cast<double>(insideSum) / static_cast<double>(insidePairs);
    return seam / inside;  // the factor 1/3 of the channel mean cancels
}

// Mean of the three channel differences, 0 to 255, rounded down: 10, 10 and 9 give 29 / 3 = 9.
int PixelDiff(const std::uint8_t* a, const std::uint8_t* b) {
    int s = 0;
    for (int c = 0; c < 3; ++c) s += std::abs(int(a[c]) - int(b[c]));
    return s / 3;
}

}  // namespace

SeamScores MeasureSeam(const TFastDIB& picture) {
    const int w = picture.Width(), h = picture.Height();
    // Below 2 a direction has no inside pairs, and a single pixel would make insidePairs 0.
    if (w < 2 || h < 2) return {};
    // Not ParallelRows: the rows' sums are added up (a reduction, whole
    // numbers, so in any order), and a measure is no command to stop.
    const Sums sums = tbb::parallel_reduce(
        tbb::blocked_range<int>(0, h), Sums{},
        [&](const tbb::blocked_range<int>& rows, Sums acc) {
            for (int y = rows.begin(); y != rows.end(); ++y) acc += RowSums(picture, y);
            return acc;
        },
        [](Sums a, const Sums& b) { return a += b; });
    const std::uint64_t W = static_cast<std::uint64_t>(w), H = static_cast<std::uint64_t>(h);
    const std::uint64_t insidePairs = (W - 1) * H + W * (H - 1);
    SeamScores s;
    // Example: four rows of grey 0, 10, 20, 30 give an inside sum of 360 over 24 pairs, mean 15.
    // The left-right sum is 360 over 4 pairs, mean 90, so the scores are 6 left-right, 0
    // top-bottom and 45 / 15 = 3 in total.
    s.leftRight = Ratio(sums.leftRight, H, sums.inside, insidePairs);
    s.topBottom = Ratio(sums.topBottom, W, sums.inside, insidePairs);
    s.total = Ratio(sums.leftRight + sums.topBottom, W + H, sums.inside, insidePairs);
    return s;
}

std::string SeamScoreText(double score) {
    // Handled apart because printf may spell infinity as "inf" or "infinity".
    if (std::isinf(score)) return "inf";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", score);
    return buf;
}

std::string SeamScoresLine(const SeamScores& s) {
    return SeamScoreText(s.total) + '\t' + SeamScoreText(s.leftRight) + '\t' + SeamScoreText(s.topBottom);
}

std::string TilePreviewCaption(const SeamScores& s) {
    return "Test Tiles - Seam " + SeamScoreText(s.total) + " (left-right " + SeamScoreText(s.leftRight) +
           ", top-bottom " + SeamScoreText(s.topBottom) + ")";
}

TFastDIB SeamHeatMap(const TFastDIB& picture) {
    TFastDIB map;
    const int w = picture.Width(), h = picture.Height();
    if (picture.Empty() || !map.TryAllocate(w, h)) return map;  // no memory: no map
    const int hx = w / 2, hy = h / 2;
    ParallelRows(h, [&](int y) {
        const int sy = (y + hy) % h;
        const std::uint8_t* row = picture.Row(sy);
        const std::uint8_t* below = picture.Row((sy + 1) % h);
        std::uint8_t* out = map.Row(y);
        int sx = hx;
        for (int x = 0; x < w; ++x) {
            const int right = sx + 1 == w ? 0 : sx + 1;
            const std::uint8_t* p = row + 3 * sx;
            const int d = std::max(PixelDiff(p, row + 3 * right), PixelDiff(p, below + 3 * sx));
            const int a = d >= 96 ? 765 : d * 8;
            // Blue, green, red: red rises first, then green, then blue.
            const int heat[3] = {a > 510 ? a - 510 : 0, a > 510 ? 255 : (a > 255 ? a - 255 : 0), a > 255 ? 255 : a};
            for (int c = 0; c < 3; ++c) {
                const int v = p[c] / 4 + heat[c];
                out[3 * x + c] = static_cast<std::uint8_t>(v > 255 ? 255 : v);
            }
            if (++sx == w) sx = 0;
        }
    });
    return map;
}
