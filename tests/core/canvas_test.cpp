/*
 * Paints on small pictures through a Canvas and compares the pixels with character sketches, in
 * which '#' is white, 'R' red and '.' black. Lines and outlines take the pen and its raster
 * operation, the inside of shapes takes the brush, and FloodFill uses the brush colour whatever
 * the pen mode is. Canvas calls take x before y, but PixelAt and PutPixel take the row first, so
 * the order of arguments changes between drawing and checking.
 */
#include "core/canvas.h"

#include <gtest/gtest.h>

#include "support/sketch.h"
#include "support/test_support.h"

namespace {

using Rows = std::vector<std::string>;

constexpr TColor kWhite = RGBColour(255, 255, 255);
constexpr TColor kRed = RGBColour(255, 0, 0);

// A black picture with a white one-pixel pen and a red brush.
template <class Draw>
Rows Drawn(int w, int h, Draw draw) {
    TFastDIB pic(w, h);
    {
        // The canvas lives in this block alone, so it is gone before the picture is sketched.
        Canvas canvas(pic);
        canvas.pen.colour = kWhite;
        canvas.brush.colour = kRed;
        draw(canvas);
    }
    return Sketch(pic);
}

// Pixels take three bytes each, and what follows them up to the stride is padding. At a width of
// 17 the check starts at byte 51 of each row.
bool PaddingClear(const TFastDIB& pic) {
    for (int y = 0; y < pic.Height(); ++y)
        for (int i = 3 * pic.Width(); i < pic.Stride(); ++i)
            if (pic.Row(y)[i] != 0) return false;
    return true;
}

struct OpCase {
    RasterOp op;
    // The rules work on whole unsigned values, so ~ also sets the bits above the byte: ~0x0F ends
    // in F0 with ones in front. The caller has to mask the result with 0xFF.
    unsigned (*rule)(unsigned p, unsigned d);
};
const OpCase kOps[] = {
    {RasterOp::Black, [](unsigned, unsigned) { return 0u; }},
    {RasterOp::NotMergePen, [](unsigned p, unsigned d) { return ~(d | p); }},
    {RasterOp::MaskNotPen, [](unsigned p, unsigned d) { return d & ~p; }},
    {RasterOp::NotCopyPen, [](unsigned p, unsigned) { return ~p; }},
    {RasterOp::MaskPenNot, [](unsigned p, unsigned d) { return p & ~d; }},
    {RasterOp::Not, [](unsigned, unsigned d) { return ~d; }},
    {RasterOp::XorPen, [](unsigned p, unsigned d) { return d ^ p; }},
    {RasterOp::NotMaskPen, [](unsigned p, unsigned d) { return ~(d & p); }},
    {RasterOp::MaskPen, [](unsigned p, unsigned d) { return d & p; }},
    {RasterOp::NotXorPen, [](unsigned p, unsigned d) { return ~(d ^ p); }},
    {RasterOp::Nop, [](unsigned, unsigned d) { return d; }},
    {RasterOp::MergeNotPen, [](unsigned p, unsigned d) { return d | ~p; }},
    {RasterOp::CopyPen, [](unsigned p, unsigned) { return p; }},
    {RasterOp::MergePenNot, [](unsigned p, unsigned d) { return p | ~d; }},
    {RasterOp::MergePen, [](unsigned p, unsigned d) { return d | p; }},
    {RasterOp::White, [](unsigned, unsigned) { return 0xFFu; }},
};

}  // namespace

