#pragma once
// The wave and warp distortions.  Each changes `work` in place; the sine
// waves, Waves, Whirl/Pinch, Twist and FishEye wrap around the tile's edges so
// a seamless tile stays seamless.
//
// Every function checks its own parameters: a value that would divide by
// zero or make no sense (see each) leaves the picture untouched and returns
// false.  The *Error functions give the text the commands show for it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/fast_dib.h"

// Column x moves down by nearest(height * sin(x / b)) rows, where
// b = W / pi / value with `usePeaks` (value half-waves across the width) and
// b = value otherwise; extended precision.  With `wrap` each column rotates;
// without it the gap is filled with the column's top or bottom pixel and the
// height must not be negative.  `height` is limited to -H..H.
// False (nothing changed) for a value of 0 or not finite, or a negative
// height without wrap.
bool SineWaveUD(TFastDIB& work, std::int32_t height, float value, bool usePeaks, bool wrap);
// The rows SineWaveUD moves each of the W columns down by (value finite and
// nonzero).
std::vector<int> SineWaveUDShifts(int W, int H, std::int32_t height, float value, bool usePeaks);
// The same with rows and columns exchanged (rows move right).
bool SineWaveLR(TFastDIB& work, std::int32_t height, float value, bool usePeaks, bool wrap);
// Both at once from the unchanged picture, always by peaks and with wrap.
// False for a peaks value of 0 or not finite.
bool SineWaveBoth(TFastDIB& work, std::int32_t heightUD, std::int32_t heightLR, float peaksUD, float peaksLR);

// Concentric ripples around the centre; `waveLength` is half the distance
// between two crests.  Reflective mode clamps at the edges, the other mode
// wraps.  False for a wave length of 0.
bool Waves(TFastDIB& work, std::int32_t amplitude, std::int32_t waveLength, double phaseDegrees, bool reflective);

// Whirl by `angleDegrees` (strongest at the centre, none at the radius) and
// pinch (positive draws in, negative bulges).  Pinch is limited to -1..1 and
// the radius raised to at least 0; a radius of 0 changes nothing.
void WhirlPinch(TFastDIB& work, std::int32_t angleDegrees, float pinch, float radius);

// The bilinear sample of `source` at (px, py), single precision, wrapping.
TPixel24 SampleBilinear(const TFastDIB& source, float px, float py);

// Quarter turn at the centre, less by 1 / looseness radian per pixel of
// distance; samples the unchanged copy `source` (same size as `work`).
// False for a looseness of 0.
bool Twist(TFastDIB& work, const TFastDIB& source, std::int32_t looseness);

// Fish-eye lens of focal length magnification x W; samples `source`.
// False for a magnification of 0 or not finite.
bool FishEye(TFastDIB& work, const TFastDIB& source, float magnification);

// 721 spirals of pixels taken from `source` (the unchanged copy); meant for
// 256 x 256, works on any size.
void Circular(TFastDIB& work, const TFastDIB& source);

// Concentric curves |x|^(2/t) + |y|^(2/t) = k^(2/t) for k = 0 .. 2H - 2 in the
// colours of column 0, drawn as 1-pixel polylines, clipped.  False for a
// thickness below 1.
bool Astroid(TFastDIB& work, std::int32_t thickness);

// Column x rotates down by x mod b rows, b = min(H div 2, amount), as an
// 8-bit counter (b above 256 repeats every 256 columns).
void RippleTooth(TFastDIB& work, std::int32_t amount);

// The refusals, as the text to show; nullopt when the values are usable.
// `limit` is the sine wave's own dimension (H for Up/Down, W for Left/Right).
std::optional<std::string> SineWaveError(const char* effectName, std::int32_t height, float value, bool usePeaks,
                                         bool wrap, int limit);
std::optional<std::string> PeaksError(const char* effectName, const char* label, float peaks);
std::optional<std::string> WavesError(std::int32_t waveLength);
std::optional<std::string> TwistError(std::int32_t looseness);
std::optional<std::string> FishEyeError(float magnification);
std::optional<std::string> AstroidError(std::int32_t thickness);

// Draws the 1-pixel line from (x0, y0) to (x1, y1) without its end point,
// clipped to the surface (integer Bresenham; ties step the minor axis late).
void DrawLineExclusive(TFastDIB& surface, int x0, int y0, int x1, int y1, TPixel24 colour);
