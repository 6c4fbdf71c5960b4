#pragma once
// The toolkit's colour value: 32 bits, red in the low byte, green in the
// second, blue in the third.  A pixel holds the bytes the other way round.

#include <cstdint>
#include <string>

#include "core/fast_dib.h"

using TColor = std::uint32_t;

constexpr TColor RGBColour(int r, int g, int b) {
    return static_cast<TColor>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int RedOf(TColor c) { return static_cast<int>(c & 0xFF); }
constexpr int GreenOf(TColor c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int BlueOf(TColor c) { return static_cast<int>((c >> 16) & 0xFF); }
constexpr TPixel24 PixelOf(TColor c) { return MakePixel(RedOf(c), GreenOf(c), BlueOf(c)); }
constexpr TColor ColourOf(TPixel24 p) { return RGBColour(p.r, p.g, p.b); }

// "R: " red " G: " green " B: " blue, in decimal (the log's colour text).
std::string ColourText(TColor c);
// Parses "RRGGBB" or "#RRGGBB" (hex, as on the command line).
bool ParseHexColour(const std::string& text, TColor& out);
