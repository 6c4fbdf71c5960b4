#include "effects/texture_synthesis.h"

#include <algorithm>
#include <vector>

#include <tbb/parallel_for.h>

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

constexpr std::size_t kCutTrials = 24;  // windows whose cuts are tried for each block

// Where block k of n starts along a side of `length`.
int BlockStart(int k, int n, int length) { return static_cast<int>(static_cast<long long>(k) * length / n); }

}  // namespace

SynthesizeLayout SynthesizeBlocks(int sampleWidth, int sampleHeight, int width, int height) {
    SynthesizeLayout l;
    l.width = width;
    l.height = height;
    l.block = SynthesizeBlockSide(sampleWidth, sampleHeight, width, height);
    l.overlap = std::max(2, l.block / 4);
    const int step = l.block - l.overlap;
    l.columns = (width + step - 1) / step;
    l.rows = (height + step - 1) / step;
    // The tile starts half a block into the torus, so its edges run through
    // the middle of blocks, where the sample's own neighbours meet, rather
    // than along the grid of cuts.
    l.originX = l.block / 2 % width;
    l.originY = l.block / 2 % height;
    return l;
}

int SynthesizeLayout::ColumnStart(int c) const { return BlockStart(c, columns, width); }
int SynthesizeLayout::RowStart(int r) const { return BlockStart(r, rows, height); }
int SynthesizeLayout::ClosingColumns() const { return columns > 1 ? ColumnStart(columns - 1) + block - width : 0; }
int SynthesizeLayout::ClosingRows() const { return rows > 1 ? RowStart(rows - 1) + block - height : 0; }

namespace {

struct Cuts {
    std::vector<int> left, right, top, bottom;  // empty: no cut on that side
    std::int64_t cost = 0;
};

// The cuts of the b x b window at `spot` into the overlaps with what is laid
// `under` it (the overlaps' widths given; 0 for none), and their summed cost:
// the squared colour differences of the two pixels beside each cut.
Cuts BlockCuts(const PatchPixels& source, const PatchSpot& spot, const PatchPixels& under, int b, int ovLeft,
               int ovRight, int ovTop, int ovBottom) {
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
    auto across = [&](int i, int p) { return E(i, p - 1) + E(i, p); };
    auto down = [&](int j, int p) { return E(p - 1, j) + E(p, j); };
    Cuts c;
    if (ovLeft > 1) {
        c.left = MinimumCut(b, 1, ovLeft - 1, across);
        for (int i = 0; i < b; ++i) c.cost += across(i, c.left[i]);
    }
    if (ovRight > 1) {
        c.right = MinimumCut(b, b - ovRight, b - 2, [&](int i, int p) { return across(i, p + 1); });
        for (int i = 0; i < b; ++i) c.cost += across(i, c.right[i] + 1);
    }
    if (ovTop > 1) {
        c.top = MinimumCut(b, 1, ovTop - 1, down);
        for (int j = 0; j < b; ++j) c.cost += down(j, c.top[j]);
    }
    if (ovBottom > 1) {
        c.bottom = MinimumCut(b, b - ovBottom, b - 2, [&](int j, int p) { return down(j, p + 1); });
        for (int j = 0; j < b; ++j) c.cost += down(j, c.bottom[j] + 1);
    }
    return c;
}

}  // namespace

bool SynthesizeTexture(const TFastDIB& sample, int width, int height, std::uint32_t seed, TFastDIB& tile,
                       const std::function<bool(int)>& progress) {
    if (SynthesizeError(sample.Width(), sample.Height(), width, height)) return false;
    const SynthesizeLayout layout = SynthesizeBlocks(sample.Width(), sample.Height(), width, height);
    const int b = layout.block, cols = layout.columns, rows = layout.rows;
    const PatchPixels source = PackSurface(sample);
    const PatchPyramid pyramid(source, b);
    PatchPixels canvas(width, height);
    PatchRandom random(seed);

    for (int r = 0; r < rows; ++r) {
        const int y0 = layout.RowStart(r);
        const int ovTop = r > 0 ? layout.RowStart(r - 1) + b - y0 : 0;
        const int ovBottom = r == rows - 1 ? layout.ClosingRows() : 0;
        for (int c = 0; c < cols; ++c) {
            const int x0 = layout.ColumnStart(c);
            const int ovLeft = c > 0 ? layout.ColumnStart(c - 1) + b - x0 : 0;
            const int ovRight = c == cols - 1 ? layout.ClosingColumns() : 0;
            PatchPixels under(b, b);
            for (int i = 0; i < b; ++i)
                for (int j = 0; j < b; ++j)
                    std::copy_n(canvas.At((x0 + j) % width, (y0 + i) % height), 3, under.At(j, i));
            // The parts of the block laid already.
            std::vector<PatchRect> known;
            const int top = ovTop, bottom = b - ovBottom;
            if (ovTop > 0) known.push_back({0, 0, b, ovTop});
            if (ovBottom > 0) known.push_back({0, bottom, b, ovBottom});
            if (ovLeft > 0) known.push_back({0, top, ovLeft, bottom - top});
            if (ovRight > 0) known.push_back({b - ovRight, top, ovRight, bottom - top});
            // The best few windows by their squared differences over what is
            // laid; of those, the one whose cuts cost least (the seed choosing
            // among those within 10 %).
            std::vector<PatchSpot> found;
            if (known.empty()) {
                const int x = random.Below(source.width - b + 1);
                found.push_back({x, random.Below(source.height - b + 1), 0});
            } else {
                found = FindPatchCandidates(pyramid, under, known);
                if (found.size() > kCutTrials) found.resize(kCutTrials);
            }
            if (found.empty()) continue;  // a block larger than the sample: never, by the block's side
            std::vector<Cuts> cuts(found.size());
            // Not ParallelRows: one job per candidate window's cuts, not per row.
            tbb::parallel_for(std::size_t{0}, found.size(), [&](std::size_t k) {
                cuts[k] = BlockCuts(source, found[k], under, b, ovLeft, ovRight, ovTop, ovBottom);
            });
            std::vector<std::int64_t> costs;
            for (const Cuts& cut : cuts) costs.push_back(cut.cost);
            const std::size_t chosen = known.empty() ? 0 : ChooseAmongClose(costs, random);
            const PatchSpot spot = found[chosen];
            const std::vector<int>& cl = cuts[chosen].left;
            const std::vector<int>& cr = cuts[chosen].right;
            const std::vector<int>& ct = cuts[chosen].top;
            const std::vector<int>& cb = cuts[chosen].bottom;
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
    const int sx = layout.originX, sy = layout.originY;
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = tile.Row(y);
        const int from = (y + sy) % height;
        std::copy_n(canvas.At(sx, from), 3 * static_cast<std::size_t>(width - sx), row);
        std::copy_n(canvas.At(0, from), 3 * static_cast<std::size_t>(sx),
                    row + 3 * static_cast<std::size_t>(width - sx));
    }
    return true;
}

TFastDIB SynthesizeTexture(const TFastDIB& sample, int width, int height, std::uint32_t seed) {
    TFastDIB tile;
    if (!SynthesizeTexture(sample, width, height, seed, tile)) return {};
    return tile;
}
