#pragma once
// The picture pop-up menu's generators: the multi-gradient ramp, the colour
// wheel and the four-corner rainbow.

#include "core/colour.h"
#include "core/fast_dib.h"

class QPainter;

// The multi-gradient's stops: the side colour at both ends, the left and
// right colours at the positions (pixels from the left edge).
struct MultiGradientStops {
    TColor side = RGBColour(0, 0, 0);
    TColor left = RGBColour(255, 0, 255);
    TColor right = RGBColour(0, 255, 255);
    int leftPos = 85;
    int rightPos = 170;
};

// Three runs of 151 full-height bands (side to left, left to right, right
// back to side), each band one colour, start + MulDivRound(i, end - start,
// 150) per channel.  A run's last band reaches past its end and the next run
// paints over it.  Bands whose right edge is not past their left edge (a run
// that goes backwards) paint nothing.  The canvas is `width` x `height`.
void PaintMultiGradient(QPainter& canvas, int width, int height, const MultiGradientStops& stops);
// The same onto the whole surface.
void PaintMultiGradient(TFastDIB& surface, const MultiGradientStops& stops);

// Makes `surface` 256 x 256 and draws the hue wheel: white centre, full
// colour at radius 64, black from radius 128 on.  Hue in 384 steps per turn,
// clockwise on screen from the rightward direction; rounding halves to even.
void PaintColorWheel(TFastDIB& surface);

// The four-corner gradient over columns x0..x1 and rows y0..y1 (inclusive,
// inside the surface), in unsigned 32-bit fixed point with 20 fraction bits.
// The steps are 2^20 div the span, so the far corners come out a little
// short when the span does not divide 2^20; a span of 0 gives step 0.
void FourCornerGradient(TFastDIB& surface, int x0, int y0, int x1, int y1, TPixel24 topLeft, TPixel24 topRight,
                        TPixel24 bottomLeft, TPixel24 bottomRight);

// The rainbow corners.
constexpr TPixel24 kRainbowTopLeft = MakePixel(0, 0, 255);
constexpr TPixel24 kRainbowTopRight = MakePixel(255, 0, 255);
constexpr TPixel24 kRainbowBottomLeft = MakePixel(0, 255, 0);
constexpr TPixel24 kRainbowBottomRight = MakePixel(64, 80, 148);
// The four-corner gradient over the whole surface with the rainbow corners.
void PaintRainbow(TFastDIB& surface);
