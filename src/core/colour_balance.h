#pragma once
// The lookup-table colour adjustments behind the tool box sliders.  Each rule
// builds a 256-entry table per channel (entry v is the new value of old value
// v); saturation alone needs the pixel's grey level as well.  All integer.

#include <array>
#include <cstdint>

#include "core/fast_dib.h"

using ChannelTable = std::array<std::uint8_t, 256>;

// a >= 0 moves values toward white by a / 256 of their distance to 255,
// a < 0 toward black by -a / 256.
ChannelTable LightnessTable(int amount);
// v + ((v - 128) * a) div 256, clamped; div truncates toward zero.
ChannelTable ContrastTable(int amount);
// Adds (or takes away) min(|a|, 255), clamped.
ChannelTable ChannelShiftTable(int amount);

// M[v] = ((v + 1) * s) >> 8.  s is taken in 0 .. 65535 (the range whose
// products fit the 16-bit multipliers); the sliders give 0 .. 510.
std::array<std::uint16_t, 256> SaturationMultipliers(int s);
// Indexed by R + G + B: g - M[g] with g = (R + G + B) div 3.
std::array<std::int32_t, 768> SaturationGreyOffsets(const std::array<std::uint16_t, 256>& m);

// Every pixel, padding skipped: blue := blue[blue], green := green[green],
// red := red[red].
void ApplyChannelTables(TFastDIB& surface, const ChannelTable& red, const ChannelTable& green,
                        const ChannelTable& blue);

void AdjustLightness(TFastDIB& surface, int r, int g, int b);
void AdjustContrast(TFastDIB& surface, int r, int g, int b);
void AdjustChannels(TFastDIB& surface, int r, int g, int b);
// new = g + (old - g) * s / 256 in integer steps: s = 0 greys the picture,
// 255 and 256 leave it as it is.
void AdjustSaturation(TFastDIB& surface, int s);

// The six slider positions, 0 .. 510 each, 255 neutral: lightness, contrast,
// saturation, red, green, blue.
using SliderPositions = std::array<int, 6>;
constexpr int kNeutralPosition = 255;

// preview := work with lightness, contrast, saturation and the channel shifts
// of `positions` applied in that order (each only when off centre).  The same
// bytes as the copy followed by the separate passes, in one pass.
// Saturation is taken within 0 .. 510, the sliders' range.
void RecomputeSliderPreview(const TFastDIB& work, TFastDIB& preview, const SliderPositions& positions);
