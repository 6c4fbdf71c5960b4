#include "effects/patch_pixels.h"

#include <cstring>

#include "core/row_progress.h"

PatchPixels PackSurface(const TFastDIB& surface) {
    PatchPixels out(surface.Width(), surface.Height());
    const std::size_t bytes = 3 * static_cast<std::size_t>(out.width);
    for (int y = 0; y < out.height; ++y) std::memcpy(out.Row(y), surface.Row(y), bytes);
    return out;
}

void UnpackInto(const PatchPixels& pixels, TFastDIB& surface) {
    const std::size_t bytes = 3 * static_cast<std::size_t>(pixels.width);
    for (int y = 0; y < pixels.height; ++y) std::memcpy(surface.Row(y), pixels.Row(y), bytes);
}

PatchPixels Transposed(const PatchPixels& pixels) {
    PatchPixels out(pixels.height, pixels.width);
    ParallelRows(
        out.height,
        [&](int y) {
            std::uint8_t* o = out.Row(y);
            for (int x = 0; x < out.width; ++x) std::memcpy(o + 3 * x, pixels.At(y, x), 3);
        },
        16);
    return out;
}

PatchPixels HalfSize(const PatchPixels& pixels) {
    PatchPixels out(pixels.width / 2, pixels.height / 2);
    ParallelRows(
        out.height,
        [&](int y) {
            const std::uint8_t* a = pixels.Row(2 * y);
            const std::uint8_t* b = pixels.Row(2 * y + 1);
            std::uint8_t* o = out.Row(y);
            for (int x = 0; x < out.width; ++x)
                for (int c = 0; c < 3; ++c) {
                    const int i = 6 * x + c;
                    o[3 * x + c] = static_cast<std::uint8_t>((a[i] + a[i + 3] + b[i] + b[i + 3] + 2) / 4);
                }
        },
        16);
    return out;
}

std::int64_t WindowSsd(const PatchPixels& a, int ax, int ay, const PatchPixels& b, int bx, int by, int w, int h) {
    std::int64_t total = 0;
    const int n = 3 * w;
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* p = a.At(ax, ay + y);
        const std::uint8_t* q = b.At(bx, by + y);
        // Runs of 16384 bytes keep a 32-bit sum from overflowing (65025 each).
        for (int start = 0; start < n; start += 16384) {
            const int end = n - start < 16384 ? n : start + 16384;
            std::int32_t run = 0;
            for (int i = start; i < end; ++i) {
                const int d = static_cast<int>(p[i]) - static_cast<int>(q[i]);
                run += d * d;
            }
            total += run;
        }
    }
    return total;
}
