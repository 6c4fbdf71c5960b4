#pragma once
// The clone brush's painting: discs of the picture copied from a place
// offset from the brush.  A stroke paints a disc of the pen size as radius
// (every pixel within that distance of the brush's centre, so radius 0 is
// one pixel) at each pixel of the straight steps between its points; each
// disc pixel (x, y) takes the source pixel (x + dx, y + dy).  With wrap, both
// are taken mod the picture's size, so a stroke carries a line across the
// seams as on a tile; without it, target pixels off the picture are skipped
// and so are those whose source lies off it.

#include <string>
#include <utility>
#include <vector>

#include "core/fast_dib.h"

struct ClonePoint {
    int x = 0, y = 0;
    friend bool operator==(const ClonePoint&, const ClonePoint&) = default;
};

// The largest radius the brush takes (larger pen sizes paint with it).
inline constexpr int kCloneMaxRadius = 1024;

// One disc about (x, y).  `source` and `target` have the same size and are
// different surfaces.
void CloneDisc(const TFastDIB& source, TFastDIB& target, int x, int y, int radius, int dx, int dy, bool wrap);
// Discs at every pixel of the straight line from `from` to `to`, the end
// points included.
void CloneSegment(const TFastDIB& source, TFastDIB& target, ClonePoint from, ClonePoint to, int radius, int dx, int dy,
                  bool wrap);

// The path as the log line holds it, "x,y x,y ...", and back (nullopt-like:
// false for a text that is not such a list of at least one point).
std::string ClonePathText(const std::vector<ClonePoint>& path);
bool ParseClonePath(const std::string& text, std::vector<ClonePoint>& path);
