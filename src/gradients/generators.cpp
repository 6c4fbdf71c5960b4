/*
 * Fills a surface with colours worked out from each pixel's position. The ramp goes through a
 * QPainter, the caller's or one opened on a view of the surface, while the wheel and the
 * four-corner blend write pixel rows directly. Only the wheel sets the surface's size; the others
 * paint at the size they find.
 */
#include "gradients/generators.h"

#include <cmath>
#include <cstdint>
#include <numbers>

#include <QColor>
#include <QPainter>

#include "core/pixel_math.h"

namespace {

// Both ends are exact: i = 0 gives start and i = 150 gives end. From 0 to 255, i = 50 gives 85; a
// falling channel has a negative difference.
int Channel(int start, int end, int i) { return start + MulDivRound(i, end - start, 150); }

// One run of 151 bands from `from` to `to` over [origin, origin + span).
void PaintRun(QPainter& canvas, int height, int origin, int span, TColor from, TColor to) {
    for (int i = 0; i <= 150; ++i) {
        // A band's right edge and the next band's left edge come from the same formula, so
        // rounding leaves no gaps. With span 150 each band is one pixel wide.
        const int a = origin + MulDivRound(i, span, 150);
        const int b = origin + MulDivRound(i + 1, span, 150);
        if (b <= a) continue;
        const QColor c(Channel(RedOf(from), RedOf(to), i), Channel(GreenOf(from), GreenOf(to), i),
                       Channel(BlueOf(from), BlueOf(to), i));
        canvas.fillRect(QRect(a, 0, b - a, height), c);
    }
}

}  // namespace

void PaintMultiGradient(QPainter& canvas, int width, int height, const MultiGradientStops& s) {
    if (width <= 0 || height <= 0) return;
    canvas.save();
    canvas.setRenderHint(QPainter::Antialiasing, false);
    canvas.setPen(Qt::NoPen);
    // Stops the last run's overshoot, and stops placed outside the picture, from painting beyond
    // it; restore() gives the caller its own clip back.
    canvas.setClipRect(QRect(0, 0, width, height));
    PaintRun(canvas, height, 0, s.leftPos, s.side, s.left);
    PaintRun(canvas, height, s.leftPos, s.rightPos - s.leftPos, s.left, s.right);
    PaintRun(canvas, height, s.rightPos, width - s.rightPos, s.right, s.side);
    canvas.restore();
}

void PaintMultiGradient(TFastDIB& surface, const MultiGradientStops& stops) {
    if (surface.Empty()) return;
    QImage view = surface.View();
    QPainter canvas(&view);
    PaintMultiGradient(canvas, surface.Width(), surface.Height(), stops);
}

void PaintColorWheel(TFastDIB& surface) {
    constexpr double pi = std::numbers::pi;
    surface.Allocate(256, 256);
    for (int y = -128; y <= 127; ++y) {
        TPixel24* row = surface.PixelRow(y + 128);
        for (int x = -128; x <= 127; ++x) {
            double a;
            // atan covers only the right half, -pi/2 to pi/2, so the left half is turned by pi.
            // Column 0 would divide by zero; at the centre the angle does not matter, as d = 0
            // gives white.
            if (x != 0) {
                a = std::atan(static_cast<double>(y) / x);
                if (x < 0) a += pi;
            } else {
                a = pi / 2;
                if (y < 0) a += pi;
            }
            // 192 steps make half a turn. At x = 64, y = -64 the angle is -pi/4, so k = -48 wraps
            // to 336: r = 1, g = 0, b = 0.75, which d = 1.41 fades to 149, 0, 112.
            int k = static_cast<int>(RoundHalfEven(a * 192 / pi));
            if (k < 0) k += 384;
            if (k >= 384) k -= 384;
            double r, g, b;
            if (k < 64) r = 1, g = k / 64.0, b = 0;
            else if (k < 128) r = 1 - (k - 64) / 64.0, g = 1, b = 0;
            else if (k < 192) r = 0, g = 1, b = (k - 128) / 64.0;
            else if (k < 256) r = 0, g = 1 - (k - 192) / 64.0, b = 1;
            else if (k < 320) r = (k - 256) / 64.0, g = 0, b = 1;
            else r = 1, g = 0, b = 1 - (k - 320) / 64.0;
            const double d = std::sqrt(static_cast<double>(x * x + y * y)) / 64;
            // Both formulas give the pure hue at d = 1, so the inner disc and the outer ring join
            // smoothly.
            if (d < 1) {
                r = (1 - d) + r * d;
                g = (1 - d) + g * d;
                b = (1 - d) + b * d;
            } else if (d < 2) {
                r = (2 - d) * r;
                g = (2 - d) * g;
                b = (2 - d) * b;
            } else {
                r = g = b = 0;
            }
            row[x + 128] = MakePixel(static_cast<int>(RoundHalfEven(255 * r)), static_cast<int>(RoundHalfEven(255 * g)),
                                     static_cast<int>(RoundHalfEven(255 * b)));
        }
    }
}

void FourCornerGradient(TFastDIB& surface, int x0, int y0, int x1, int y1, TPixel24 tl, TPixel24 tr, TPixel24 bl,
                        TPixel24 br) {
    if (x0 < 0 || y0 < 0 || x1 < x0 || y1 < y0 || x1 >= surface.Width() || y1 >= surface.Height()) return;
    constexpr std::uint32_t kOne = 1u << 20;
    // With a span of 255 the step is 4112, so a channel rising from 0 to 255 ends at 254.
    const std::uint32_t cs = x1 == x0 ? 0 : kOne / static_cast<std::uint32_t>(x1 - x0);
    const std::uint32_t rs = y1 == y0 ? 0 : kOne / static_cast<std::uint32_t>(y1 - y0);
    // The row's weights, which add up to 2^20. A channel times a weight stays below 2^28, so the
    // sums fit in 32 bits.
    std::uint32_t top = kOne, bottom = 0;
    std::uint8_t TPixel24::*const channels[3] = {&TPixel24::r, &TPixel24::g, &TPixel24::b};
    for (int y = y0; y <= y1; ++y) {
        TPixel24* row = surface.PixelRow(y);
        for (const auto ch : channels) {
            const std::uint32_t left = (tl.*ch * top + bl.*ch * bottom) >> 20;
            const std::uint32_t right = (tr.*ch * top + br.*ch * bottom) >> 20;
            const std::int32_t step =
                (static_cast<std::int32_t>(right) - static_cast<std::int32_t>(left)) * static_cast<std::int32_t>(cs);
            std::uint32_t value = left << 20;
            for (int x = x0; x <= x1; ++x) {
                row[x].*ch = static_cast<std::uint8_t>(value >> 20);
                value += static_cast<std::uint32_t>(step);  // wraps as the unsigned sum does
            }
        }
        top -= rs;
        bottom += rs;
    }
}

void PaintRainbow(TFastDIB& surface) {
    if (surface.Empty()) return;
    FourCornerGradient(surface, 0, 0, surface.Width() - 1, surface.Height() - 1, kRainbowTopLeft, kRainbowTopRight,
                       kRainbowBottomLeft, kRainbowBottomRight);
}
