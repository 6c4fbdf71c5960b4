#include "gradients/gradient_renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

#include "core/row_progress.h"
#include "core/pixel_math.h"

namespace {

constexpr double kTwoPi = 6.283185307179586476925286766559;

// Column x of a band style with n = Steps + 1 bands over `size` pixels lies
// in band i with (i * size) div n <= x < ((i + 1) * size) div n, that is
// i = ceil((x + 1) * n / size) - 1: the bands partition the pixels in order,
// so every pixel lies in exactly one non-empty band.
std::int64_t BandOf(std::int64_t x, std::int64_t n, std::int64_t size) { return ((x + 1) * n + size - 1) / size - 1; }

void DrawBands(TFastDIB& s, const GradientSettings& g, bool acrossColumns) {
    if (g.Steps < 0) return;  // the loop over 0 to Steps is empty
    const int w = s.Width(), h = s.Height();
    const std::int64_t n = static_cast<std::int64_t>(g.Steps) + 1;
    const int size = acrossColumns ? w : h;
    std::vector<TPixel24> line(static_cast<std::size_t>(size));
    for (int x = 0; x < size; ++x)
        line[static_cast<std::size_t>(x)] = GradientStepColour(g.BeginColor, g.EndColor, BandOf(x, n, size), g.Steps);
    ParallelRows(h, [&](int y) {
        TPixel24* row = s.PixelRow(y);
        if (acrossColumns) std::copy(line.begin(), line.end(), row);
        else std::fill(row, row + w, line[static_cast<std::size_t>(y)]);
    });
}

// Row i (i = 0 to half) takes step i out of half, then its mirror band does.
// The mirror band is the rectangle from H - i down to H - i - 1, which is read
// as row H - 1 - i, so rows r and H - 1 - r always match.  The last write to
// a row is the larger of the two i that reach it.
void DrawCentre(TFastDIB& s, const GradientSettings& g, bool acrossColumns) {
    const int w = s.Width(), h = s.Height();
    const int size = acrossColumns ? w : h;
    const int half = size / 2;
    std::vector<TPixel24> line(static_cast<std::size_t>(size));
    for (int r = 0; r < size; ++r) {
        int step = -1;
        if (r <= half) step = r;
        const int mirror = size - 1 - r;
        if (mirror >= 0 && mirror <= half) step = std::max(step, mirror);
        line[static_cast<std::size_t>(r)] = GradientStepColour(g.BeginColor, g.EndColor, step, half);
    }
    ParallelRows(h, [&](int y) {
        TPixel24* row = s.PixelRow(y);
        if (acrossColumns) std::copy(line.begin(), line.end(), row);
        else std::fill(row, row + w, line[static_cast<std::size_t>(y)]);
    });
}

// For one axis of gsRectangle: how many of the nested rectangles (a prefix of
// them, since the edges only move inwards) cover each pixel position.
std::vector<std::int64_t> NestedCover(int size, std::int32_t steps) {
    std::vector<std::int64_t> cover(static_cast<std::size_t>(size), 0);
    const double d = (size / 2.0) / steps;
    double low = 0, high = size + 2.0;
    std::int64_t lo = 0, hi = size;  // positions still covered by every rectangle so far
    for (std::int64_t i = 0; i <= steps && lo < hi; ++i) {
        low += d;
        high -= d;
        const std::int64_t l = std::clamp<std::int64_t>(Trunc(static_cast<long double>(low)), lo, hi);
        const std::int64_t r = std::clamp<std::int64_t>(Trunc(static_cast<long double>(high)), l, hi);
        for (std::int64_t x = lo; x < l; ++x) cover[static_cast<std::size_t>(x)] = i;
        for (std::int64_t x = r; x < hi; ++x) cover[static_cast<std::size_t>(x)] = i;
        lo = l;
        hi = r;
    }
    for (std::int64_t x = lo; x < hi; ++x) cover[static_cast<std::size_t>(x)] = static_cast<std::int64_t>(steps) + 1;
    return cover;
}

// Rectangle i covers (x, y) when it covers x across and y down; both are
// prefixes of the rectangles, so the last one painted at (x, y) is number
// min(cover x, cover y) - 1.
void DrawRectangles(TFastDIB& s, const GradientSettings& g) {
    if (g.Steps < 1) return;
    const int w = s.Width(), h = s.Height();
    const std::vector<std::int64_t> across = NestedCover(w, g.Steps);
    const std::vector<std::int64_t> down = NestedCover(h, g.Steps);
    ParallelRows(h, [&](int y) {
        TPixel24* row = s.PixelRow(y);
        const std::int64_t dy = down[static_cast<std::size_t>(y)];
        for (int x = 0; x < w; ++x) {
            const std::int64_t last = std::min(across[static_cast<std::size_t>(x)], dy) - 1;
            if (last >= 0) row[x] = GradientStepColour(g.BeginColor, g.EndColor, last, g.Steps);
        }
    });
}

struct Box {
    std::int64_t left, top, right, bottom;
};

// The columns [x0, x1) of row y whose pixel centres lie in the ellipse
// inscribed in `b`, clipped to [0, width).
bool EllipseSpan(const Box& b, int y, int width, int& x0, int& x1) {
    if (b.right <= b.left || b.bottom <= b.top) return false;
    const double ry = (b.bottom - b.top) / 2.0, cy = (b.top + b.bottom) / 2.0;
    const double v = (y + 0.5 - cy) / ry;
    if (v < -1.0 || v > 1.0) return false;
    const double rx = (b.right - b.left) / 2.0, cx = (b.left + b.right) / 2.0;
    const double half = rx * std::sqrt(1.0 - v * v);
    const double first = std::ceil(cx - half - 0.5), last = std::floor(cx + half - 0.5);
    x0 = static_cast<int>(std::max(first, 0.0));
    x1 = static_cast<int>(std::min(last + 1.0, static_cast<double>(width)));
    return x0 < x1;
}

// Always 156 ellipses, whatever Steps is.
void DrawEllipses(TFastDIB& s, const GradientSettings& g) {
    constexpr int kCount = 156;
    const int w = s.Width(), h = s.Height();
    std::array<Box, kCount> boxes{};
    std::array<TPixel24, kCount> colours{};
    double x1 = 0 - w / 4.0, y1 = 0 - h / 4.0, x2 = w + w / 4.0 + 4, y2 = h + h / 4.0 + 4;
    const double dx = (w / 4.0 + w / 2.0) / 155, dy = (h / 4.0 + h / 2.0) / 155;
    for (int i = 0; i < kCount; ++i) {
        x1 += dx;
        x2 -= dx;
        y1 += dy;
        y2 -= dy;
        boxes[static_cast<std::size_t>(i)] = {Trunc(static_cast<long double>(x1)), Trunc(static_cast<long double>(y1)),
                                              Trunc(static_cast<long double>(x2)), Trunc(static_cast<long double>(y2))};
        colours[static_cast<std::size_t>(i)] = GradientStepColour(g.BeginColor, g.EndColor, i, 155);
    }
    ParallelRows(h, [&](int y) {
        TPixel24* row = s.PixelRow(y);
        for (int i = 0; i < kCount; ++i) {
            int a = 0, b = 0;
            if (EllipseSpan(boxes[static_cast<std::size_t>(i)], y, w, a, b))
                std::fill(row + a, row + b, colours[static_cast<std::size_t>(i)]);
        }
    });
}

double Normalised(double angle) {
    angle = std::fmod(angle, kTwoPi);
    if (angle < 0) angle += kTwoPi;
    if (angle >= kTwoPi) angle -= kTwoPi;
    return angle;
}

// Direction of (dx, dy) from the centre, clockwise from straight up on the
// screen, in [0, 2 pi).
double ScreenAngle(double dx, double dy) { return Normalised(std::atan2(dx, -dy)); }

struct Wedge {
    double start = 0;  // angle of the first ray
    double sweep = 0;  // clockwise to the second ray; 0 for an empty wedge
    TPixel24 colour;
};

// 360 wedges of two degrees over an ellipse larger than the bitmap; wedge k
// starts at StartAngle + k, later wedges over earlier ones.  The rays pass
// through points rounded to whole pixels, so on small bitmaps two rays may
// coincide or cross: such a wedge is left empty rather than read as nearly the
// whole circle.
void DrawRadial(TFastDIB& s, const GradientSettings& g, bool twice) {
    const int w = s.Width(), h = s.Height();
    const int cx = w / 2, cy = h / 2, r = std::max(w, h) / 2;
    // The wedges' ellipse (-(W div 4), -(H div 4), W + W div 4, H + H div 4).
    const double ecx = w / 2.0, ecy = h / 2.0;
    const double ea = (w + 2 * (w / 4)) / 2.0, eb = (h + 2 * (h / 4)) / 2.0;
    const long double pi = 3.141592653589793238462643383279502884L;
    auto rayAngle = [&](std::int64_t a) {
        const long double rad = static_cast<long double>(a) * pi / 180.0L;
        const std::int64_t px = cx + RoundHalfEven(std::sin(rad) * r);
        const std::int64_t py = cy - RoundHalfEven(std::cos(rad) * r);
        return ScreenAngle(static_cast<double>(px) - ecx, static_cast<double>(py) - ecy);
    };
    std::array<Wedge, 360> wedges{};
    for (int k = 0; k < 360; ++k) {
        int step = 0, out = 180;
        if (!twice) {
            step = k < 180 ? k : 359 - k;
        } else {
            out = 90;
            const int quarter = k / 90, j = k % 90;
            step = quarter % 2 == 0 ? j : 89 - j;
        }
        const std::int64_t a = static_cast<std::int64_t>(g.StartAngle) + k;
        Wedge& wedge = wedges[static_cast<std::size_t>(k)];
        wedge.start = rayAngle(a);
        wedge.sweep = Normalised(rayAngle(a + 2) - wedge.start);
        if (wedge.sweep > kTwoPi / 2) wedge.sweep = 0;
        wedge.colour = GradientStepColour(g.BeginColor, g.EndColor, step, out);
    }
    // Each one-degree bucket of directions lists the wedges that may reach
    // into it, latest first; a pixel tests only its bucket's wedges.
    constexpr int kBuckets = 360;
    constexpr double kPerBucket = kBuckets / kTwoPi;
    std::array<std::vector<int>, kBuckets> buckets;
    for (int k = 359; k >= 0; --k) {
        const Wedge& wedge = wedges[static_cast<std::size_t>(k)];
        if (wedge.sweep <= 0) continue;
        const auto first = static_cast<std::int64_t>(std::floor(wedge.start * kPerBucket)) - 1;
        const auto last = static_cast<std::int64_t>(std::floor((wedge.start + wedge.sweep) * kPerBucket)) + 1;
        for (std::int64_t b = first; b <= last && b - first < kBuckets; ++b)
            buckets[static_cast<std::size_t>(WrapIndex(static_cast<int>(b), kBuckets))].push_back(k);
    }
    ParallelRows(h, [&](int y) {
        TPixel24* row = s.PixelRow(y);
        const double dy = y + 0.5 - ecy;
        for (int x = 0; x < w; ++x) {
            const double dx = x + 0.5 - ecx;
            if ((dx / ea) * (dx / ea) + (dy / eb) * (dy / eb) > 1.0) continue;
            const double theta = ScreenAngle(dx, dy);
            const int bucket = std::min(static_cast<int>(theta * kPerBucket), kBuckets - 1);
            for (int k : buckets[static_cast<std::size_t>(bucket)]) {
                const Wedge& wedge = wedges[static_cast<std::size_t>(k)];
                if (Normalised(theta - wedge.start) <= wedge.sweep) {
                    row[x] = wedge.colour;
                    break;
                }
            }
        }
    });
}

void PutClipped(TFastDIB& s, std::int64_t x, std::int64_t y, TPixel24 p) {
    if (x >= 0 && y >= 0 && x < s.Width() && y < s.Height()) s.PutPixel(static_cast<int>(y), static_cast<int>(x), p);
}

// The toolkit's 3-D frame: `width` rings inwards from `box`, each with its
// top and left edges in `top` and its bottom and right edges in `bottom`
// (pen lines that leave out their last point).  `box` ends deflated by width.
void Frame3D(TFastDIB& s, Box& box, TPixel24 top, TPixel24 bottom, int width) {
    --box.right;
    --box.bottom;
    for (; width > 0; --width) {
        for (std::int64_t y = box.top; y <= box.bottom; ++y) PutClipped(s, box.left, y, top);
        for (std::int64_t x = box.left; x < box.right; ++x) PutClipped(s, x, box.top, top);
        for (std::int64_t y = box.top; y < box.bottom; ++y) PutClipped(s, box.right, y, bottom);
        for (std::int64_t x = box.left; x <= box.right; ++x) PutClipped(s, x, box.bottom, bottom);
        ++box.left;
        ++box.top;
        --box.right;
        --box.bottom;
    }
    ++box.right;
    ++box.bottom;
}

void DrawBevel(TFastDIB& s) {
    Box box{0, 0, s.Width(), s.Height()};
    Frame3D(s, box, MakePixel(128, 128, 128), MakePixel(255, 255, 255), 2);
    box = {box.left - 1, box.top - 1, box.right + 1, box.bottom + 1};
    Frame3D(s, box, MakePixel(0, 0, 0), MakePixel(192, 192, 192), 1);
}

}  // namespace

