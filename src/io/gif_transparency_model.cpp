#include "io/gif_transparency_model.h"

GifTransparencyModel::Rect GifTransparencyModel::SwatchRect(int i) {
    return Rect{6 + 17 * (i % 16), 4 + 17 * (i / 16), kSwatchSize, kSwatchSize};
}

TPixel24 GifTransparencyModel::SwatchColour(int i) const {
    if (table_.empty()) return MakePixel(0, 0, 0);
    if (i < 0 || i >= int(table_.size())) return table_[0];
    return table_[std::size_t(i)];
}

int GifTransparencyModel::Click(int x, int y) {
    // Only a point on a swatch names one; the gaps and margins do not (the
    // formula alone would give a neighbour or a number past 255).
    if (x < 6 || y < 4) return kNoChoice;
    const int column = (x - 6) / 17, row = (y - 4) / 17;
    if (column > 15 || row > 15) return kNoChoice;
    const Rect r = SwatchRect(column + row * 16);
    if (x >= r.left + r.width || y >= r.top + r.height) return kNoChoice;
    const int previous = chosen_;
    chosen_ = column + row * 16;
    return previous;
}
