#pragma once
// Quilt Seamless: the band around the wrap seams is replaced by patches of
// the picture itself, in the manner of image quilting (Efros and Freeman,
// 2001) with the minimum-error cuts of graph-cut textures, so that lines and
// blocks run on across the seam instead of being blended away.
//
// The band is every pixel within `band` of a wrap edge: the columns
// -band .. band - 1 about the left-right seam (column -1 is the last one)
// and the same rows about the top-bottom seam; the centre outside it keeps
// every byte.  The left-right seam is done first: the band's columns, all
// the way round the picture's height, are covered by a ring of blocks
// 2 band wide and 2 band high that overlap by band / 2 rows.  Each block is
// a window of the picture taken whole (never across an edge): the four dozen
// that best agree with what the result holds under it so far (the old
// pixels on either side of the seam and the blocks before it) are found by
// a coarse-to-fine search over a box-filtered pyramid, each of them is cut
// in, and the one whose cuts cost least is taken (a seed
// chooses among those within 10 %).  A block replaces only the pixels
// between three minimum-error cuts (dynamic programming over the squared
// colour and gradient differences of the two pixels beside the cut, so a
// cut through flat parts cannot drop a line that only one side has): one
// left of the seam, one right of it, one in the rows shared with the block
// above (and for the last block of the ring one in the rows shared with the
// first).
// The top-bottom seam is then done the same way on the picture mirrored
// about its diagonal, over the result of the first ring.  Every pixel of the
// result is a pixel of the picture; the two sides of a cut agree as well as
// the picture allows.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/fast_dib.h"

inline constexpr int kQuiltMinBand = 4;
inline constexpr int kQuiltMinSide = 32;

// The default band: 1/8 of the shorter side, at least 8.
int DefaultQuiltBand(int width, int height);
// The largest band a picture takes: a quarter of its shorter side.
int MaxQuiltBand(int width, int height);
// Why Quilt Seamless refuses a picture and band; nullopt when it can run.
std::optional<std::string> QuiltSeamlessError(int width, int height, int band);

// Replaces the band of `image` as above.  `progress` (may be empty) gets a
// percent after each block and answers false to stop: then false is
// returned and `image` is unchanged.  The bytes depend only on the picture,
// the band and the seed, never on the number of threads.
bool QuiltSeamless(TFastDIB& image, int band, std::uint32_t seed, const std::function<bool(int)>& progress = {});
