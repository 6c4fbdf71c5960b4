/*
 * Drawing on a picture whose opposite edges join. WrapIndex brings a coordinate inside the
 * picture, and both the flood fill and the image copy rely on it. WrapShifts instead returns pixel
 * offsets at which a caller repeats its shape. None of these functions keeps state between calls.
 */
#include "tools/wrap.h"

#include <algorithm>

#include "core/pixel_math.h"

namespace {

constexpr long long kMaxShifts = 64;

// The multiples k of n at which [lo, hi] shifted by k * n meets [0, n - 1].
std::pair<long long, long long> ShiftRange(long long lo, long long hi, int n) {
    // With n = 100 and a box from 90 to 110, first is -1 and last is 0: unshifted it covers 90 to
    // 99, shifted by -100 it covers 0 to 10.
    long long first = FloorDiv(-hi + n - 1, n);  // ceil(-hi / n)
    const long long last = FloorDiv(n - 1 - lo, n);
    // Dropping the lowest multiples keeps the part of the box nearest lo.
    if (last - first + 1 > kMaxShifts) first = last - kMaxShifts + 1;
    return {first, last};
}

}  // namespace

int WrapIndex(long long v, int n) { return n < 1 ? 0 : Wrap64(v, n); }

std::vector<std::pair<int, int>> WrapShifts(int width, int height, long long left, long long top, long long right,
                                            long long bottom) {
    std::vector<std::pair<int, int>> shifts;
    if (width < 1 || height < 1) return shifts;
    if (right < left) std::swap(left, right);
    if (bottom < top) std::swap(top, bottom);
    const auto [kx0, kx1] = ShiftRange(left, right, width);
    const auto [ky0, ky1] = ShiftRange(top, bottom, height);
    for (long long ky = ky0; ky <= ky1; ++ky)
        for (long long kx = kx0; kx <= kx1; ++kx)
            shifts.emplace_back(static_cast<int>(kx * width), static_cast<int>(ky * height));
    return shifts;
}

bool WrapFloodFill(TFastDIB& surface, int x, int y, TPixel24 fill) {
    const int w = surface.Width(), h = surface.Height();
    if (w < 1 || h < 1) return false;
    x = WrapIndex(x, w);
    y = WrapIndex(y, h);
    const TPixel24 key = surface.PixelAt(y, x);
    // Without this exit a filled pixel would still match key and the loop below would never end.
    if (key == fill) return false;
    // Every pixel taken changes colour, so a pixel of the key colour has not
    // been visited yet.
    std::vector<std::pair<int, int>> seeds{{x, y}};
    while (!seeds.empty()) {
        const auto [sx, sy] = seeds.back();
        seeds.pop_back();
        TPixel24* row = surface.PixelRow(sy);
        // Several neighbours can push the same pixel before it is filled; the later copies are
        // dropped here.
        if (!(row[sx] == key)) continue;
        row[sx] = fill;
        const int left = sx == 0 ? w - 1 : sx - 1, right = sx == w - 1 ? 0 : sx + 1;
        const int up = sy == 0 ? h - 1 : sy - 1, down = sy == h - 1 ? 0 : sy + 1;
        if (row[left] == key) seeds.emplace_back(left, sy);
        if (row[right] == key) seeds.emplace_back(right, sy);
        if (surface.PixelAt(up, sx) == key) seeds.emplace_back(sx, up);
        if (surface.PixelAt(down, sx) == key) seeds.emplace_back(sx, down);
    }
    return true;
}

void PaintWrapped(const TFastDIB& source, TFastDIB& target, int left, int top) {
    const int w = target.Width(), h = target.Height();
    if (w < 1 || h < 1 || source.Empty()) return;
    for (int y = 0; y < source.Height(); ++y) {
        TPixel24* row = target.PixelRow(WrapIndex(static_cast<long long>(top) + y, h));
        const TPixel24* from = reinterpret_cast<const TPixel24*>(source.Row(y));
        // With left = -3 and a width of 10, tx runs 7, 8, 9, 0 and on.
        int tx = WrapIndex(left, w);
        for (int x = 0; x < source.Width(); ++x) {
            row[tx] = from[x];
            if (++tx == w) tx = 0;
        }
    }
}
