#include "effects/quilt_seamless.h"

#include <algorithm>
#include <limits>
#include <vector>

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include "effects/patch_pixels.h"
#include "effects/patch_search.h"

int DefaultQuiltBand(int width, int height) { return std::max(8, std::min(width, height) / 8); }

int MaxQuiltBand(int width, int height) { return std::min(width, height) / 4; }

std::optional<std::string> QuiltSeamlessError(int width, int height, int band) {
    if (width < kQuiltMinSide || height < kQuiltMinSide)
        return "Quilt Seamless needs a picture of at least " + std::to_string(kQuiltMinSide) + " x " +
               std::to_string(kQuiltMinSide) + " pixels; this one is " + std::to_string(width) + " x " +
               std::to_string(height) + ".";
    if (band < kQuiltMinBand || band > MaxQuiltBand(width, height))
        return "The band of Quilt Seamless is from " + std::to_string(kQuiltMinBand) + " to " +
               std::to_string(MaxQuiltBand(width, height)) + " pixels for a " + std::to_string(width) + " x " +
               std::to_string(height) + " picture (a quarter of the shorter side), not " + std::to_string(band) +
               ".";
    return std::nullopt;
}

namespace {

// One ring of blocks over the band about the seam between the last column
// and the first of `canvas`; `source` is the unchanged picture (same
// orientation).  Returns false when `progress` asks to stop.
class SeamRing {
public:
    SeamRing(PatchPixels& canvas, const PatchPyramid& source, int band, PatchRandom& random)
        : canvas_(canvas), source_(source), band_(band), random_(random) {
        footW_ = 2 * band;
        blockH_ = 2 * band;
        const int overlap = std::max(2, band / 2);
        const int h = canvas.height;
        blocks_ = (h + (blockH_ - overlap) - 1) / (blockH_ - overlap);
        // The ring starts half a band above the first row, so that where it
        // closes lies inside the other seam's band, which is done next.
        start_ = h - band / 2;
    }

    int Blocks() const { return blocks_; }

    bool Run(const std::function<bool()>& step) {
        for (int k = 0; k < blocks_; ++k) {
            PlaceBlock(k);
            if (!step()) return false;
        }
        return true;
    }

private:
    int BlockTop(int k) const {
        return start_ + static_cast<int>(static_cast<long long>(k) * canvas_.height / blocks_);
    }

    void PlaceBlock(int k) {
        const int w = canvas_.width, h = canvas_.height, n = band_;
        const int top = BlockTop(k);
        // What the result holds under the block so far.
        PatchPixels under(footW_, blockH_);
        for (int i = 0; i < blockH_; ++i)
            for (int j = 0; j < footW_; ++j) {
                const int x = ((j - n) % w + w) % w, y = (top + i) % h;
                std::copy_n(canvas_.At(x, y), 3, under.At(j, i));
            }
        const PatchSpot spot = FindPatch(source_, under, random_);
        const PatchPixels& src = source_.Level(0);

        // Squared differences of the chosen window and what lies under it.
        std::vector<std::int64_t> e(static_cast<std::size_t>(footW_) * blockH_);
        for (int i = 0; i < blockH_; ++i) {
            const std::uint8_t* a = src.At(spot.x, spot.y + i);
            const std::uint8_t* b = under.Row(i);
            for (int j = 0; j < footW_; ++j) {
                std::int64_t s = 0;
                for (int c = 0; c < 3; ++c) {
                    const int d = a[3 * j + c] - b[3 * j + c];
                    s += d * d;
                }
                e[static_cast<std::size_t>(i) * footW_ + j] = s;
            }
        }
        auto E = [&](int i, int j) { return e[static_cast<std::size_t>(i) * footW_ + j]; };

        // The cut left of the seam: the block starts at column cl (1 .. n-1);
        // right of it: the block ends at column cr (n .. 2n-2).  Column n - 1
        // and n, either side of the seam, always come from the block.
        const std::vector<int> cl = MinimumCut(blockH_, 1, n - 1, [&](int i, int c) { return E(i, c - 1) + E(i, c); });
        const std::vector<int> cr =
            MinimumCut(blockH_, n, footW_ - 2, [&](int i, int c) { return E(i, c) + E(i, c + 1); });
        std::vector<int> ct, cb;
        if (k > 0) {
            const int shared = BlockTop(k - 1) + blockH_ - top;
            ct = MinimumCut(footW_, 1, shared - 1, [&](int j, int c) { return E(c - 1, j) + E(c, j); });
        }
        if (k == blocks_ - 1 && k > 0) {
            const int shared = top + blockH_ - (BlockTop(0) + h);
            cb = MinimumCut(footW_, blockH_ - shared, blockH_ - 2, [&](int j, int c) { return E(c, j) + E(c + 1, j); });
        }
        for (int i = 0; i < blockH_; ++i) {
            const int y = (top + i) % h;
            for (int j = cl[i]; j <= cr[i]; ++j) {
                if (!ct.empty() && i < ct[j]) continue;
                if (!cb.empty() && i > cb[j]) continue;
                const int x = ((j - n) % w + w) % w;
                std::copy_n(src.At(spot.x + j, spot.y + i), 3, canvas_.At(x, y));
            }
        }
    }

    PatchPixels& canvas_;
    const PatchPyramid& source_;
    int band_;
    PatchRandom& random_;
    int footW_ = 0, blockH_ = 0, blocks_ = 0, start_ = 0;
};

}  // namespace

bool QuiltSeamless(TFastDIB& image, int band, std::uint32_t seed, const std::function<bool(int)>& progress) {
    if (QuiltSeamlessError(image.Width(), image.Height(), band)) return false;
    PatchRandom random(seed);
    const PatchPixels picture = PackSurface(image);
    PatchPixels canvas = picture;

    const PatchPyramid across(picture, 2 * band);
    SeamRing first(canvas, across, band, random);
    // The second ring's blocks are counted before it is made.
    const int secondBlocks = [&] {
        const int overlap = std::max(2, band / 2);
        return (image.Width() + (2 * band - overlap) - 1) / (2 * band - overlap);
    }();
    const int total = first.Blocks() + secondBlocks;
    int done = 0;
    auto step = [&] {
        ++done;
        return !progress || progress(100 * done / total);
    };
    if (!first.Run(step)) return false;

    PatchPixels turned = Transposed(canvas);
    const PatchPyramid down(Transposed(picture), 2 * band);
    SeamRing second(turned, down, band, random);
    if (!second.Run(step)) return false;
    UnpackInto(Transposed(turned), image);
    return true;
}