TPixel24 GradientStepColour(TColor begin, TColor end, std::int64_t i, std::int64_t n) {
    if (n == 0) return PixelOf(begin);
    auto channel = [&](int b, int e) { return static_cast<int>(b + (i * (e - b)) / n); };
    return MakePixel(channel(RedOf(begin), RedOf(end)), channel(GreenOf(begin), GreenOf(end)),
                     channel(BlueOf(begin), BlueOf(end)));
}

bool RenderGradient(TFastDIB& surface, int width, int height, const GradientSettings& g) {
    if (width < 0 || height < 0 || !surface.Allocate(width, height)) {
        surface.Allocate(0, 0);
        return false;
    }
    if (surface.Empty()) return true;
    surface.Fill(PixelOf(g.BeginColor));
    switch (g.GradientStyle) {
        case TGradientStyle::gsHorizontal: DrawBands(surface, g, true); break;
        case TGradientStyle::gsVertical: DrawBands(surface, g, false); break;
        case TGradientStyle::gsElliptic: DrawEllipses(surface, g); break;
        case TGradientStyle::gsRectangle: DrawRectangles(surface, g); break;
        case TGradientStyle::gsVertCenter: DrawCentre(surface, g, false); break;
        case TGradientStyle::gsHorizCenter: DrawCentre(surface, g, true); break;
        case TGradientStyle::gsRadial1: DrawRadial(surface, g, false); break;
        case TGradientStyle::gsRadial2: DrawRadial(surface, g, true); break;
    }
    if (g.Ctl3D) DrawBevel(surface);
    return true;
}

const TFastDIB& TVornGradient::Paint() {
    if (!dirty_ && bitmap_.Width() == width_ && bitmap_.Height() == height_) return bitmap_;
    RenderGradient(bitmap_, width_, height_, settings_);
    ++renders_;
    dirty_ = false;
    return bitmap_;
}
