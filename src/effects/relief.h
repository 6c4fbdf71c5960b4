#pragma once
// Relief and light: Buttonize, HeightMap, SuperNova and Trace.  Each is a
// free function over surfaces and plain values; the *Error functions give
// the message a command shows for a value the arithmetic cannot take
// (nullopt when the value is usable), so nothing changes for it.

#include <cstdint>
#include <optional>
#include <string>

#include "core/colour.h"
#include "core/fast_dib.h"
#include "core/random.h"

// A bevelled edge e pixels wide: shadow (pen) on the right and bottom,
// highlight (brush) on the left and top, mitred at the corners.  The bands
// run right, left, bottom, top, each over the previous ones.  An edge of 1
// paints the outermost line in the band's colour.
void Buttonize(TFastDIB& work, TColor pen, TColor brush, int edge);
// Edges below 1 or wider than the picture's width or height are refused.
std::optional<std::string> ButtonizeError(int edge, int width, int height);

// Shades the height field given by the blue channel of `source` (a copy of
// `work`, wrapped at the edges) lit from azimuth/elevation in degrees, into
// `work`.  Grey only gives the shade in all channels; otherwise the shade
// scales the colours of the pixel one row up.  0 for azimuth, elevation or
// depth means 30, 45 and 20; the depth counts as an unsigned 16-bit number.
void HeightMap(TFastDIB& work, const TFastDIB& source, std::int32_t depth, bool greyOnly, std::int32_t elevation,
               std::int32_t azimuth);
// A depth whose low 16 bits are 0 (other than 0 itself) divides by zero.
std::optional<std::string> HeightMapError(std::int32_t depth);

// A radiant star centred on (x0, y0) (limited to the picture) with `spokes`
// random spokes whose hue drifts by up to `randomHue` degrees from the pen
// colour's.  Reseeds `random` from its clock, then draws seven numbers per
// spoke in spoke order.  Reads `source`, writes `target` (same size).
void SuperNova(const TFastDIB& source, TFastDIB& target, int red, int green, int blue, std::int32_t spokes,
               std::int32_t randomHue, std::int32_t radius, std::int32_t x0, std::int32_t y0, TRandom& random);
// A radius of 0, a spoke count below 1 or above kMaxSpokes is refused.
std::optional<std::string> SuperNovaError(std::int32_t radius, std::int32_t spokes);
constexpr std::int32_t kMaxSpokes = 1000000;

// Marks the boundaries between colour areas with `colour`, comparing the
// colours before the effect by their halftone palette index (edges wrap).
// An intensity below 1 changes nothing; 2 and more give the same as 2.
void Trace(TFastDIB& bitmap, std::int32_t intensity, TColor colour);

// Hue, saturation and lightness, all 0..1, in double precision.
struct THsl {
    double h = 0, s = 0, l = 0;
};
THsl RgbToHsl(double r, double g, double b);
void HslToRgb(const THsl& hsl, double& r, double& g, double& b);

// The index of a colour's nearest entry in the fixed 256-colour halftone
// palette Trace compares by: the 6 x 6 x 6 cube of levels 0, 51 .. 255
// (index 36 r + 6 g + b by level) and 40 further greys (216 ..), so that
// the grey ramp has 46 even steps; a tie goes to the cube.
int HalftoneIndex(TPixel24 p);
// The palette entry of an index (0..255).
TPixel24 HalftoneColour(int index);
