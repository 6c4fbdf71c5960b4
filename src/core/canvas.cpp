#include "core/canvas.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include <QPainter>

namespace {

QPainter::CompositionMode CompositionFor(RasterOp op) {
    switch (op) {
        case RasterOp::Black: return QPainter::RasterOp_ClearDestination;
        case RasterOp::NotMergePen: return QPainter::RasterOp_NotSourceAndNotDestination;
        case RasterOp::MaskNotPen: return QPainter::RasterOp_NotSourceAndDestination;
        case RasterOp::NotCopyPen: return QPainter::RasterOp_NotSource;
        case RasterOp::MaskPenNot: return QPainter::RasterOp_SourceAndNotDestination;
        case RasterOp::Not: return QPainter::RasterOp_NotDestination;
        case RasterOp::XorPen: return QPainter::RasterOp_SourceXorDestination;
        case RasterOp::NotMaskPen: return QPainter::RasterOp_NotSourceOrNotDestination;
        case RasterOp::MaskPen: return QPainter::RasterOp_SourceAndDestination;
        case RasterOp::NotXorPen: return QPainter::RasterOp_NotSourceXorDestination;
        case RasterOp::Nop: return QPainter::CompositionMode_Destination;
        case RasterOp::MergeNotPen: return QPainter::RasterOp_NotSourceOrDestination;
        case RasterOp::CopyPen: return QPainter::CompositionMode_Source;
        case RasterOp::MergePenNot: return QPainter::RasterOp_SourceOrNotDestination;
        case RasterOp::MergePen: return QPainter::RasterOp_SourceOrDestination;
        case RasterOp::White: return QPainter::RasterOp_SetDestination;
    }
    return QPainter::CompositionMode_Source;
}

QColor QtColour(TColor c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }

// The pixels a rectangle or ellipse between two corners covers: columns
// left .. right - 1, rows top .. bottom - 1.  Empty when nothing is drawn.
struct Box {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool Empty() const { return right <= left || bottom <= top; }
    // Thin boxes have no inside: they draw as the one line they are.
    bool Thin() const { return right - left == 1 || bottom - top == 1; }
    // QPainter's outline rectangle includes its right and bottom edges.
    QRect Outline() const { return QRect(left, top, right - left - 1, bottom - top - 1); }
};

Box SortedBox(int x1, int y1, int x2, int y2) {
    // Mouse positions outside the picture can be large; keep the sizes in int.
    static constexpr int kLimit = 1 << 28;
    const auto c = [](int v) { return std::clamp(v, -kLimit, kLimit); };
    x1 = c(x1), y1 = c(y1), x2 = c(x2), y2 = c(y2);
    return Box{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

}  // namespace

std::uint8_t ApplyRasterOp(RasterOp op, std::uint8_t pen, std::uint8_t picture) {
    const unsigned p = pen, d = picture;
    unsigned r = 0;
    switch (op) {
        case RasterOp::Black: r = 0; break;
        case RasterOp::NotMergePen: r = ~(d | p); break;
        case RasterOp::MaskNotPen: r = d & ~p; break;
        case RasterOp::NotCopyPen: r = ~p; break;
        case RasterOp::MaskPenNot: r = p & ~d; break;
        case RasterOp::Not: r = ~d; break;
        case RasterOp::XorPen: r = d ^ p; break;
        case RasterOp::NotMaskPen: r = ~(d & p); break;
        case RasterOp::MaskPen: r = d & p; break;
        case RasterOp::NotXorPen: r = ~(d ^ p); break;
        case RasterOp::Nop: r = d; break;
        case RasterOp::MergeNotPen: r = d | ~p; break;
        case RasterOp::CopyPen: r = p; break;
        case RasterOp::MergePenNot: r = p | ~d; break;
        case RasterOp::MergePen: r = d | p; break;
        case RasterOp::White: r = 0xFF; break;
    }
    return static_cast<std::uint8_t>(r & 0xFF);
}

Canvas::Canvas(TFastDIB& surface) : surface_(surface), image_(surface.View()) {}

Canvas::~Canvas() {
    if (painter_) painter_->end();
}

QPainter& Canvas::Begin() {
    if (!painter_) {
        painter_ = std::make_unique<QPainter>(&image_);
        painter_->setRenderHint(QPainter::Antialiasing, false);
    }
    QPainter& p = *painter_;
    const int width = std::clamp(pen.width, 1, kMaxPenWidth);
    QPen qpen(QtColour(pen.colour), width, pen.style == PenStyle::Dash ? Qt::DashLine : Qt::SolidLine);
    // A one-pixel line with flat caps leaves its end pixel out, as strokes
    // need; wide pens get round ends so joined segments look continuous.
    qpen.setCapStyle(width == 1 ? Qt::FlatCap : Qt::RoundCap);
    qpen.setJoinStyle(width == 1 ? Qt::MiterJoin : Qt::RoundJoin);
    p.setPen(qpen);
    if (brush.style == BrushStyle::Solid) p.setBrush(QtColour(brush.colour));
    else p.setBrush(Qt::NoBrush);
    p.setCompositionMode(CompositionFor(pen.mode));
    return p;
}

void Canvas::MoveTo(int x, int y) {
    penX_ = x;
    penY_ = y;
}

void Canvas::LineTo(int x, int y) {
    Line(penX_, penY_, x, y);
    MoveTo(x, y);
}

void Canvas::Line(int x1, int y1, int x2, int y2) {
    if (x1 == x2 && y1 == y2) return;
    if (surface_.Empty()) return;
    if (pen.width <= 1 && pen.style == PenStyle::Solid) ThinLine(x1, y1, x2, y2);
    else Begin().drawLine(x1, y1, x2, y2);
}

// QPainter's thin lines always leave out the pixel at their lower-right end,
// whichever way they run, which would paint the joints of a stroke drawn
// up or to the left twice.  So one-pixel lines are stepped here from the
// start, end pixel excluded, with the raster operation applied per pixel.
void Canvas::ThinLine(int x1, int y1, int x2, int y2) {
    const long long dx = static_cast<long long>(x2) - x1, dy = static_cast<long long>(y2) - y1;
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    const long long major = xMajor ? dx : dy, minor = xMajor ? dy : dx;
    const long long steps = std::llabs(major);
    const long long majorStep = major < 0 ? -1 : 1, minorStep = minor < 0 ? -1 : 1;
    const long long start = xMajor ? x1 : y1, minorStart = xMajor ? y1 : x1;
    const long long majorSize = xMajor ? surface_.Width() : surface_.Height();
    const long long minorSize = xMajor ? surface_.Height() : surface_.Width();
    // Only the steps whose major coordinate lies in the picture.
    long long first = 0, last = steps - 1;
    if (majorStep > 0) {
        first = std::max(first, -start);
        last = std::min(last, majorSize - 1 - start);
    } else {
        first = std::max(first, start - (majorSize - 1));
        last = std::min(last, start);
    }
    const TPixel24 p = PixelOf(pen.colour);
    const long long absMinor = std::llabs(minor);
    for (long long i = first; i <= last; ++i) {
        // The nearest pixel to the true line, halves rounded up.
        // 128 bits: far-off ends (a drag far outside) keep the product exact.
        const auto q = (static_cast<__int128>(2) * i * absMinor + steps) / (static_cast<__int128>(2) * steps);
        const long long m = minorStart + minorStep * static_cast<long long>(q);
        if (m < 0 || m >= minorSize) continue;
        const long long a = start + majorStep * i;
        const int x = static_cast<int>(xMajor ? a : m), y = static_cast<int>(xMajor ? m : a);
        TPixel24& d = surface_.PixelRow(y)[x];
        d = MakePixel(ApplyRasterOp(pen.mode, p.r, d.r), ApplyRasterOp(pen.mode, p.g, d.g),
                      ApplyRasterOp(pen.mode, p.b, d.b));
    }
}

void Canvas::Rectangle(int x1, int y1, int x2, int y2) { Shape(x1, y1, x2, y2, false); }

void Canvas::Ellipse(int x1, int y1, int x2, int y2) { Shape(x1, y1, x2, y2, true); }

void Canvas::Shape(int x1, int y1, int x2, int y2, bool ellipse) {
    const Box box = SortedBox(x1, y1, x2, y2);
    if (box.Empty() || surface_.Empty()) return;
    if (box.Thin()) {
        // One column or one row: the end pixel of a flat-capped line is the
        // box's far edge, which the box does not cover.
        if (box.right - box.left == 1) Line(box.left, box.top, box.left, box.bottom);
        else Line(box.left, box.top, box.right, box.top);
        return;
    }
    if (!ellipse && pen.width <= 1 && pen.style == PenStyle::Solid) {
        ThinRectangle(box.left, box.top, box.right, box.bottom);
        return;
    }
    QPainter& p = Begin();
    if (ellipse) p.drawEllipse(box.Outline());
    else p.drawRect(box.Outline());
}

// QPainter drops outline pixels of a one-pixel rectangle that reaches past
// the left or top edge, so these are drawn here: four thin lines that meet
// without painting a corner twice, and the inside with the brush, each pixel
// through the pen's raster operation as the painter would combine them.
void Canvas::ThinRectangle(int left, int top, int right, int bottom) {
    ThinLine(left, top, right, top);
    ThinLine(left, bottom - 1, right, bottom - 1);
    ThinLine(left, top + 1, left, bottom - 1);
    ThinLine(right - 1, top + 1, right - 1, bottom - 1);
    if (brush.style != BrushStyle::Solid) return;
    const TPixel24 b = PixelOf(brush.colour);
    const int x0 = std::max(left + 1, 0), x1 = std::min(right - 1, surface_.Width());
    const int y0 = std::max(top + 1, 0), y1 = std::min(bottom - 1, surface_.Height());
    for (int y = y0; y < y1; ++y) {
        TPixel24* row = surface_.PixelRow(y);
        for (int x = x0; x < x1; ++x)
            row[x] = MakePixel(ApplyRasterOp(pen.mode, b.r, row[x].r), ApplyRasterOp(pen.mode, b.g, row[x].g),
                               ApplyRasterOp(pen.mode, b.b, row[x].b));
    }
}

TColor Canvas::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= surface_.Width() || y >= surface_.Height()) return RGBColour(0, 0, 0);
    return ColourOf(surface_.PixelAt(y, x));
}