TEST(Canvas, EachRasterOperationCombinesPenAndPictureBitwise) {
    // The first pen has mixed bits, while black and white are the extremes: under XorPen black
    // leaves a pixel as it is and white inverts it.
    const TColor pens[] = {RGBColour(0x0F, 0xF0, 0x33), RGBColour(0, 0, 0), RGBColour(255, 255, 255)};
    for (const auto& c : kOps) {
        for (const TColor pen : pens) {
            // Three distinct pixels; the line covers the first two.
            TFastDIB pic = Gradient(3, 1, 0x12, 0x34, 0x56);
            const TFastDIB before = pic;
            {
                Canvas canvas(pic);
                canvas.pen.colour = pen;
                canvas.pen.mode = c.op;
                // The line stops before x = 2, which leaves the third pixel as an untouched
                // witness.
                canvas.Line(0, 0, 2, 0);
            }
            for (int x = 0; x < 2; ++x) {
                // The old pixel has to come from the copy, since pic already holds the result.
                const TPixel24 d = before.PixelAt(0, x), p = PixelOf(pen);
                const TPixel24 want = MakePixel(c.rule(p.r, d.r) & 0xFF, c.rule(p.g, d.g) & 0xFF,
                                                c.rule(p.b, d.b) & 0xFF);
                EXPECT_EQ(pic.PixelAt(0, x), want) << "op " << int(c.op) << " pen " << pen << " x " << x;
                // The bare function must give the same value, so it may not return bits above the
                // low eight.
                EXPECT_EQ(ApplyRasterOp(c.op, p.g, d.g), want.g) << "op " << int(c.op);
            }
            EXPECT_EQ(pic.PixelAt(0, 2), before.PixelAt(0, 2)) << "the end pixel stays, op " << int(c.op);
        }
    }
}

TEST(Canvas, LinesLeaveTheirEndPixelAndAPointPaintsNothing) {
    EXPECT_EQ(Drawn(5, 5, [](Canvas& c) {
                  c.Line(0, 0, 4, 4);
                  // Paints rows 0 to 2 of the last column and leaves row 3, its end, black. The
                  // next line starts and ends on the same pixel, so nothing is left to paint.
                  c.Line(4, 0, 4, 3);
                  c.Line(2, 4, 2, 4);
              }),
              (Rows{"#...#",
                    ".#..#",
                    "..#.#",
                    "...#.",
                    "....."}));
    // Whichever way a line runs, its start is painted and its end is not.
    EXPECT_EQ(Drawn(5, 5, [](Canvas& c) {
                  // Paints (4,0), (3,1), (2,2) and (1,3) but not (0,4). The third line then fills
                  // column 0 in rows 3 to 1 and leaves (0,0) black.
                  c.Line(4, 0, 0, 4);
                  c.Line(4, 4, 1, 4);
                  c.Line(0, 3, 0, 0);
              }),
              (Rows{"....#",
                    "#..#.",
                    "#.#..",
                    "##...",
                    "..###"}));
    // A stroke of joined segments: every pixel once, the last point left out.
    EXPECT_EQ(Drawn(5, 3, [](Canvas& c) {
                  // MoveTo paints nothing. The first LineTo paints x 0 and 1, and the second
                  // starts at 2 and paints 2 and 3.
                  c.MoveTo(0, 1);
                  c.LineTo(2, 1);
                  c.LineTo(4, 1);
                  // The position moves to the given end point although that pixel is not painted.
                  EXPECT_EQ(c.CurrentX(), 4);
              }),
              (Rows{".....", "####.", "....."}));
}

TEST(Canvas, ShapesAreClippedToThePicture) {
    EXPECT_EQ(Drawn(5, 3, [](Canvas& c) {
                  c.brush.style = BrushStyle::Clear;
                  c.Line(-30, 2, 90, 2);
                  // The ends lie 4000000000 apart on each axis, more than a 32-bit int can hold,
                  // so differences need a wider type. In the picture this line touches just (0,0).
                  c.Line(-2000000000, 2000000000, 2000000000, -2000000000);
                  // A bottom of 1 puts the lower edge on row 0. The other three edges lie outside
                  // the picture.
                  c.Rectangle(-2, -2, 100000000, 1);
                  c.Ellipse(-2000000000, -2000000000, 2000000000, 2000000000);
              }),
              (Rows{"#####", ".....", "#####"}));
}

