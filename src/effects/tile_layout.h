#pragma once
// The ways a tile can be laid: the plain grid, bricks (every other row of
// tiles shifted by half the tile's width) and half-drop (every other column
// shifted by half its height).  For a W x H picture P and a pixel (x, y) of
// the laid-out surface, in tile column c = x div W and row r = y div H:
//   grid       P(x mod W, y mod H)
//   brick      P((x + (W div 2 if r is odd else 0)) mod W, y mod H)
//   half-drop  P(x mod W, (y + (H div 2 if c is odd else 0)) mod H)

#include <optional>
#include <string_view>

#include "core/fast_dib.h"

enum class TileLayout { Grid, Brick, HalfDrop };

// "grid", "brick", "half-drop".
std::string_view TileLayoutName(TileLayout layout);
// The layout of a name as TileLayoutName writes it (letter case ignored).
std::optional<TileLayout> ParseTileLayout(std::string_view name);

// Fills the whole of `target` (any size) with `picture` laid out from the
// top-left corner.  An empty picture leaves the target as it is.
void FillTileLayout(const TFastDIB& picture, TFastDIB& target, TileLayout layout);

// The smallest surface whose plain repeats give the layout: the picture for
// the grid, W x 2H for bricks, 2W x H for half-drop.
TFastDIB TileLayoutPeriod(const TFastDIB& picture, TileLayout layout);
