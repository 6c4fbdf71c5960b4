#pragma once
// The mosaic and pattern effects: cells, circles and squares over the
// picture, nested shrunken copies, the random scatter, the gradient bars and
// the blends with a second picture.  Each is a free function over surfaces
// and plain values; the *Error functions give the text that refuses a value
// the algorithm cannot use (nullopt when it can).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/colour.h"
#include "core/fast_dib.h"
#include "core/random.h"

// Nested copies, each resampled from the previous one, 2s smaller and
// centred.  Nothing happens for s <= 0; the run ends before a copy whose
// width or height would be 0 or less.  The number of copies drawn is
// returned.  With `keepGoing`, it is asked before each copy (with the
// percent done); a false answer stops the run there and gives -1, `work`
// half done (the caller works on a copy).
int ConcentricRects(TFastDIB& work, int s, const std::function<bool(int percent)>& keepGoing = {});

// Whether a cell (or circle) size fits the picture: 2 to half the width and
// half the height.  Outside it the mosaics change nothing.
bool MosaicSizeAccepted(int n, int width, int height);

// Square n x n cells filled with the cell's centre pixel of `source` (an
// unchanged copy of `work`, the same size); partial cells at the right and
// bottom take the last column's / row's pixel at the cell's centre.
void Mosaic(TFastDIB& work, const TFastDIB& source, int n);

// Filled circles of diameter n on the n x n grid, coloured from the cell
// centres of the unchanged picture; the cell corners keep their pixels.
// Partial cells get a full circle set against the right / bottom edge.
void CircleMosaic(TFastDIB& work, int n);

// Every target pixel takes the source pixel at a random offset between
// -d + 1 and d in x and y, d = Random(amount), drawn per pixel in the order
// d, x offset, y offset, rows top-down; positions wrap around.
void ScatterPixels(const TFastDIB& source, TFastDIB& target, std::int32_t amount, TRandom& random);
// Amounts below 0 or so large that 2d leaves 32 bits are refused.
std::optional<std::string> SprayError(std::int64_t amount);

// Squares of side 2a - 1 (columns X - a to X + a - 2) along the epicycloids
// k = 1 .. (W div 2) div 6 around the centre, at the 361 integer radian
// angles 0 .. 360, in colours counting up by 16 from red 0, green 128,
// blue 240 (the count keeps its low 24 bits).
void CycloidMosaic(TFastDIB& work, int a);
std::optional<std::string> CycloidMosaicError(std::int64_t a);

// Vertical bars from `begin` to `end` and back, `count` humps across the
// width: t = Trunc(|sin(x / (W / count) * pi)| * 255) in extended precision.
void GradientBars(TFastDIB& work, TColor begin, TColor end, int count);
std::optional<std::string> GradientBarsError(std::int64_t count);

// The blend weights of a merge: wS = p / 100 and wW = 1 - wS, each rounded
// to single precision.
struct MergeWeights {
    float second;
    float work;
};
MergeWeights MergeWeightsOf(int percent);
// work := Round(wS * scaled + wW * work) per channel, halves to even;
// `scaled` has the work image's size.
void BlendPictures(TFastDIB& work, const TFastDIB& scaled, int percent);
// Stretches `second` to the work image's size into `scaled` (nearest
// neighbour) and blends it in.  False, nothing changed, when `second` is
// empty or the memory cannot be had.  `scaled` must not be `second`.
bool MergePicture(TFastDIB& work, const TFastDIB& second, TFastDIB& scaled, int percent);
// Percentages outside 0 to 100 would leave the channel range.
std::optional<std::string> MergeError(std::string_view effect, std::string_view label, std::int64_t percent);
