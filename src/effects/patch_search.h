#pragma once
// The two steps the patch-based commands share: finding the window of a
// picture that best agrees with a target (a coarse-to-fine search over a
// box-filtered pyramid), and the minimum-error cut through an overlap
// (dynamic programming, one position per step, moving by at most one).

#include <cstdint>
#include <functional>
#include <vector>

#include "effects/patch_pixels.h"

class PatchPyramid {
public:
    // Level 0 is `picture`; each further level halves it, as long as a
    // target of side `targetSide` stays at least 12 pixels there.
    PatchPyramid(const PatchPixels& picture, int targetSide);
    int Levels() const { return static_cast<int>(levels_.size()); }
    const PatchPixels& Level(int level) const { return levels_[static_cast<std::size_t>(level)]; }

private:
    std::vector<PatchPixels> levels_;
};

struct PatchSpot {
    int x = 0, y = 0;  // the window's top left corner in the picture
    std::int64_t error = 0;
};

// A part of the target that is compared (in the target's pixels).
struct PatchRect {
    int x = 0, y = 0, width = 0, height = 0;
};

// The window of the pyramid's picture, of the target's size and wholly
// inside it, whose squared differences to `target` over `compared` (the
// whole target when empty) are least: every place at the coarsest level,
// then the best four dozen, no two side by side, refined level by level.  Among the final candidates
// within 10 % of the best, `random` chooses.  The result depends on the
// pictures and the generator only, not on threads.
PatchSpot FindPatch(const PatchPyramid& pyramid, const PatchPixels& target, PatchRandom& random,
                    const std::vector<PatchRect>& compared = {});

// The final candidates of that search, best first (empty for a target
// larger than the picture).
std::vector<PatchSpot> FindPatchCandidates(const PatchPyramid& pyramid, const PatchPixels& target,
                                           const std::vector<PatchRect>& compared = {});
// The index, drawn by `random`, of one of the errors within 10 % of the
// least (0 for none).
std::size_t ChooseAmongClose(const std::vector<std::int64_t>& errors, PatchRandom& random);

// The path of least total cost over `length` steps: at each step a position
// from `lo` to `hi`, each step's position within one of the last.  Ties keep
// the position, then go to the lower one.
std::vector<int> MinimumCut(int length, int lo, int hi, const std::function<std::int64_t(int step, int pos)>& cost);
