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
               std::to_string(height) + " picture (a quarter of the shorter side), not " + std::to_string(band) + ".";
    return std::nullopt;
}

namespace {

constexpr std::size_t kCutTrials = 48;  // windows whose cuts are tried for each block

// The colour differences of one pixel's channels, and of its gradient
// across (away from the seam between columns seam - 1 and seam) and down.
std::vector<std::int64_t> CutCosts(const PatchPixels& src, int sx, int sy, const PatchPixels& under, int seam) {
    const int w = under.width, h = under.height;
    std::vector<std::int64_t> e(static_cast<std::size_t>(w) * h);
    auto across = [&](int j) { return j < seam ? (j > 0 ? j - 1 : j + 1) : (j + 1 < w ? j + 1 : j - 1); };
    for (int i = 0; i < h; ++i) {
        const int i2 = i + 1 < h ? i + 1 : i - 1;
        const std::uint8_t* a = src.At(sx, sy + i);
        const std::uint8_t* a2 = src.At(sx, sy + i2);
        const std::uint8_t* b = under.Row(i);
        const std::uint8_t* b2 = under.Row(i2);
        for (int j = 0; j < w; ++j) {
            const int j2 = across(j);
            std::int64_t s = 0;
            for (int c = 0; c < 3; ++c) {
                const int k = 3 * j + c, k2 = 3 * j2 + c;
                const int d = a[k] - b[k];
                const int gx = (a[k2] - a[k]) - (b[k2] - b[k]);
                const int gy = (a2[k] - a[k]) - (b2[k] - b[k]);
                s += d * d + gx * gx + gy * gy;
            }
            e[static_cast<std::size_t>(i) * w + j] = s;
        }
    }
    return e;
}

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

    struct BlockCuts {
        std::vector<int> left, right, top, bottom;
        std::int64_t cost = 0;
    };

    // The cuts of the window at `spot` over what lies `under` block k, and
    // their summed cost.
    BlockCuts Cuts(const PatchPixels& src, const PatchSpot& spot, const PatchPixels& under, int k, int top) const {
        const int n = band_, h = canvas_.height;
        // The cost of a cut through a pixel: the squared differences of the
        // window and what lies under it, in colour and in gradient, so a cut
        // through flat parts that agree still may not drop a line that only
        // one side has.  The gradients across a column look away from the
        // seam, whose old step they must not see.
        const std::vector<std::int64_t> e = CutCosts(src, spot.x, spot.y, under, n);
        auto E = [&](int i, int j) { return e[static_cast<std::size_t>(i) * footW_ + j]; };
        BlockCuts c;
        auto across = [&](int i, int p) { return E(i, p - 1) + E(i, p); };
        auto down = [&](int j, int p) { return E(p - 1, j) + E(p, j); };
        // The cut left of the seam: the block starts at column left (1 ..
        // n - 1); right of it: the block ends at column right (n .. 2n - 2).
        // Columns n - 1 and n, either side of the seam, always come from the
        // block.
        c.left = MinimumCut(blockH_, 1, n - 1, across);
        c.right = MinimumCut(blockH_, n, footW_ - 2, [&](int i, int p) { return across(i, p + 1); });
        for (int i = 0; i < blockH_; ++i) c.cost += across(i, c.left[i]) + across(i, c.right[i] + 1);
        if (k > 0) {
            const int shared = BlockTop(k - 1) + blockH_ - top;
            c.top = MinimumCut(footW_, 1, shared - 1, down);
            for (int j = 0; j < footW_; ++j) c.cost += down(j, c.top[j]);
        }
        if (k == blocks_ - 1 && k > 0) {
            const int shared = top + blockH_ - (BlockTop(0) + h);
            c.bottom = MinimumCut(footW_, blockH_ - shared, blockH_ - 2, [&](int j, int p) { return down(j, p + 1); });
            for (int j = 0; j < footW_; ++j) c.cost += down(j, c.bottom[j] + 1);
        }
        return c;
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
        const PatchPixels& src = source_.Level(0);
        // The best few windows by their squared differences; of those, the
        // one whose cuts cost least (the seed choosing among those within
        // 10 %), since a cut is where a join can show.
        std::vector<PatchSpot> found = FindPatchCandidates(source_, under);
        if (found.empty()) return;  // a block larger than the picture: never, by the band's limit
        if (found.size() > kCutTrials) found.resize(kCutTrials);
        std::vector<BlockCuts> cuts(found.size());
        // Not ParallelRows: one job per candidate window's cuts, not per row.
        tbb::parallel_for(std::size_t{0}, found.size(),
                          [&](std::size_t c) { cuts[c] = Cuts(src, found[c], under, k, top); });
        std::vector<std::int64_t> costs;
        for (const BlockCuts& c : cuts) costs.push_back(c.cost);
        const std::size_t chosen = ChooseAmongClose(costs, random_);
        const PatchSpot spot = found[chosen];
        const std::vector<int>& cl = cuts[chosen].left;
        const std::vector<int>& cr = cuts[chosen].right;
        const std::vector<int>& ct = cuts[chosen].top;
        const std::vector<int>& cb = cuts[chosen].bottom;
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
