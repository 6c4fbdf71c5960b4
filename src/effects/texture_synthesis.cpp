#include "effects/texture_synthesis.h"

#include <algorithm>
#include <vector>

#include "effects/patch_pixels.h"
#include "effects/patch_search.h"

std::optional<std::string> SynthesizeError(int sampleWidth, int sampleHeight, int width, int height) {
    auto square = [](int side) { return std::to_string(side) + " x " + std::to_string(side); };
    if (sampleWidth < kSynthesizeMinSample || sampleHeight < kSynthesizeMinSample)
        return "Synthesize needs a picture of at least " + square(kSynthesizeMinSample) +
               " pixels as its sample; this one is " + std::to_string(sampleWidth) + " x " +
               std::to_string(sampleHeight) + ".";
    if (width < kSynthesizeMinTile || height < kSynthesizeMinTile)
        return "Synthesize makes tiles of at least " + square(kSynthesizeMinTile) + " pixels, not " +
               std::to_string(width) + " x " + std::to_string(height) + ".";
    return std::nullopt;
}

int SynthesizeBlockSide(int sampleWidth, int sampleHeight, int width, int height) {
    const int fromSample = std::clamp(std::min(sampleWidth, sampleHeight) / 4, 8, 128);
    return std::max(4, std::min(fromSample, std::min(width, height) / 2));
}

namespace {

// Where block k of n starts along a side of `length`.
int BlockStart(int k, int n, int length) { return static_cast<int>(static_cast<long long>(k) * length / n); }

}  // namespace

bool SynthesizeTexture(const TFastDIB& sample, int width, int height, std::uint32_t seed, TFastDIB& tile,
                       const std::function<bool(int)>& progress) {
    if (SynthesizeError(sample.Width(), sample.Height(), width, height)) return false;
    const int b = SynthesizeBlockSide(sample.Width(), sample.Height(), width, height);
    const int overlap = std::max(2, b / 4);
    const int cols = (width + (b - overlap) - 1) / (b - overlap), rows = (height + (b - overlap) - 1) / (b - overlap);
    const PatchPixels source = PackSurface(sample);
    const PatchPyramid pyramid(source, b);
    PatchPixels canvas(width, height);
    PatchRandom random(seed);

    for (int r = 0; r < rows; ++r) {
        const int y0 = BlockStart(r, rows, height);
        const int ovTop = r > 0 ? BlockStart(r - 1, rows, height) + b - y0 : 0;
        const int ovBottom = r == rows - 1 && r > 0 ? y0 + b - height : 0;
        for (int c = 0; c < cols; ++c) {
            const int x0 = BlockStart(c, cols, width);
            const int ovLeft = c > 0 ? BlockStart(c - 1, cols, width) + b - x0 : 0;
            const int ovRight = c == cols - 1 && c > 0 ? x0 + b - width : 0;
            PatchPixels under(b, b);
            for (int i = 0; i < b; ++i)
                for (int j = 0; j < b; ++j) std::copy_n(canvas.At((x0 + j) % width, (y0 + i) % height), 3, under.At(j, i));
            // The parts of the block laid already.
            std::vector<PatchRect> known;
            const int top = ovTop, bottom = b - ovBottom;
            if (ovTop > 0) known.push_back({0, 0, b, ovTop});
            if (ovBottom > 0) known.push_back({0, bottom, b, ovBottom});
            if (ovLeft > 0) known.push_back({0, top, ovLeft, bottom - top});
            if (ovRight > 0) known.push_back({b - ovRight, top, ovRight, bottom - top});
            PatchSpot spot;
            if (known.empty()) {
                spot.x = random.Below(source.width - b + 1);
                spot.y = random.Below(source.height - b + 1);
            } else {
                spot = FindPatch(pyramid, under, random, known);
            }

            std::vector<std::int64_t> e(static_cast<std::size_t>(b) * b);
            for (int i = 0; i < b; ++i) {
                const std::uint8_t* p = source.At(spot.x, spot.y + i);
                const std::uint8_t* q = under.Row(i);
                for (int j = 0; j < 3 * b; j += 3) {
                    std::int64_t s = 0;
                    for (int k = 0; k < 3; ++k) {
                        const int d = p[j + k] - q[j + k];
                        s += d * d;
                    }
                    e[static_cast<std::size_t>(i) * b + j / 3] = s;
                }
            }
            auto E = [&](int i, int j) { return e[static_cast<std::size_t>(i) * b + j]; };
            const std::vector<int> none;
            const std::vector<int> cl =
                ovLeft > 1 ? MinimumCut(b, 1, ovLeft - 1, [&](int i, int p) { return E(i, p - 1) + E(i, p); }) : none;
            const std::vector<int> cr =
                ovRight > 1 ? MinimumCut(b, b - ovRight, b - 2, [&](int i, int p) { return E(i, p) + E(i, p + 1); })
                            : none;
            const std::vector<int> ct =
                ovTop > 1 ? MinimumCut(b, 1, ovTop - 1, [&](int j, int p) { return E(p - 1, j) + E(p, j); }) : none;
            const std::vector<int> cb =
                ovBottom > 1 ? MinimumCut(b, b - ovBottom, b - 2, [&](int j, int p) { return E(p, j) + E(p + 1, j); })
                             : none;
            for (int i = 0; i < b; ++i)
                for (int j = 0; j < b; ++j) {
                    if ((!cl.empty() && j < cl[i]) || (!cr.empty() && j > cr[i]) || (!ct.empty() && i < ct[j]) ||
                        (!cb.empty() && i > cb[j]))
                        continue;
                    std::copy_n(source.At(spot.x + j, spot.y + i), 3, canvas.At((x0 + j) % width, (y0 + i) % height));
                }
        }
        if (progress && !progress(100 * (r + 1) / rows)) return false;
    }
    if ((tile.Width() != width || tile.Height() != height) && !tile.TryAllocate(width, height)) return false;
    UnpackInto(canvas, tile);
    return true;
}

TFastDIB SynthesizeTexture(const TFastDIB& sample, int width, int height, std::uint32_t seed) {
    TFastDIB tile;
    if (!SynthesizeTexture(sample, width, height, seed, tile)) return {};
    return tile;
}
