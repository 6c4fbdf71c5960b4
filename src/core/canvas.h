#pragma once
// The drawing canvas: a QPainter on a QImage view of a surface's own memory
// (Format_BGR888, no copy), antialiasing off, with the pen, brush and binary
// raster operations of the classic drawing interfaces, plus the flood fill
// QPainter lacks.
//
// Shape rules (all clipped to the surface):
//   - a line from (x1, y1) to (x2, y2) leaves its end pixel unpainted, so
//     joined segments of a stroke meet without painting a pixel twice; a line
//     from a point to itself paints nothing;
//   - a rectangle or ellipse between two corners uses the corners sorted, and
//     covers the columns left .. right - 1 and rows top .. bottom - 1 (the
//     ellipse is inscribed in that box); an empty box draws nothing; the
//     outline is the pen, the inside the brush unless the brush is clear.
// Pens wider than one pixel are centred on the outline with round caps and
// joins.  The raster operation applies to everything drawn while it is set.

#include <cstdint>
#include <memory>

#include "core/colour.h"
#include "core/fast_dib.h"

class QPainter;

// The sixteen binary raster operations, numbered as the classic R2_ codes
// (P the pen, D the picture under it, bitwise on each channel).
enum class RasterOp : std::uint8_t {
    Black = 1,    // 0
    NotMergePen,  // not (D or P)
    MaskNotPen,   // D and not P
    NotCopyPen,   // not P
    MaskPenNot,   // P and not D
    Not,          // not D
    XorPen,       // D xor P
    NotMaskPen,   // not (D and P)
    MaskPen,      // D and P
    NotXorPen,    // not (D xor P)
    Nop,          // D
    MergeNotPen,  // D or not P
    CopyPen,      // P
    MergePenNot,  // P or not D
    MergePen,     // D or P
    White,        // 1
};

// The one-channel result of `op`, the reference the painter must agree with.
std::uint8_t ApplyRasterOp(RasterOp op, std::uint8_t pen, std::uint8_t picture);

enum class PenStyle : std::uint8_t { Solid, Dash };
enum class BrushStyle : std::uint8_t { Solid, Clear };
// Surface: fill the connected area that has exactly the given colour.
// Border: fill the connected area that stops at pixels of the given colour.
enum class FillStyle : std::uint8_t { Surface, Border };

struct CanvasPen {
    TColor colour = RGBColour(0, 0, 0);
    int width = 1;  // below 1 draws as 1
    RasterOp mode = RasterOp::CopyPen;
    PenStyle style = PenStyle::Solid;
};

struct CanvasBrush {
    TColor colour = RGBColour(255, 255, 255);
    BrushStyle style = BrushStyle::Solid;
};

// Widest pen the canvas draws: wider ones draw at this width (a pen this
// wide already covers any picture a person can paint on by hand).
inline constexpr int kMaxPenWidth = 1 << 15;

class Canvas {
public:
    // Paints on `surface`, which must keep its size while the canvas lives.
    explicit Canvas(TFastDIB& surface);
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    ~Canvas();

    CanvasPen pen;
    CanvasBrush brush;

    // The current position for LineTo.
    void MoveTo(int x, int y);
    // Line from the current position to (x, y), which becomes current.
    void LineTo(int x, int y);
    void Line(int x1, int y1, int x2, int y2);
    void Rectangle(int x1, int y1, int x2, int y2);
    void Ellipse(int x1, int y1, int x2, int y2);

    // Fills from (x, y) with the brush colour, always as a plain copy (the
    // pen's raster operation does not apply); neighbours are left, right,
    // above and below.  Returns whether any pixel changed.  A start outside
    // the surface, a surface fill of an area that already has the brush
    // colour, and a border fill started on the border colour change nothing.
    bool FloodFill(int x, int y, TColor colour, FillStyle style);

    // Out-of-range positions give black.
    TColor Pixel(int x, int y) const;

    int CurrentX() const { return penX_; }
    int CurrentY() const { return penY_; }

private:
    QPainter& Begin();
    void Shape(int x1, int y1, int x2, int y2, bool ellipse);
    void ThinLine(int x1, int y1, int x2, int y2);
    void ThinRectangle(int left, int top, int right, int bottom);
    TFastDIB& surface_;
    QImage image_;
    std::unique_ptr<QPainter> painter_;
    int penX_ = 0, penY_ = 0;
};
