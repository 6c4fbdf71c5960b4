#pragma once
// Synthesize: a new seamless tile of any size from the picture as the
// sample, by image quilting on a torus (Efros and Freeman, 2001).  The tile
// is covered, in rows, by square blocks of the sample (a quarter of its
// shorter side, at most 128, and at most half the tile's shorter side) that
// overlap their neighbours by a quarter block; the blocks of the last column
// overlap the first column's across the right edge, those of the last row
// the first row's across the bottom edge, so every neighbourhood wraps and
// the tile has no seam.  Each block is a window of the sample: of those that
// best agree with the blocks already laid under its overlaps (found coarse
// to fine over a box-filtered pyramid), the one whose minimum-error cuts
// into them cost least (the seed chooses among those within 10 %).  The
// tile starts half a block into the torus, so its edges cross blocks rather
// than run along their cuts.  Every pixel of the result is a pixel of the
// sample.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/fast_dib.h"

inline constexpr int kSynthesizeMinSample = 16;  // the sample's shorter side
inline constexpr int kSynthesizeMinTile = 8;     // the tile's

// Why a tile of width x height cannot be made from a sample of that size;
// nullopt when it can.  The picture limits are checked by the caller.
std::optional<std::string> SynthesizeError(int sampleWidth, int sampleHeight, int width, int height);

// The side of the blocks for a sample and tile.
int SynthesizeBlockSide(int sampleWidth, int sampleHeight, int width, int height);

// Where the blocks lie on the torus the tile is cut from: their side, the
// overlap of neighbours, the columns and rows of them, and the place on the
// torus of the tile's top left pixel.
struct SynthesizeLayout {
    int block = 0, overlap = 0, columns = 0, rows = 0, originX = 0, originY = 0;
    int width = 0, height = 0;
    // The torus column / row where block column c / row r starts.
    int ColumnStart(int c) const;
    int RowStart(int r) const;
    // How far the last column / row reaches over the first one across the
    // wrap (0 with a single column / row): the overlap its closing cut runs in.
    int ClosingColumns() const;
    int ClosingRows() const;
};
SynthesizeLayout SynthesizeBlocks(int sampleWidth, int sampleHeight, int width, int height);

// Makes `tile` (allocated here at width x height unless it has that size
// already) from `sample`.  `progress`
// (may be empty) gets a percent after each row of blocks and answers false
// to stop: then false is returned.  The bytes depend only on the sample,
// the size and the seed, never on the number of threads.
bool SynthesizeTexture(const TFastDIB& sample, int width, int height, std::uint32_t seed, TFastDIB& tile,
                       const std::function<bool(int)>& progress = {});
// The same, the tile returned (empty when refused).
TFastDIB SynthesizeTexture(const TFastDIB& sample, int width, int height, std::uint32_t seed);
