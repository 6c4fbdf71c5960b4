/*
 * Brings a stored client rectangle onto a screen that exists now. The rectangle is grown by the
 * frame, matched to one screen by overlap or, failing that, by distance, then cut to fit and moved
 * inside, and the frame is taken off again at the end. Values are widened to 64 bits on entry and
 * narrowed only in the results, so the sums in between can't wrap.
 */
#include "document/window_placement.h"

#include <algorithm>

namespace {

using I64 = std::int64_t;

struct Box64 {
    I64 left, top, width, height;
    I64 Right() const { return left + width; }
    I64 Bottom() const { return top + height; }
};

Box64 Widen(const WindowBox& b) { return {b.left, b.top, std::max<I64>(b.width, 0), std::max<I64>(b.height, 0)}; }

I64 Overlap(const Box64& a, const Box64& b) {
    const I64 w = std::min(a.Right(), b.Right()) - std::max(a.left, b.left);
    const I64 h = std::min(a.Bottom(), b.Bottom()) - std::max(a.top, b.top);
    if (w <= 0 || h <= 0) return 0;
    // Both below 2^33, so the product fits.
    return w * h;
}

// Places a span of `size` (margins included) inside [lo, lo + room).
I64 Place(I64 start, I64 size, I64 lo, I64 room) {
    // The far edge is pulled in first and the near edge has the last word, so a span larger than
    // the room keeps its left or top side visible. With lo 0 and room 1920, a span of 400 starting
    // at 1900 moves to 1520.
    if (start + size > lo + room) start = lo + room - size;
    if (start < lo) start = lo;
    return start;
}

std::int32_t Narrow(I64 v) { return static_cast<std::int32_t>(std::clamp<I64>(v, INT32_MIN, INT32_MAX)); }

}  // namespace

WindowBox ClampWindowToScreens(const WindowBox& client, const FrameExtents& frame,
                               const std::vector<WindowBox>& screens) {
    const I64 fl = std::max<I64>(frame.left, 0), ft = std::max<I64>(frame.top, 0);
    const I64 fr = std::max<I64>(frame.right, 0), fb = std::max<I64>(frame.bottom, 0);
    I64 w = std::max<I64>(client.width, 1), h = std::max<I64>(client.height, 1);
    if (screens.empty()) {
        w = std::min<I64>(w, kMaxWindowSide);
        h = std::min<I64>(h, kMaxWindowSide);
        return {Narrow(std::clamp<I64>(client.left, -kMaxWindowSide, kMaxWindowSide)),
                Narrow(std::clamp<I64>(client.top, -kMaxWindowSide, kMaxWindowSide)), Narrow(w), Narrow(h)};
    }
    const Box64 outer{I64(client.left) - fl, I64(client.top) - ft, w + fl + fr, h + ft + fb};
    Box64 screen = Widen(screens.front());
    I64 best = 0;
    for (const WindowBox& s : screens) {
        const Box64 candidate = Widen(s);
        const I64 area = Overlap(outer, candidate);
        // Strictly greater, so of equally covered screens the first in the list wins.
        if (area > best) {
            best = area;
            screen = candidate;
        }
    }
    if (best == 0) {
        // On no screen: the nearest one (the gaps across and down added).
        I64 nearest = INT64_MAX;
        for (const WindowBox& s : screens) {
            const Box64 c = Widen(s);
            // At most one difference per axis is positive, and neither is when the ranges meet. A
            // box from 2000 to 2400 beside a screen ending at 1920 has a gap of 80 across.
            const I64 gap = std::max<I64>({0, c.left - outer.Right(), outer.left - c.Right()}) +
                            std::max<I64>({0, c.top - outer.Bottom(), outer.top - c.Bottom()});
            if (gap < nearest) {
                nearest = gap;
                screen = c;
            }
        }
    }
    // The size first: the frame and at least one pixel of client area fit.
    w = std::clamp<I64>(w, 1, std::max<I64>(screen.width - fl - fr, 1));
    h = std::clamp<I64>(h, 1, std::max<I64>(screen.height - ft - fb, 1));
    const I64 left = Place(outer.left, w + fl + fr, screen.left, screen.width) + fl;
    const I64 top = Place(outer.top, h + ft + fb, screen.top, screen.height) + ft;
    return {Narrow(left), Narrow(top), Narrow(w), Narrow(h)};
}
