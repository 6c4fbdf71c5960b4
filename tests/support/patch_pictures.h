#pragma once
// Pictures and checks for the patch-based commands: bricks cut off their
// grid (so they have seams), and the share of the pairs across the wrap
// seams that are neighbours inside the source picture.

#include <cstdint>
#include <cstdlib>
#include <set>

#include "core/fast_dib.h"

namespace patch_pictures {

inline std::uint32_t Mix(std::uint32_t h) {
    h = (h ^ (h >> 15)) * 2246822519u;
    return h ^ (h >> 13);
}

// Running-bond bricks (22 x 10 with 2-pixel mortar) with a speckle, cut at a
// window off their grid, so the picture has real seams both ways.
inline TFastDIB Bricks(int w, int h) {
    TFastDIB d(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int gy = y + 7, row = gy / 10, gx = x + 5 + (row % 2) * 11;
            const bool mortar = gx % 22 < 2 || gy % 10 < 2;
            const std::uint32_t m = Mix(static_cast<std::uint32_t>(y * 7919 + x));
            const int speck = static_cast<int>(m % 24), sg = static_cast<int>(m / 24 % 24), sb = static_cast<int>(m / 576 % 24);
            const int tone = static_cast<int>(Mix(static_cast<std::uint32_t>(row * 131 + gx / 22)) % 40);
            if (mortar)
                d.PutPixel(y, x, MakePixel(190 + speck, 186 + sg, 176 + sb));
            else
                d.PutPixel(y, x, MakePixel(120 + tone + speck, 50 + sg, 40 + sb));
        }
    return d;
}

inline std::set<std::uint32_t> Colours(const TFastDIB& p) {
    std::set<std::uint32_t> s;
    for (int y = 0; y < p.Height(); ++y)
        for (int x = 0; x < p.Width(); ++x) {
            const TPixel24 q = p.PixelAt(y, x);
            s.insert(static_cast<std::uint32_t>(q.r) << 16 | q.g << 8 | q.b);
        }
    return s;
}

inline std::uint32_t Key(TPixel24 p) { return static_cast<std::uint32_t>(p.r) << 16 | p.g << 8 | p.b; }

// The share of the pairs across the wrap seams (the last column and the
// first, the last row and the first) that stand side by side, in that
// order, somewhere inside `source`: pairs of the picture itself rather than
// a step between two far-apart places.
inline double SeamPairsFromSource(const TFastDIB& result, const TFastDIB& source) {
    std::set<std::uint64_t> across, down;
    for (int y = 0; y < source.Height(); ++y)
        for (int x = 0; x < source.Width(); ++x) {
            const std::uint64_t k = Key(source.PixelAt(y, x));
            if (x + 1 < source.Width()) across.insert(k << 24 | Key(source.PixelAt(y, x + 1)));
            if (y + 1 < source.Height()) down.insert(k << 24 | Key(source.PixelAt(y + 1, x)));
        }
    const int w = result.Width(), h = result.Height();
    int found = 0;
    for (int y = 0; y < h; ++y)
        found += across.count(std::uint64_t{Key(result.PixelAt(y, w - 1))} << 24 | Key(result.PixelAt(y, 0))) != 0;
    for (int x = 0; x < w; ++x)
        found += down.count(std::uint64_t{Key(result.PixelAt(h - 1, x))} << 24 | Key(result.PixelAt(0, x))) != 0;
    return static_cast<double>(found) / (w + h);
}

// The mean channel difference of neighbours across and down: inside the
// picture, or with the pairs across the wrap seams too.
inline double MeanNeighbourStep(const TFastDIB& p, bool wrapping) {
    const int w = p.Width(), h = p.Height();
    double sum = 0;
    long long n = 0;
    auto step = [&](TPixel24 a, TPixel24 b) {
        sum += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
        n += 3;
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (wrapping || x + 1 < w) step(p.PixelAt(y, x), p.PixelAt(y, (x + 1) % w));
            if (wrapping || y + 1 < h) step(p.PixelAt(y, x), p.PixelAt((y + 1) % h, x));
        }
    return sum / static_cast<double>(n);
}

}  // namespace patch_pictures
