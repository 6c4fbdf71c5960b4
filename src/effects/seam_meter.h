#pragma once
// The seam meter: one number for how well a tile joins its neighbours.
//
// For a W x H picture (W, H >= 2), d_in is the mean, over every pair of
// neighbouring pixels inside the picture (across and down), of the mean
// absolute difference of their three channels.  The left-right score is the
// same mean over the H pairs (W - 1, y)-(0, y) divided by d_in; the
// top-bottom score over the W pairs (x, H - 1)-(x, 0); the total over all
// H + W seam pairs.  0: the opposite edges are equal; about 1: the seam looks
// like the rest of the picture; well above 1: a visible seam.  When d_in is
// 0 a score is 0 for a flat seam and infinite otherwise.
//
// The sums are whole numbers gathered over rows in parallel, so the scores
// are the same whatever the split.

#include <string>

#include "core/fast_dib.h"

struct SeamScores {
    double total = 0;
    double leftRight = 0;
    double topBottom = 0;
};

// The scores of `picture`; all 0 for a picture narrower or lower than 2.
SeamScores MeasureSeam(const TFastDIB& picture);

// A score with two decimals, "inf" when infinite: "1.25".
std::string SeamScoreText(double score);
// The command line's line: total, TAB, left-right, TAB, top-bottom.
std::string SeamScoresLine(const SeamScores& scores);
// The tile preview's caption for a picture with these scores:
// "Test Tiles - Seam 4.00 (left-right 8.00, top-bottom 0.00)".
std::string TilePreviewCaption(const SeamScores& scores);

// The heat map at the picture's size: the picture shifted by half its size
// both ways (so the seams cross in the middle), darkened to a quarter, and
// over it each pixel's difference to its right and lower wrap-around
// neighbours (the larger mean channel difference d) in a warm scale: red
// rises first, then green, then blue, from black at d = 0 to white at
// d >= 96.  An empty picture, or one too large for the memory left, gives
// an empty map.
TFastDIB SeamHeatMap(const TFastDIB& picture);