bool Canvas::FloodFill(int x, int y, TColor colour, FillStyle style) {
    const int w = surface_.Width(), h = surface_.Height();
    if (x < 0 || y < 0 || x >= w || y >= h) return false;
    // Pending painter work must reach the pixels before they are read.
    if (painter_) {
        painter_->end();
        painter_.reset();
    }
    const TPixel24 key = PixelOf(colour);
    const TPixel24 fill = PixelOf(brush.colour);
    const bool surfaceFill = style == FillStyle::Surface;
    if (surfaceFill && key == fill) return false;
    // A border fill may meet pixels that already have the fill colour, so it
    // keeps track of where it has been; a surface fill changes every pixel
    // it takes, which needs no such record.
    std::vector<std::uint8_t> seen;
    if (!surfaceFill) seen.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
    const auto inside = [&](int px, int py) {
        const TPixel24 p = surface_.PixelAt(py, px);
        if (surfaceFill) return p == key;
        return p != key &&
               !seen[static_cast<std::size_t>(py) * static_cast<std::size_t>(w) + static_cast<std::size_t>(px)];
    };
    if (!inside(x, y)) return false;

    bool changed = false;
    // Scan-line fill with an explicit stack of seeds: memory grows with the
    // area's outline, never with the call depth.
    std::vector<std::pair<int, int>> seeds;
    seeds.emplace_back(x, y);
    while (!seeds.empty()) {
        const auto [sx, sy] = seeds.back();
        seeds.pop_back();
        if (!inside(sx, sy)) continue;
        int left = sx, right = sx;
        while (left > 0 && inside(left - 1, sy)) --left;
        while (right + 1 < w && inside(right + 1, sy)) ++right;
        TPixel24* row = surface_.PixelRow(sy);
        for (int i = left; i <= right; ++i) {
            if (!(row[i] == fill)) {
                row[i] = fill;
                changed = true;
            }
            if (!surfaceFill)
                seen[static_cast<std::size_t>(sy) * static_cast<std::size_t>(w) + static_cast<std::size_t>(i)] = 1;
        }
        for (const int ny : {sy - 1, sy + 1}) {
            if (ny < 0 || ny >= h) continue;
            bool inRun = false;
            for (int i = left; i <= right; ++i) {
                const bool in = inside(i, ny);
                if (in && !inRun) seeds.emplace_back(i, ny);
                inRun = in;
            }
        }
    }
    return changed;
}
