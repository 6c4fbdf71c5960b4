#pragma once
// Make Seamless: the periodic component of the periodic-plus-smooth
// decomposition (L. Moisan, "Periodic plus smooth image decomposition",
// J. Math. Imaging Vision 39, 2011).  A picture u splits into u = p + s: p
// tiles without a seam, s is smooth and carries the jumps across the
// borders.  The result keeps p, so the picture is not blended, mirrored or
// moved; only a smooth wash that cancels the seams is taken out.
//
// Per channel, in double precision, with x the column and y the row of a
// W x H picture:
//   v    = 0, then v(0, y) += u(W-1, y) - u(0, y), v(W-1, y) += u(0, y) - u(W-1, y),
//          v(x, 0) += u(x, H-1) - u(x, 0), v(x, H-1) += u(x, 0) - u(x, H-1)
//   s^(q, r) = v^(q, r) / (2 cos(2 pi q / W) + 2 cos(2 pi r / H) - 4), s^(0, 0) = 0
//   p    = u - s, rounded (halves to even) and clamped to 0..255
// where ^ is the 2-D discrete Fourier transform.  v is zero away from the
// border, so its transform is built from two 1-D transforms of the border
// differences; one inverse 2-D real transform per channel gives s.
//
// The transforms are FFTW's, planned once per size and thread count
// (FFTW_ESTIMATE, no timing, so a picture gives the same bytes every time; a
// plan for another thread count may differ by 1 where a value sits on a
// rounding tie) and run on the program's TBB threads.  A ramp has a nearly flat periodic component: a left-to-right
// 0..255 ramp becomes about 127 everywhere.

#include <cstddef>
#include <memory>
#include <optional>

#include "core/fast_dib.h"

// The memory the transforms of a W x H picture take, in bytes, beside the
// picture itself; nullopt for a size that has no pixels or overflows.
std::optional<std::size_t> MakeSeamlessBytes(int width, int height);

// Requests for transform memory above `bytes` fail as a shortage would (the
// default is no limit).  Returns the previous limit.
std::size_t SetTransformMemoryLimit(std::size_t bytes);

// The transform memory and plans for one picture size.  Getting them is the
// only step that can fail, so a command gets them before the first pixel
// changes.
class MakeSeamlessWorkspace {
public:
    MakeSeamlessWorkspace();
    ~MakeSeamlessWorkspace();
    MakeSeamlessWorkspace(const MakeSeamlessWorkspace&) = delete;
    MakeSeamlessWorkspace& operator=(const MakeSeamlessWorkspace&) = delete;

    // Memory and plans for a width x height picture; false when the memory
    // cannot be had (or the size has no pixels).
    bool Prepare(int width, int height);
    // Replaces every channel of `image` by its periodic component.  `image`
    // must have the size given to Prepare.
    void Apply(TFastDIB& image);

    struct State;  // the memory, tables and plans (in the source file)

private:
    bool PrepareFor(int width, int height);
    std::unique_ptr<State> state_;
};

// Prepare and Apply in one; false, the picture untouched, when the memory
// for the transforms cannot be had.
bool MakeSeamless(TFastDIB& image);
