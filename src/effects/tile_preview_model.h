#pragma once
// What the tile preview paints: the work image laid edge to edge over the
// whole client area from the top-left corner, and "Sample Text" in sixteen
// colours down the left side (large, bold) and the right side (small), so
// the user can judge text on the tiles.

#include <array>

#include <QFont>

#include "core/colour.h"
#include "core/fast_dib.h"

struct SampleTextLine {
    int y;  // top of the text
    TColor colour;
};

inline constexpr const char* kSampleText = "Sample Text";
inline constexpr int kSampleTextLeft = 8;
inline constexpr int kSampleTextMargin = 12;   // from the right edge
inline constexpr int kLargeSamplePoints = 28;  // bold
inline constexpr int kSmallSamplePoints = 12;  // not bold

// Black, white, aqua, blue, red, fuchsia, purple, yellow, green, navy, lime,
// maroon, olive, gray, teal, silver at y = 0, 36, ..., 540.
const std::array<SampleTextLine, 16>& SampleTextLines();

// The left edge of the right-hand column: the small text ends 12 pixels
// from the right edge.
constexpr int SampleTextRightX(int clientWidth, int smallTextWidth) {
    return clientWidth - smallTextWidth - kSampleTextMargin;
}

// Paints the preview into `canvas` (sized to the client area by the caller):
// tiles of `picture`, then the two columns of sample text in `face` (its
// family; sizes and boldness are set here), without a background.
void RenderTilePreview(const TFastDIB& picture, TFastDIB& canvas, const QFont& face);

// The preview's zoom: the tiles shown smaller (down to 1/8, so a photo shows
// several copies on one screen) or larger (up to 4 times), 1:1 at first.
struct PreviewZoom {
    int num;
    int den;
};
inline constexpr std::array<PreviewZoom, 9> kPreviewZooms = {
    {{1, 8}, {1, 6}, {1, 4}, {1, 3}, {1, 2}, {1, 1}, {2, 1}, {3, 1}, {4, 1}}};
inline constexpr int kPreviewActualSize = 5;
// "Zoom 1:2 (keys: - and +, or the wheel)".
std::string PreviewZoomText(int zoomIndex);

// The tile at a zoom: larger by repeating pixels (nearest neighbour), smaller
// by averaging, taken across its edges as a tile so the seams stay true.
// At least 1 x 1.  Throws std::bad_alloc when memory runs out.
TFastDIB ZoomedTile(const TFastDIB& tile, PreviewZoom zoom);