// Right and bottom are exclusive, so the corners 1 and 4 cover columns and rows 1 to 3. The frame
// takes the outer pixels and leaves the one in the middle to the brush.
TEST(Canvas, RectangleCoversLeftToRightMinusOneWithTheBrushInside) {
    const Rows filled = {".....",
                         ".###.",
                         ".#R#.",
                         ".###.",
                         "....."};
    EXPECT_EQ(Drawn(5, 5, [](Canvas& c) { c.Rectangle(1, 1, 4, 4); }), filled);
    // The corners in any order give the same rectangle.
    EXPECT_EQ(Drawn(5, 5, [](Canvas& c) { c.Rectangle(4, 4, 1, 1); }), filled);
    EXPECT_EQ(Drawn(5, 5, [](Canvas& c) { c.Rectangle(4, 1, 1, 4); }), filled);
    EXPECT_EQ(Drawn(5, 5, [](Canvas& c) {
                  c.brush.style = BrushStyle::Clear;
                  c.Rectangle(0, 0, 5, 5);
              }),
              (Rows{"#####", "#...#", "#...#", "#...#", "#####"}));
}

TEST(Canvas, ThinAndEmptyBoxes) {
    // One column wide: the column from top to bottom - 1.
    EXPECT_EQ(Drawn(4, 5, [](Canvas& c) {
                  c.Rectangle(1, 1, 2, 4);
                  c.Ellipse(3, 0, 3, 5);  // no width: nothing
                  c.Rectangle(0, 4, 4, 4);  // no height: nothing
              }),
              (Rows{"....", ".#..", ".#..", ".#..", "...."}));
    // In a box one row high the ellipse becomes a straight run, here x 0 to 3, with the right edge
    // excluded again.
    EXPECT_EQ(Drawn(5, 2, [](Canvas& c) { c.Ellipse(0, 1, 4, 2); }), (Rows{".....", "####."}));
}

TEST(Canvas, EllipseIsInscribedInTheBoxAndSymmetric) {
    const Rows circle = {"..###..",
                         ".#RRR#.",
                         "#RRRRR#",
                         "#RRRRR#",
                         "#RRRRR#",
                         ".#RRR#.",
                         "..###.."};
    // The box follows the same exclusive rule as a rectangle: 0 to 7 makes the outline touch
    // columns and rows 0 and 6. Swapped corners must give the same picture.
    EXPECT_EQ(Drawn(7, 7, [](Canvas& c) { c.Ellipse(0, 0, 7, 7); }), circle);
    EXPECT_EQ(Drawn(7, 7, [](Canvas& c) { c.Ellipse(7, 7, 0, 0); }), circle);
    EXPECT_EQ(Drawn(7, 5, [](Canvas& c) { c.Ellipse(0, 0, 7, 5); }),
              (Rows{"..###..", ".#RRR#.", "#RRRRR#", ".#RRR#.", "..###.."}));
    // Without a brush the picture shows through the middle.
    EXPECT_EQ(Drawn(7, 7, [](Canvas& c) {
                  c.brush.style = BrushStyle::Clear;
                  c.Ellipse(0, 0, 7, 7);
              })[3],
              "#.....#");
}

