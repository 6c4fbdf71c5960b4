#include "tools/clone_brush.h"

#include <algorithm>
#include <cstdlib>

#include "core/number_format.h"
#include "tools/wrap.h"

void CloneDisc(const TFastDIB& source, TFastDIB& target, int x, int y, int radius, int dx, int dy, bool wrap) {
    const int w = target.Width(), h = target.Height();
    if (w == 0 || h == 0) return;
    const int r = std::clamp(radius, 0, kCloneMaxRadius);
    const long long r2 = static_cast<long long>(r) * r;
    for (int j = -r; j <= r; ++j) {
        const long long ty = static_cast<long long>(y) + j;
        for (int i = -r; i <= r; ++i) {
            if (static_cast<long long>(i) * i + static_cast<long long>(j) * j > r2) continue;
            const long long tx = static_cast<long long>(x) + i;
            long long sx = tx + dx, sy = ty + dy;
            long long px = tx, py = ty;
            if (wrap) {
                px = WrapIndex(px, w);
                py = WrapIndex(py, h);
                sx = WrapIndex(sx, w);
                sy = WrapIndex(sy, h);
            } else if (px < 0 || py < 0 || px >= w || py >= h || sx < 0 || sy < 0 || sx >= w || sy >= h) {
                continue;
            }
            target.PutPixel(static_cast<int>(py), static_cast<int>(px),
                            source.PixelAt(static_cast<int>(sy), static_cast<int>(sx)));
        }
    }
}

void CloneSegment(const TFastDIB& source, TFastDIB& target, ClonePoint from, ClonePoint to, int radius, int dx, int dy,
                  bool wrap) {
    // Bresenham's steps from one end to the other.
    int x = from.x, y = from.y;
    const int ax = std::abs(to.x - from.x), ay = -std::abs(to.y - from.y);
    const int sx = from.x < to.x ? 1 : -1, sy = from.y < to.y ? 1 : -1;
    int err = ax + ay;
    for (;;) {
        CloneDisc(source, target, x, y, radius, dx, dy, wrap);
        if (x == to.x && y == to.y) break;
        const int e2 = 2 * err;
        if (e2 >= ay) {
            err += ay;
            x += sx;
        }
        if (e2 <= ax) {
            err += ax;
            y += sy;
        }
    }
}

std::string ClonePathText(const std::vector<ClonePoint>& path) {
    std::string text;
    for (const ClonePoint& p : path) {
        if (!text.empty()) text += ' ';
        text += std::to_string(p.x) + ',' + std::to_string(p.y);
    }
    return text;
}

bool ParseClonePath(const std::string& text, std::vector<ClonePoint>& path) {
    path.clear();
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = std::min(text.find(' ', at), text.size());
        const std::string point = text.substr(at, end - at);
        const std::size_t comma = point.find(',');
        if (comma == std::string::npos) return false;
        const auto x = ParseInt32(point.substr(0, comma)), y = ParseInt32(point.substr(comma + 1));
        if (!x || !y) return false;
        path.push_back({*x, *y});
        at = end + 1;
    }
    return !path.empty();
}
