#pragma once
// The blurs that reach beyond a 3 x 3 kernel: the seamless Gaussian blur,
// the in-place split blurs, StretchBlur (wrap-around shifts blended through
// a brightness map) and Water (a displacement that grows with a height map).
// Each changes the work surface in place; the scratch surfaces they are
// given are overwritten.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/fast_dib.h"

// Weights -10..+10 in single precision; only -k..+k are used.
struct GaussKernel {
    int k = 0;
    std::array<float, 21> weight{};
    float At(int j) const { return weight[static_cast<std::size_t>(j + 10)]; }
};

// exp(-(j / radius)^2 / 2) in extended precision stored as float, normalised
// over all 21 (sums in double), trimmed while the cut tails stay below
// 1 / 510, and normalised again over -k..k.  radius 1 gives k = 2, 2 gives
// 5, 3 gives 8, and 4 or more 9.  The radius must be nonzero.
GaussKernel MakeGaussKernel(double radius);

// The separable blur of the whole surface: a horizontal pass, then a
// vertical one, each summing weight x channel in double and truncating into
// 0..255; indices past an edge repeat the edge pixel (no wrap).  The radius
// must be nonzero.
void GBlur(TFastDIB& bitmap, double radius);

// The refusal of a Gaussian Blur value: below 0 the radius r + 1 is 0 or
// less and the kernel is undefined.
std::optional<std::string> GaussianBlurError(std::int32_t r);
// The width of the wrap frame for blurriness r: r + 1, but never more than
// 10, since the kernel reaches at most 9 pixels and a wider frame could not
// change the result.
int GaussFrameWidth(std::int32_t r);
// Fills `frame` (sized W + 2F by H + 2F) with the picture wrapped around:
// frame (i, j) = image ((i - F) mod W, (j - F) mod H).
void FillWrapFrame(const TFastDIB& image, TFastDIB& frame, int F);
// Gaussian Blur with blurriness r >= 0: the picture in a wrap frame in
// `frame`, GBlur with radius r + 1, the centre copied back, so the blur
// runs across the tile edges.  False, nothing changed, when r is refused
// or the frame's memory cannot be had.
bool GaussianBlur(TFastDIB& work, TFastDIB& frame, std::int32_t r);

// Each channel := (P1 + P2 + P3 + P4) >> 2 of the pixels s up/down and
// left/right diagonally, with wrap-around, in place in raster order, so
// pixels already replaced feed the later ones.  s and -s give the same;
// an offset that is a multiple of both sizes changes nothing.
void SplitBlur(TFastDIB& image, std::int32_t s);
// SplitBlur with n, n - 1, ..., 0; nothing for a negative n.  With
// `keepGoing`, it is asked before each pass (with the percent done) and a
// false answer stops the blur there: the result is then false and `image`
// half done (the caller works on a copy).
bool SplitGauss(TFastDIB& image, std::int32_t n, const std::function<bool(int percent)>& keepGoing = {});

