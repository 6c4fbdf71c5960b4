#pragma once
// The seamless tiling operations: strip blends along the edges, the four-way
// mirror, the 45-degree seamless turn, the wrap-around scrolls and
// VornSwizzle.  Each works on the surface in place.  The functions that need
// memory of their own get it before the first pixel changes and return false,
// the picture untouched, when it cannot be had.

#include <cstdint>
#include <optional>
#include <string>

#include "core/fast_dib.h"

// Blends the right strip (stripWidth columns) toward the left strip read
// backwards, then the bottom strip (stripHeight rows) toward the top strip
// read upside down: afterwards the last column equals the first and the last
// row equals the first.  A strip of 0 or 1 leaves its direction unchanged;
// strips wider or higher than the picture are taken at the picture's size.
void StripBlend(TFastDIB& image, int stripWidth, int stripHeight);

// The strips for Edge Merge 1/divisor: W div divisor by H div divisor.
// Nothing happens for a divisor below 1.
void EdgeMerge(TFastDIB& image, int divisor);

// The strip width Seamless Edge works with: a width above the smaller of
// W - 1 and H - 1 becomes that value div 2.
int SeamWidth(int width, int height, int requested);
// Strip blends on all four edges (the second pass on the picture turned by
// 180 degrees).  A width below 1 changes nothing.
void SeamlessEdge(TFastDIB& image, int width);

// Fills `target` (already 2W x 2H) with the picture top-left, mirrored
// left-right top-right, upside down bottom-left and turned by 180 degrees
// bottom-right.
void FourWayFlipInto(const TFastDIB& image, TFastDIB& target);
// Replaces the picture by its 2W x 2H four-way mirror, which always tiles.
bool FourWayFlip(TFastDIB& image);

// Bilinear turn with wrap-around: target (x, y) samples the source at (x, y)
// turned about (cx, cy), so the picture turns clockwise on screen by
// `angleDegrees`.  Angle, sine, cosine, positions, weights and sums are
// single precision as the turn has always been computed.  `target` keeps its
// size and must not be `source`.
void RotateWrapped(const TFastDIB& source, TFastDIB& target, int cx, int cy, long double angleDegrees);

// The side of the reduced tile Rotate Seamless turns: Round(sin(pi/4) x n).
int ReducedTileSide(int n);
// Turns the pattern of a square tile by 45 degrees and keeps it seamless:
// the tile is reduced to about 71 %, laid 2 x 2 shifted by half a tile,
// turned, and its centre cut out at the starting size.  False, unchanged,
// when the picture is refused (RotateSeamlessError) or memory is short.
bool RotateSeamless(TFastDIB& image);
// The same turn written into `result` (made W x H), the picture unchanged:
// besides the two pictures it needs only the reduced tile, half a picture.
bool RotateSeamlessInto(const TFastDIB& image, TFastDIB& result);
// "Image must be square.  ReSize and try again." for a picture that is not
// square, and a refusal for one too small to reduce; nullopt when usable.
std::optional<std::string> RotateSeamlessError(int width, int height);

// Moves the picture n columns to the right (negative: to the left) with
// wrap-around; n is taken modulo the width.
void ScrollColumns(TFastDIB& image, std::int64_t n);
// Moves the picture dy rows up and dx columns to the left with wrap-around
// (negative values move it down and to the right): new (x, y) is old
// ((x + dx) mod W, (y + dy) mod H).  The row padding is not touched.
void WrapShift(TFastDIB& image, std::int64_t dx, std::int64_t dy);
// The same shift written into `target` (given the picture's size), the
// picture unchanged: the bytes WrapShift leaves in the picture, padding too.
void WrapShiftInto(const TFastDIB& image, TFastDIB& target, std::int64_t dx, std::int64_t dy);

// VornSwizzle: the Up/Down sine wave with peaks W - 1 (neighbouring columns
// pushed in opposite directions, by up to `height` in the middle; the
// height is limited to -H..H), the four-way flip, and the nearest-neighbour
// reduction back to W x H.
bool Swizzle(TFastDIB& image, std::int32_t height);
// The same written into `result` (made W x H), the picture unchanged.
bool SwizzleInto(const TFastDIB& image, TFastDIB& result, std::int32_t height);
