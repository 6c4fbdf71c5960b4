#pragma once
// The tile preview's M key and the line at its bottom left that says what is
// shown.  M lays out the picture's Make Seamless result instead of the
// picture, then its Quilt Seamless result, then the picture again, so the
// three can be compared on the tiles; the work image is not changed by it.

#include <string>

#include <QFont>

#include "core/fast_dib.h"

// What the preview lays out.  The refused states show the picture with a
// note: the memory for Make Seamless's transforms was short, or the picture
// is too small for Quilt Seamless.
enum class PreviewShows { Picture, MakeSeamless, MakeSeamlessRefused, QuiltSeamless, QuiltSeamlessRefused };

// What M moves on to (a refused state counts as the one it stands for).
PreviewShows NextPreviewShows(PreviewShows shows);

inline constexpr int kPreviewKeysPoints = 10;
inline constexpr int kPreviewKeysMargin = 8;  // from the left and bottom edges

// "Showing: the picture   (key: M Make Seamless, to compare)"; after M
// "Showing: Make Seamless   (key: M Quilt Seamless)", then
// "Showing: Quilt Seamless   (key: M the picture as it is)"; when a result
// could not be made, the picture stays with a note.
std::string TilePreviewKeysText(PreviewShows shows);

// Writes `text` at the bottom left of `canvas`, white over a black shadow
// so it reads on any tile.
void RenderPreviewKeys(TFastDIB& canvas, const QFont& face, const std::string& text);
