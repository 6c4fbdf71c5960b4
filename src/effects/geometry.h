#pragma once
// Resizing, turning and mirroring the picture, and the two surface
// operations other effects build on: the bilinear resampler and the
// left-right mirror.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "core/fast_dib.h"

// Bilinear resample of `source` into `target` (given the new size).  Scale
// mode maps target x to x * W / w'; end-point mode (scaleMode false) to
// x * (W - 1) / w', so the last target column samples just left of the last
// source column.  Weights and sums are single precision, summed in the
// order (ix, iy), (ix, iy + 1), (ix + 1, iy), (ix + 1, iy + 1).  A neighbour
// past the last column or row (scale mode growing) reads the edge pixel.
// False, with the target untouched, when the new size is below 1 x 1, the
// source is empty, narrower or lower than 2 pixels in end-point mode, or the
// memory cannot be had.  `target` must not be `source`.
bool SmoothResizeTo(const TFastDIB& source, TFastDIB& target, int newWidth, int newHeight, bool scaleMode);
// The same between rows of pixels that need not be surfaces of their own
// (a rectangle inside one): `source` the top-left pixel of W x H pixels,
// rows `sourceStride` bytes apart, into the newWidth x newHeight pixels at
// `target`.  The sizes are the caller's to check; the two must not overlap.
void SmoothResizeRows(const std::uint8_t* source, std::ptrdiff_t sourceStride, int W, int H, std::uint8_t* target,
                      std::ptrdiff_t targetStride, int newWidth, int newHeight, bool scaleMode);
// The same in place; nothing happens (true) when the size is already the
// new size.  False, the surface unchanged, on the refusals above.
bool SmoothResize(TFastDIB& surface, int newWidth, int newHeight, bool scaleMode);

// Mirrors every row left-right in place (the row padding is not touched).
void ReverseColumns(TFastDIB& surface);
// The rows in reverse order (Mirror U/D): the same bytes as
// TFastDIB::ReverseRows, with the row pairs swapped in parallel.
void MirrorRows(TFastDIB& surface);
// Nearest-neighbour resize into the top-left w x h of `target` (ReSize
// Fast): the bytes of source.StretchTo(target, 0, 0, w, h), rows in parallel.
void NearestResizeTo(const TFastDIB& source, TFastDIB& target, int w, int h);

// Nearest-neighbour rotation by `angle` degrees (clockwise on screen) around
// (cx, cy), with wrap-around, stepping each target row in 16.16 fixed point.
// `target` keeps its own size and must not be `source`.
void RotateFixed(const TFastDIB& source, TFastDIB& target, int cx, int cy, long double angle);

// Clockwise quarter turn: target (H - 1 - y, x) := source (x, y).  `target`
// becomes H x W; false when the memory cannot be had.
bool RotateQuarter(const TFastDIB& source, TFastDIB& target);

// The refusals of the resize commands, as the text to show.
std::optional<std::string> NewSizeError(int newWidth, int newHeight);
std::optional<std::string> SmoothResizeError(int width, int height);