// Two equal passes cancel out under XOR, since d ^ p ^ p is d. This holds if both passes touch the
// same pixels equally often, also where wide strokes overlap.
TEST(Canvas, WidePensStayConsistentUnderXor) {
    TFastDIB pic = Gradient(17, 13);
    const TFastDIB before = pic;
    for (int pass = 0; pass < 2; ++pass) {
        // A new canvas for each pass starts both from the same position and settings.
        Canvas canvas(pic);
        canvas.pen.width = 5;
        canvas.pen.colour = RGBColour(0x5A, 0xA5, 0x3C);
        canvas.pen.mode = RasterOp::XorPen;
        canvas.brush.style = BrushStyle::Clear;
        canvas.MoveTo(1, 1);
        canvas.LineTo(15, 11);
        canvas.Ellipse(2, 2, 14, 10);
        canvas.Rectangle(0, 0, 17, 13);
        if (pass == 0) {
            // Row 12, column 8 lies on the bottom edge of the rectangle. Without this check a
            // canvas that paints nothing would pass the comparison after the loop.
            EXPECT_NE(pic.PixelAt(12, 8), before.PixelAt(12, 8)) << "the frame";
        }
    }
    EXPECT_EQ(std::vector<std::uint8_t>(pic.Bits(), pic.Bits() + pic.ImageBytes()),
              std::vector<std::uint8_t>(before.Bits(), before.Bits() + before.ImageBytes()));
    // The five-pixel pen reaches beyond the right edge of the frame, so a missing clip would write
    // into the padding.
    EXPECT_TRUE(PaddingClear(pic));
}

TEST(CanvasFloodFill, SurfaceFillTakesTheConnectedAreaOfTheStartColour) {
    // A white ring around a black hole, on black.
    const Rows picture = {".....",
                          ".###.",
                          ".#.#.",
                          ".###.",
                          "....."};
    struct Case {
        const char* what;
        int x, y;
        Rows want;
        // The expected return value of FloodFill: true when it painted something.
        bool changed;
    };
    // The outer fill runs all round the ring but not into the hole, which has the same colour
    // without being connected. An x of 5 is the first column past the picture.
    const Case cases[] = {
        {"outside", 0, 0, {"RRRRR", "R###R", "R#.#R", "R###R", "RRRRR"}, true},
        {"the hole", 2, 2, {".....", ".###.", ".#R#.", ".###.", "....."}, true},
        {"the ring", 1, 3, {".....", ".RRR.", ".R.R.", ".RRR.", "....."}, true},
        {"out of the picture", 5, 0, picture, false},
        {"negative", -1, 2, picture, false},
    };
    for (const auto& c : cases) {
        TFastDIB pic = FromSketch(picture);
        Canvas canvas(pic);
        canvas.brush.colour = kRed;
        canvas.pen.mode = RasterOp::XorPen;  // fills always copy
        // The start colour is read from the picture, also for the two points outside it, so Pixel
        // has to accept those coordinates as well.
        EXPECT_EQ(canvas.FloodFill(c.x, c.y, canvas.Pixel(c.x, c.y), FillStyle::Surface), c.changed) << c.what;
        EXPECT_EQ(Sketch(pic), c.want) << c.what;
    }
}

TEST(CanvasFloodFill, NeighboursAreOnlyLeftRightAboveAndBelow) {
    // The centre touches the white corners diagonally, so a fill with eight neighbours would turn
    // them red.
    TFastDIB pic = FromSketch({"#.#", ".#.", "#.#"});
    Canvas canvas(pic);
    canvas.brush.colour = kRed;
    EXPECT_TRUE(canvas.FloodFill(1, 1, kWhite, FillStyle::Surface));
    EXPECT_EQ(Sketch(pic), (Rows{"#.#", ".R.", "#.#"}));
}

TEST(CanvasFloodFill, AnAreaThatAlreadyHasTheBrushColourStaysAsItIs) {
    TFastDIB pic = FromSketch({"RR.", "R.R"});
    const Rows before = Sketch(pic);
    Canvas canvas(pic);
    canvas.brush.colour = kRed;
    // Red over red alters no pixel, so the result is false although the area exists.
    EXPECT_FALSE(canvas.FloodFill(0, 0, kRed, FillStyle::Surface));
    EXPECT_EQ(Sketch(pic), before);
}

