#pragma once
// The keys of the tile preview beside its Close button, and the line at its
// bottom left that lists them.  M lays out the picture's Make Seamless
// result instead of the picture (and back), so the two can be compared on
// the tiles; the work image is not changed by it.

#include <string>

#include <QFont>

#include "core/fast_dib.h"

// What the preview lays out.
enum class PreviewShows { Picture, MakeSeamless, MakeSeamlessRefused };

inline constexpr int kPreviewKeysPoints = 11;
inline constexpr int kPreviewKeysMargin = 8;  // from the left and bottom edges

// "M  Make Seamless    Enter  Close" while the picture is shown; after M
// "M  The picture as it is    Enter  Close    (showing Make Seamless)"; when
// the memory for the transforms was short, the picture stays with a note.
std::string TilePreviewKeysText(PreviewShows shows);

// Writes `text` at the bottom left of `canvas`, white over a black shadow
// so it reads on any tile.
void RenderPreviewKeys(TFastDIB& canvas, const QFont& face, const std::string& text);