// One channel of a StretchBlur repetition: by definition shifted x (1 - w)
// + before x w in extended precision, taken to the nearest integer with
// halves to even, where w is the single-precision (R + G + B) / 765 of the
// map pixel (mapSum = R + G + B) and 1 - w is rounded to single precision
// too.  That is exactly the integer (s (765 - m) + b m + 382) / 765, with
// s = shifted, b = before and m = mapSum:
//  - the exact value is s + (b - s) w + s e, e the rounding error of 1 - w.
//    |w - m / 765| <= 2^-25 and |e| <= 2^-25 (half a step of a float just
//    below 1), so it lies within 255 x 2^-24 < 1.6e-5 of s + (b - s) m / 765;
//  - (b - s) m / 765 is never nearer than 1 / 1530 > 6.5e-4 to a half: that
//    would need 2 (b - s) m, an even number, to equal 765 times an odd one.
// So both lie strictly between the same two halves: the rounding never
// meets a tie, and the result is s plus the nearest integer to
// (b - s) m / 765, that is floor((2N + 765) / 1530) = (N + 382) / 765 with
// N = s (765 - m) + b m.  The division: N + 383 <= 195458 and
// 765 x 21931 = 2^24 - 1, so ((N + 383) x 21931) >> 24 is (N + 382) / 765,
// with the product below 2^32.  (kept_bytes_test checks every input.)
constexpr std::uint8_t StretchBlendChannel(std::uint32_t shifted, std::uint32_t before, std::uint32_t mapSum) {
    return static_cast<std::uint8_t>(((shifted * (765u - mapSum) + before * mapSum + 383u) * 21931u) >> 24);
}
static_assert(765u * 21931u == (1u << 24) - 1 && (255ull * 765 + 383) * 21931 < (1ull << 32));
// The same by a float division, for processors whose vectors lack a 32-bit
// multiply: X = N + 382.5 is exact in a float (a half below 2^18), and
// X x float(1 / 765) is within 2^-23 of X / 765 relatively, so within
// 256 x 2^-23 < 3.1e-5; X / 765 = (2N + 765) / 1530, an odd number over an
// even one, lies at least 1 / 1530 from every integer, so truncating gives
// (N + 382) / 765.  N is s x 765 + (b - s) x m, the last factor pair fits
// 16 bits each.
constexpr std::uint8_t StretchBlendChannelByFloat(std::uint32_t shifted, std::uint32_t before, std::uint32_t mapSum) {
    const auto d = static_cast<std::int16_t>(static_cast<std::int16_t>(before) - static_cast<std::int16_t>(shifted));
    const std::int32_t n = static_cast<std::int32_t>(shifted) * 765 +
                           static_cast<std::int32_t>(d) * static_cast<std::int32_t>(static_cast<std::int16_t>(mapSum));
    return static_cast<std::uint8_t>(static_cast<std::int32_t>((static_cast<float>(n) + 382.5f) * (1.0f / 765.0f)));
}

// Which build of StretchBlur's row loops runs: the widest this processor
// has, or a named one.  Every build gives the same bytes; the plain one is
// what a processor without AVX2 runs.
enum class StretchBlurBuild { Widest, Plain, Avx2, Avx512 };
// Whether `build` can run on this processor (Widest and Plain always can).
bool StretchBlurBuildRuns(StretchBlurBuild build);

// How StretchBlur shares out its work, none of which changes a byte:
// `levels` repetitions are made in one pass over the picture, in `bands`
// bands of rows; 0 lets the sizes and the threads choose.
struct StretchBlurLayout {
    StretchBlurBuild build = StretchBlurBuild::Widest;
    int levels = 0;
    int bands = 0;
};

// StretchBlur: `count` times, shift the work picture by dx columns left and
// dy rows up with wrap-around and blend it with the state before the shift,
// work x (1 - w) + before x w, rounded half to even; then shift back by half
// the total.  The map is `buffer` stretched to the picture (nearest
// neighbour), or with a null buffer the picture itself, rebuilt after every
// repetition.  `preview` is scratch: each pass reads one of the two and
// writes the other, so afterwards they may have traded their memory.
// Nothing happens when dx and dy are 0;
// a count below 1 blends nothing and shifts nothing.
// `keepGoing` as for SplitGauss: it is asked once for each repetition, in
// order, with its percent, as the work goes on (between the stretches a
// pass runs in, about when that share of the work is reached); every one is
// asked before the last stretch begins.
bool StretchBlur(TFastDIB& work, TFastDIB& preview, const TFastDIB* buffer, std::int32_t dy, std::int32_t dx,
                 std::int32_t count, const std::function<bool(int percent)>& keepGoing = {},
                 const StretchBlurLayout& layout = {});

// Why `map` cannot serve as the height map of a width x height picture:
// it is empty, or it has another size and is too small to resample.
std::optional<std::string> WaterMapError(const TFastDIB& map, int width, int height);
// Water: target (x, y) := old target (x + b + b v, y + a + a v), the sums
// in extended precision rounded half to even and wrapped, where
// v = max(R, G, B) / 255 of the map (resampled to the target's size when it
// differs).  `map` may be the target itself.  False, nothing changed, on a
// map refused above or when memory is short.
bool Water(TFastDIB& target, const TFastDIB& map, std::int32_t a, std::int32_t b);
