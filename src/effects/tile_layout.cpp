/*
 * Lays a picture out as grid, brick or half-drop by copying whole runs of pixels row by row.
 * FillTileLayout does the work for a target of any size, and TileLayoutPeriod calls it on a
 * surface just large enough to hold one repeat.
 */
#include "effects/tile_layout.h"

#include <cstring>

#include "core/text_case.h"

namespace {

// Copies `count` pixels of the source row, from column `from` on, wrapping
// at the row's end.
void CopyWrappedRow(const TPixel24* source, int width, int from, TPixel24* out, int count) {
    // `from` must lie within the row and `width` be at least 1, or the loop could not advance
    // properly. With width 5, from 2 and count 9 it copies 3, then 5, then 1 pixels.
    while (count > 0) {
        const int n = std::min(count, width - from);
        std::memcpy(out, source + from, static_cast<std::size_t>(n) * sizeof(TPixel24));
        out += n;
        count -= n;
        from = 0;
    }
}

}  // namespace

std::string_view TileLayoutName(TileLayout layout) {
    switch (layout) {
        case TileLayout::Brick: return "brick";
        case TileLayout::HalfDrop: return "half-drop";
        case TileLayout::Grid: break;
    }
    return "grid";
}

std::optional<TileLayout> ParseTileLayout(std::string_view name) {
    for (TileLayout l : {TileLayout::Grid, TileLayout::Brick, TileLayout::HalfDrop}) {
        // Comparing against TileLayoutName keeps the spellings in one place; a new layout must
        // also join the list above.
        if (SameTextNoCase(TileLayoutName(l), name)) return l;
    }
    return std::nullopt;
}

void FillTileLayout(const TFastDIB& picture, TFastDIB& target, TileLayout layout) {
    const int w = picture.Width(), h = picture.Height();
    // Also guards the divisions by w and h below.
    if (w < 1 || h < 1 || target.Empty()) return;
    for (int y = 0; y < target.Height(); ++y) {
        TPixel24* out = target.PixelRow(y);
        const int r = y / h;
        if (layout == TileLayout::HalfDrop) {
            // Column by column of tiles: the odd ones read half a tile lower.
            for (int x = 0, c = 0; x < target.Width(); x += w, ++c) {
                // The modulo brings the lowered row back into the tile: with h = 5, row 4 of an
                // odd column reads (4 + 2) % 5 = 1.
                const int sy = (y + (c % 2 == 1 ? h / 2 : 0)) % h;
                // The last tile is cut at the target's right edge.
                CopyWrappedRow(picture.PixelRow(sy), w, 0, out + x, std::min(w, target.Width() - x));
            }
            continue;
        }
        // With w = 5 an odd row of tiles starts at source column 2.
        const int shift = layout == TileLayout::Brick && r % 2 == 1 ? w / 2 : 0;
        CopyWrappedRow(picture.PixelRow(y % h), w, shift % w, out, target.Width());
    }
}

TFastDIB TileLayoutPeriod(const TFastDIB& picture, TileLayout layout) {
    const int w = picture.Width(), h = picture.Height();
    TFastDIB period;
    switch (layout) {
        case TileLayout::Grid: CopySurface(picture, period); return period;
        // The shift depends on whether the tile row is odd, so the pattern repeats after two rows,
        // even for odd widths.
        case TileLayout::Brick: period.Allocate(w, 2 * h); break;
        case TileLayout::HalfDrop: period.Allocate(2 * w, h); break;
    }
    FillTileLayout(picture, period, layout);
    return period;
}