TEST(CanvasFloodFill, BorderFillStopsAtTheBorderColourWhateverElseItMeets) {
    // Inside the white border: black, red (already the fill colour) and a
    // grey pixel; all of them change, nothing outside does.
    const Legend legend = {{'.', MakePixel(0, 0, 0)},
                           {'#', MakePixel(255, 255, 255)},
                           {'R', MakePixel(255, 0, 0)},
                           {'g', MakePixel(128, 128, 128)}};
    TFastDIB pic = FromSketch({".......", ".#####.", ".#.Rg#.", ".#R..#.", ".#####.", "......."}, legend);
    Canvas canvas(pic);
    canvas.brush.colour = kRed;
    // With Border the colour argument names where to stop, while with Surface it names what to
    // replace.
    EXPECT_TRUE(canvas.FloodFill(2, 2, kWhite, FillStyle::Border));
    EXPECT_EQ(Sketch(pic, legend),
              (Rows{".......", ".#####.", ".#RRR#.", ".#RRR#.", ".#####.", "......."}));
    // Started on the border colour: nothing.
    EXPECT_FALSE(canvas.FloodFill(1, 1, kWhite, FillStyle::Border));
}

TEST(CanvasFloodFill, ABigWindingAreaFillsWithoutDeepCalls) {
    // A serpentine of one-pixel corridors through 1001 x 1001 pixels: a fill
    // that recursed per pixel or per span would overflow the stack here.
    const int n = 1001;
    TFastDIB pic = Flat(n, n, MakePixel(0, 0, 0));
    // Odd columns become walls with one gap each: at the bottom for x = 1, at the top for x = 3,
    // and so on in turn. The path therefore runs down one even column and up the next.
    for (int x = 1; x < n; x += 2)
        for (int y = 0; y < n; ++y)
            if (!((x / 2) % 2 == 0 ? y == n - 1 : y == 0)) pic.PutPixel(y, x, MakePixel(255, 255, 255));
    Canvas canvas(pic);
    canvas.brush.colour = kRed;
    EXPECT_TRUE(canvas.FloodFill(0, 0, RGBColour(0, 0, 0), FillStyle::Surface));
    long long black = 0, red = 0;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            black += pic.PixelAt(y, x) == MakePixel(0, 0, 0);
            red += pic.PixelAt(y, x) == MakePixel(255, 0, 0);
        }
    EXPECT_EQ(black, 0);
    // The 501 even columns are red over their full height, and each of the 500 walls adds its one
    // gap.
    EXPECT_EQ(red, 501LL * n + 500);
}

TEST(CanvasFloodFill, KeepsTheRowPadding) {
    TFastDIB pic(17, 13);
    Canvas canvas(pic);
    canvas.brush.colour = RGBColour(255, 255, 255);
    // The fill starts at the last pixel of the last row, right beside the padding, and has to
    // reach (0, 0).
    EXPECT_TRUE(canvas.FloodFill(16, 12, RGBColour(0, 0, 0), FillStyle::Surface));
    EXPECT_EQ(ColourOf(pic.PixelAt(0, 0)), RGBColour(255, 255, 255));
    EXPECT_TRUE(PaddingClear(pic));
}

// A one-pixel rectangle dragged past the left or top edge keeps every
// outline pixel that lies in the picture, the far corner included.
TEST(Canvas, ARectanglePastTheTopLeftEdgeKeepsItsVisibleOutline) {
    TFastDIB d = Flat(5, 5, MakePixel(0, 0, 0));
    {
        Canvas c(d);
        c.pen.colour = RGBColour(255, 255, 255);
        c.brush.style = BrushStyle::Clear;
        // Covers columns -2 to 1 and rows 1 to 3. Visible are the right edge at x = 1 and the ends
        // of the top and bottom edges at x = 0.
        c.Rectangle(-2, 1, 2, 4);
        // Covers columns 3 and 4 and rows -3 to 2. A box two columns wide is all outline, so both
        // columns are white in rows 0 to 2.
        c.Rectangle(3, -3, 5, 3);
    }
    EXPECT_EQ(Sketch(d), (std::vector<std::string>{"...##", "##.##", ".#.##", "##...", "....."}));
}
