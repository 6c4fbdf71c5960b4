#include "effects/patch_search.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

namespace {

constexpr int kMinCoarseSide = 12;
constexpr std::size_t kCandidates = 48;
constexpr double kCoarsePlaces = 65536;  // places tried one by one at the coarsest level

struct Spot {
    int x, y;
    std::int64_t error;
};

bool Better(const Spot& a, const Spot& b) { return std::tie(a.error, a.y, a.x) < std::tie(b.error, b.y, b.x); }

}  // namespace

PatchPyramid::PatchPyramid(const PatchPixels& picture, int targetSide) {
    levels_.push_back(picture);
    while ((targetSide >> levels_.size()) >= kMinCoarseSide && levels_.back().width >= 2 * kMinCoarseSide &&
           levels_.back().height >= 2 * kMinCoarseSide)
        levels_.push_back(HalfSize(levels_.back()));
}

std::vector<PatchSpot> FindPatchCandidates(const PatchPyramid& pyramid, const PatchPixels& target,
                                           const std::vector<PatchRect>& compared) {
    // The target at every level of the pyramid, and its compared parts.
    std::vector<PatchPixels> targets{target};
    while (static_cast<int>(targets.size()) < pyramid.Levels()) targets.push_back(HalfSize(targets.back()));
    const int top = static_cast<int>(targets.size()) - 1;
    std::vector<std::vector<PatchRect>> parts(targets.size());
    for (std::size_t l = 0; l < targets.size(); ++l) {
        const PatchPixels& t = targets[l];
        if (compared.empty()) {
            parts[l].push_back({0, 0, t.width, t.height});
            continue;
        }
        for (const PatchRect& r : compared) {
            const int x0 = r.x >> l, y0 = r.y >> l;
            const int x1 = std::min(t.width, (r.x + r.width) >> l), y1 = std::min(t.height, (r.y + r.height) >> l);
            if (x1 > x0 && y1 > y0) parts[l].push_back({x0, y0, x1 - x0, y1 - y0});
        }
    }
    auto fits = [&](int level, int x, int y) {
        const PatchPixels& p = pyramid.Level(level);
        const PatchPixels& t = targets[static_cast<std::size_t>(level)];
        return x >= 0 && y >= 0 && x + t.width <= p.width && y + t.height <= p.height;
    };
    auto error = [&](int level, int x, int y) {
        const PatchPixels& p = pyramid.Level(level);
        const PatchPixels& t = targets[static_cast<std::size_t>(level)];
        std::int64_t sum = 0;
        for (const PatchRect& r : parts[static_cast<std::size_t>(level)])
            sum += WindowSsd(t, r.x, r.y, p, x + r.x, y + r.y, r.width, r.height);
        return sum;
    };

    // Every place at the coarsest level; where there are more than the
    // budget (a picture far longer than its band is wide), every place on a
    // grid of `stride`, each kept one then searched around to the grid's
    // next points.
    const PatchPixels& coarse = pyramid.Level(top);
    const PatchPixels& ct = targets[static_cast<std::size_t>(top)];
    const int nx = std::max(0, coarse.width - ct.width + 1), ny = std::max(0, coarse.height - ct.height + 1);
    const double places = static_cast<double>(nx) * ny;
    const int stride = places > kCoarsePlaces ? static_cast<int>(std::ceil(std::sqrt(places / kCoarsePlaces))) : 1;
    const int gx = (nx + stride - 1) / stride, gy = (ny + stride - 1) / stride;
    std::vector<Spot> all(static_cast<std::size_t>(gx) * static_cast<std::size_t>(gy));
    // Not ParallelRows: a loop over candidate places of the search, not over a picture's rows.
    tbb::parallel_for(tbb::blocked_range<int>(0, gy), [&](const tbb::blocked_range<int>& rows) {
        for (int j = rows.begin(); j != rows.end(); ++j)
            for (int i = 0; i < gx; ++i)
                all[static_cast<std::size_t>(j) * gx + i] = {i * stride, j * stride,
                                                             error(top, i * stride, j * stride)};
    });
    std::sort(all.begin(), all.end(), Better);
    // The best few, no two next to each other.
    std::vector<Spot> keep;
    for (const Spot& s : all) {
        if (keep.size() == kCandidates) break;
        const bool near = std::any_of(keep.begin(), keep.end(), [&](const Spot& k) {
            return std::abs(k.x - s.x) <= stride && std::abs(k.y - s.y) <= stride;
        });
        if (!near) keep.push_back(s);
    }
    if (stride > 1) {
        const int side = 2 * stride + 1;
        std::vector<Spot> tried(keep.size() * side * side, Spot{0, 0, std::numeric_limits<std::int64_t>::max()});
        // Not ParallelRows: a loop over candidate places of the search, not over a picture's rows.
        tbb::parallel_for(std::size_t{0}, tried.size(), [&](std::size_t i) {
            const Spot& k = keep[i / (side * side)];
            const int x = k.x - stride + static_cast<int>(i % side),
                      y = k.y - stride + static_cast<int>(i / side % side);
            if (fits(top, x, y)) tried[i] = {x, y, error(top, x, y)};
        });
        for (std::size_t c = 0; c < keep.size(); ++c)
            keep[c] = *std::min_element(tried.begin() + c * side * side, tried.begin() + (c + 1) * side * side, Better);
        std::sort(keep.begin(), keep.end(), Better);
    }

    // Down the pyramid: each candidate's best place among the four by four
    // finer places under and around it.
    for (int level = top - 1; level >= 0; --level) {
        std::vector<Spot> tried(keep.size() * 16, Spot{0, 0, std::numeric_limits<std::int64_t>::max()});
        // Not ParallelRows: a loop over candidate places of the search, not over a picture's rows.
        tbb::parallel_for(
            tbb::blocked_range<std::size_t>(0, tried.size()), [&](const tbb::blocked_range<std::size_t>& r) {
                for (std::size_t i = r.begin(); i != r.end(); ++i) {
                    const Spot& k = keep[i / 16];
                    const int x = 2 * k.x - 1 + static_cast<int>(i % 4), y = 2 * k.y - 1 + static_cast<int>(i / 4 % 4);
                    if (fits(level, x, y)) tried[i] = {x, y, error(level, x, y)};
                }
            });
        std::vector<Spot> next;
        for (std::size_t c = 0; c < keep.size(); ++c) {
            const auto best = std::min_element(tried.begin() + 16 * c, tried.begin() + 16 * (c + 1), Better);
            if (best->error == std::numeric_limits<std::int64_t>::max()) continue;
            if (std::none_of(next.begin(), next.end(), [&](const Spot& s) { return s.x == best->x && s.y == best->y; }))
                next.push_back(*best);
        }
        std::sort(next.begin(), next.end(), Better);
        keep = std::move(next);
    }
    std::vector<PatchSpot> found;
    for (const Spot& k : keep) found.push_back({k.x, k.y, k.error});
    return found;
}

