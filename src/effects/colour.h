#pragma once
// The colour effects: each pixel's new colour depends on that pixel alone, so
// the picture's geometry (and a tile's seams) never change.  All work in
// place on the surface.

#include <array>
#include <cstdint>

#include "core/colour.h"
#include "core/fast_dib.h"
#include "core/random.h"

// v := min(255, v + Round(v * 0.05)) per channel, halves to even (10 stays 10).
void Brighten(TFastDIB& image);
// v := table[v] per channel (the document's LightenTable).
void Lighten(TFastDIB& image, const std::array<std::uint16_t, 256>& table);
// Every byte of the pixel block inverted, row padding included.
void Negative(TFastDIB& image);
// (77 R + 151 G + 28 B) >> 8 into all three channels.
void GrayScale(TFastDIB& image);
// The tint's hue at the brightness of the pixel's brightest channel.
void TintWith(TFastDIB& image, int red, int green, int blue);
// R + 256 G + 65536 B rotated left by `bits` within 24 bits; bits <= 0 changes
// nothing.
void ColorRotate(TFastDIB& image, int bits);
// Pixels within `tolerance` of `from` in each channel (bounds clamped to
// 0 .. 255) become `to`.
void ExchangeColor(TFastDIB& image, TColor from, TColor to, std::uint16_t tolerance);
void EraseToBlack(TFastDIB& image);
// v := clamp(v + Random(amount) - amount div 2) for the blue, green and red
// byte of every pixel in memory order (three draws per pixel); with `mono`
// one draw per pixel goes to all three channels.  Serial: the draws are
// ordered.
void AddNoise(TFastDIB& image, std::uint8_t amount, bool mono, TRandom& random);
