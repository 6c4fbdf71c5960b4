#pragma once
// Packed pictures for the patch-based commands (Quilt Seamless, Synthesize):
// three bytes a pixel in the surface's blue, green, red order, rows without
// padding, so a patch row is one run of bytes; a box-filtered pyramid; the
// sum of squared differences of two equally sized windows; and the
// program's own generator formula for the choices a seed decides.

#include <cstdint>
#include <vector>

#include "core/fast_dib.h"

struct PatchPixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> bytes;  // 3 * width * height

    PatchPixels() = default;
    PatchPixels(int w, int h) : width(w), height(h), bytes(static_cast<std::size_t>(w) * h * 3) {}
    std::uint8_t* Row(int y) { return bytes.data() + static_cast<std::size_t>(y) * width * 3; }
    const std::uint8_t* Row(int y) const { return bytes.data() + static_cast<std::size_t>(y) * width * 3; }
    std::uint8_t* At(int x, int y) { return Row(y) + 3 * static_cast<std::size_t>(x); }
    const std::uint8_t* At(int x, int y) const { return Row(y) + 3 * static_cast<std::size_t>(x); }
};

PatchPixels PackSurface(const TFastDIB& surface);
// Writes `pixels` over `surface`, which has its size.
void UnpackInto(const PatchPixels& pixels, TFastDIB& surface);
// The picture mirrored about its main diagonal: (x, y) becomes (y, x).
PatchPixels Transposed(const PatchPixels& pixels);
// Half the size (rounded down), each pixel the rounded mean of a 2 x 2 block.
PatchPixels HalfSize(const PatchPixels& pixels);

// The sum over the w x h window of squared channel differences between `a`
// at (ax, ay) and `b` at (bx, by); both windows lie inside their pictures.
std::int64_t WindowSsd(const PatchPixels& a, int ax, int ay, const PatchPixels& b, int bx, int by, int w, int h);

// The seed := seed * 134775813 + 1 generator, a draw below n the high 32
// bits of seed * n, on a state of its own (the document's stays untouched).
class PatchRandom {
public:
    explicit PatchRandom(std::uint32_t seed) : seed_(seed) {}
    int Below(int n) {
        seed_ = seed_ * 134775813u + 1u;
        return static_cast<int>((static_cast<std::uint64_t>(seed_) * static_cast<std::uint32_t>(n)) >> 32);
    }

private:
    std::uint32_t seed_;
};