std::size_t ChooseAmongClose(const std::vector<std::int64_t>& errors, PatchRandom& random) {
    if (errors.empty()) return 0;
    const std::int64_t best = *std::min_element(errors.begin(), errors.end());
    const std::int64_t limit = best + best / 10;
    std::vector<std::size_t> close;
    for (std::size_t i = 0; i < errors.size(); ++i)
        if (errors[i] <= limit) close.push_back(i);
    return close[static_cast<std::size_t>(random.Below(static_cast<int>(close.size())))];
}

PatchSpot FindPatch(const PatchPyramid& pyramid, const PatchPixels& target, PatchRandom& random,
                    const std::vector<PatchRect>& compared) {
    const std::vector<PatchSpot> found = FindPatchCandidates(pyramid, target, compared);
    if (found.empty()) return {};  // a target larger than the picture
    std::vector<std::int64_t> errors;
    for (const PatchSpot& f : found) errors.push_back(f.error);
    return found[ChooseAmongClose(errors, random)];
}

std::vector<int> MinimumCut(int length, int lo, int hi, const std::function<std::int64_t(int step, int pos)>& cost) {
    std::vector<int> path(static_cast<std::size_t>(std::max(0, length)), lo);
    if (length <= 0 || hi <= lo) return path;
    const int span = hi - lo + 1;
    std::vector<std::int64_t> total(static_cast<std::size_t>(length) * span);
    std::vector<signed char> from(static_cast<std::size_t>(length) * span, 0);
    for (int p = 0; p < span; ++p) total[static_cast<std::size_t>(p)] = cost(0, lo + p);
    for (int s = 1; s < length; ++s) {
        const std::int64_t* prev = &total[static_cast<std::size_t>(s - 1) * span];
        std::int64_t* cur = &total[static_cast<std::size_t>(s) * span];
        signed char* link = &from[static_cast<std::size_t>(s) * span];
        for (int p = 0; p < span; ++p) {
            int bestD = 0;
            std::int64_t best = prev[p];
            if (p > 0 && prev[p - 1] < best) best = prev[p - 1], bestD = -1;
            if (p + 1 < span && prev[p + 1] < best) best = prev[p + 1], bestD = 1;
            cur[p] = best + cost(s, lo + p);
            link[p] = static_cast<signed char>(bestD);
        }
    }
    const std::int64_t* last = &total[static_cast<std::size_t>(length - 1) * span];
    int p = static_cast<int>(std::min_element(last, last + span) - last);
    for (int s = length - 1; s >= 0; --s) {
        path[static_cast<std::size_t>(s)] = lo + p;
        p += from[static_cast<std::size_t>(s) * span + p];
    }
    return path;
}
