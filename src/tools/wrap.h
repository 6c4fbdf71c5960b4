#pragma once
// Painting across the picture's edges, as on a tile: what leaves the right
// edge comes back at the left, what leaves the bottom comes back at the top.
// A shape is drawn once for every whole-picture shift at which it meets the
// picture, so each pixel it covers lands at (x mod W, y mod H); the flood
// fill's neighbours run across the edges.

#include <utility>
#include <vector>

#include "core/fast_dib.h"

// v mod n with a non-negative remainder (-1 becomes n - 1); 0 when n < 1.
int WrapIndex(long long v, int n);

// The shifts (multiples of width and height) at which the box from (left,
// top) to (right, bottom), inclusive, meets a width x height picture.  The
// unshifted box is included when it meets the picture.  A box wider or
// taller than 64 pictures is taken as the 64 pictures nearest to its left
// or top edge.
std::vector<std::pair<int, int>> WrapShifts(int width, int height, long long left, long long top, long long right,
                                            long long bottom);

// Fills the area connected to (x, y) (taken mod the size) that has exactly
// the colour of that pixel with `fill`; neighbours left, right, above and
// below, across the edges.  False when nothing changed (the area already has
// the fill colour, or the surface is empty).
bool WrapFloodFill(TFastDIB& surface, int x, int y, TPixel24 fill);

// Copies `source` onto `target` with its top-left corner at (left, top),
// every pixel at its place mod the target's size.
void PaintWrapped(const TFastDIB& source, TFastDIB& target, int left, int top);
