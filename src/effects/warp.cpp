#include "effects/warp.h"

#include <immintrin.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#include "core/row_progress.h"
#include "core/number_format.h"
#include "core/pixel_math.h"

namespace {

constexpr long double kPiL = std::numbers::pi_v<long double>;
constexpr double kPi = std::numbers::pi;
constexpr float kPiF = std::numbers::pi_v<float>;

// The single wrap of the sine waves: shifts never exceed one size.
int SingleWrap(int i, int n) {
    if (i < 0) return i + n;
    if (i > n - 1) return i - n;
    return i;
}

// Nearest integer (halves to even) of a value known to be finite and small.
template <class F>
bool NearestIndex(F v, std::int64_t& out) {
    if (!std::isfinite(v) || std::fabs(v) > F(1e15)) return false;
    out = RoundHalfEven(v);
    return true;
}

int ClampInt(std::int32_t v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Scale factors that make the shorter half size reach as far as the longer.
void HalfSizeScales(double hx, double hy, double& sx, double& sy) {
    sx = 1;
    sy = 1;
    if (hx < hy) sx = hy / hx;
    else if (hx > hy) sy = hx / hy;
}

long double IntPower(long double base, std::int32_t exponent) {
    long double result = 1;
    std::uint32_t e = static_cast<std::uint32_t>(exponent);
    while (e != 0) {
        if (e & 1u) result *= base;
        base *= base;
        e >>= 1;
    }
    return result;
}

bool FiniteNonZero(float v) { return std::isfinite(v) && v != 0; }

}  // namespace

// --- Sine waves ----------------------------------------------------------

std::vector<int> SineWaveUDShifts(int W, int H, std::int32_t height, float value, bool usePeaks) {
    const int h = ClampInt(height, -H, H);
    const long double b = usePeaks ? static_cast<long double>(W) / kPiL / value : static_cast<long double>(value);
    std::vector<int> d(static_cast<std::size_t>(W));
    for (int x = 0; x < W; ++x) d[static_cast<std::size_t>(x)] = static_cast<int>(RoundHalfEven(h * std::sin(x / b)));
    return d;
}

bool SineWaveUD(TFastDIB& work, std::int32_t height, float value, bool usePeaks, bool wrap) {
    if (!FiniteNonZero(value) || (!wrap && height < 0)) return false;
    const int W = work.Width(), H = work.Height();
    if (work.Empty()) return true;
    const std::vector<int> d = SineWaveUDShifts(W, H, height, value, usePeaks);

    if (wrap) {
        TFastDIB temp(W, H);
        if (temp.Empty()) return false;
        ParallelRows(H, [&](int y) {
            TPixel24* out = temp.PixelRow(y);
            for (int x = 0; x < W; ++x) out[x] = work.PixelRow(SingleWrap(y - d[static_cast<std::size_t>(x)], H))[x];
        });
        CopySurface(temp, work);
        return true;
    }

    // The gap a column leaves is filled with its own edge pixel: the top
    // pixel above a column moved down, the bottom pixel below one moved up.
    // (Shifting inside a tall copy whose top and bottom fill rows overlap
    // would paint part of a top gap with the bottom pixel once 2h >= H - 1.)
    TFastDIB temp(W, H);
    if (temp.Empty()) return false;
    ParallelRows(H, [&](int y) {
        TPixel24* out = temp.PixelRow(y);
        const TPixel24* top = work.PixelRow(0);
        const TPixel24* bottom = work.PixelRow(H - 1);
        for (int x = 0; x < W; ++x) {
            const int from = y - d[static_cast<std::size_t>(x)];
            if (from < 0) out[x] = top[x];
            else if (from > H - 1) out[x] = bottom[x];
            else out[x] = work.PixelRow(from)[x];
        }
    });
    CopySurface(temp, work);
    return true;
}

bool SineWaveLR(TFastDIB& work, std::int32_t height, float value, bool usePeaks, bool wrap) {
    if (!FiniteNonZero(value) || (!wrap && height < 0)) return false;
    const int W = work.Width(), H = work.Height();
    if (work.Empty()) return true;
    const int h = ClampInt(height, -W, W);
    const long double b = usePeaks ? static_cast<long double>(H) / kPiL / value : static_cast<long double>(value);
    std::vector<int> d(static_cast<std::size_t>(H));
    for (int y = 0; y < H; ++y) d[static_cast<std::size_t>(y)] = static_cast<int>(RoundHalfEven(h * std::sin(y / b)));

    // Rows are independent: each is rebuilt in a buffer of its own.
    ParallelRows(H, [&](int y) {
        TPixel24* row = work.PixelRow(y);
        const int dy = d[static_cast<std::size_t>(y)];
        if (wrap) {
            std::vector<TPixel24> out(static_cast<std::size_t>(W));
            for (int x = 0; x < W; ++x) out[static_cast<std::size_t>(SingleWrap(x + dy, W))] = row[x];
            std::memcpy(row, out.data(), 3 * static_cast<std::size_t>(W));
            return;
        }
        // As in Up/Down: the gap takes the row's first or last pixel.
        std::vector<TPixel24> out(static_cast<std::size_t>(W));
        for (int x = 0; x < W; ++x) {
            const int from = x - dy;
            out[static_cast<std::size_t>(x)] = from < 0 ? row[0] : (from > W - 1 ? row[W - 1] : row[from]);
        }
        std::memcpy(row, out.data(), 3 * static_cast<std::size_t>(W));
    });
    return true;
}

bool SineWaveBoth(TFastDIB& work, std::int32_t heightUD, std::int32_t heightLR, float peaksUD, float peaksLR) {
    if (!FiniteNonZero(peaksUD) || !FiniteNonZero(peaksLR)) return false;
    const int W = work.Width(), H = work.Height();
    if (work.Empty()) return true;
    const int hu = ClampInt(heightUD, -H, H);
    const int hl = ClampInt(heightLR, -W, W);
    const long double bu = static_cast<long double>(W) / kPiL / peaksUD;
    const long double bl = static_cast<long double>(H) / kPiL / peaksLR;
    std::vector<int> down(static_cast<std::size_t>(W)), right(static_cast<std::size_t>(H));
    for (int x = 0; x < W; ++x)
        down[static_cast<std::size_t>(x)] = static_cast<int>(RoundHalfEven(hu * std::sin(x / bu)));
    for (int y = 0; y < H; ++y)
        right[static_cast<std::size_t>(y)] = static_cast<int>(RoundHalfEven(hl * std::sin(y / bl)));
    TFastDIB temp(W, H);
    if (temp.Empty()) return false;
    ParallelRows(H, [&](int y) {
        TPixel24* out = temp.PixelRow(y);
        const int shift = right[static_cast<std::size_t>(y)];
        for (int x = 0; x < W; ++x) {
            const int row = SingleWrap(y + down[static_cast<std::size_t>(x)], H);
            const int column = SingleWrap(x + shift, W);
            out[x] = work.PixelRow(row)[column];
        }
    });
    CopySurface(temp, work);
    return true;
}

namespace {

// Output tiles for the warps whose sample points wander: a tile's samples
// lie close together in the source, so its cache lines are reused before
// they are evicted, where a whole row would sweep across the picture.
constexpr int kTileWidth = 16;
constexpr int kTileHeight = 128;

template <class Pixel>
void ForTiles(int width, int height, Pixel pixel) {
    const int tilesX = (width + kTileWidth - 1) / kTileWidth;
    const int tilesY = (height + kTileHeight - 1) / kTileHeight;
    ParallelRows(tilesX * tilesY, [&](int t) {
        const int x0 = (t % tilesX) * kTileWidth, y0 = (t / tilesX) * kTileHeight;
        const int x1 = std::min(width, x0 + kTileWidth), y1 = std::min(height, y0 + kTileHeight);
        for (int y = y0; y < y1; ++y) pixel.Row(y, x0, x1);
    });
}

}  // namespace

// --- Waves, Whirl/Pinch ------------------------------------------------------

bool Waves(TFastDIB& work, std::int32_t amplitude, std::int32_t waveLength, double phaseDegrees, bool reflective) {
    if (waveLength == 0) return false;
    const int W = work.Width(), H = work.Height();
    if (work.Empty()) return true;
    double sx, sy;
    HalfSizeScales(W / 2.0, H / 2.0, sx, sy);
    const double cx = (W - 1) / 2.0, cy = (H - 1) / 2.0;
    const float phase = static_cast<float>(phaseDegrees * kPi / 180);
    const double A = amplitude, L = waveLength;
    TFastDIB temp(W, H);
    if (temp.Empty()) return false;
    struct Body {
        const TFastDIB& work;
        TFastDIB& temp;
        double sx, sy, cx, cy, A, L;
        float phase;
        bool reflective;
        void Row(int y, int x0, int x1) const {
            const int W = work.Width(), H = work.Height();
            TPixel24* out = temp.PixelRow(y);
            const double dy = sy * (y - cy);
            for (int x = x0; x < x1; ++x) {
                const double dx = sx * (x - cx);
                const double d = std::sqrt(dx * dx + dy * dy);
                const double theta = d / (2 * L) * (2 * kPi) + phase;
                std::int64_t u, v;
                if (reflective) {
                    const double a = std::fabs(std::sin(theta)) * A;
                    if (!NearestIndex(cx + a * dx / sx, u) || !NearestIndex(cy + a * dy / sy, v)) {
                        out[x] = work.PixelRow(y)[x];
                        continue;
                    }
                    out[x] = work.PixelRow(
                        static_cast<int>(std::clamp<std::int64_t>(v, 0, H - 1)))[std::clamp<std::int64_t>(u, 0, W - 1)];
                } else {
                    const double a = std::sin(theta) * A;
                    if (!NearestIndex(cx + (dx + a) / sx, u) || !NearestIndex(cy + (dy + a) / sy, v)) {
                        out[x] = work.PixelRow(y)[x];
                        continue;
                    }
                    out[x] = work.PixelRow(Wrap64(v, H))[Wrap64(u, W)];
                }
            }
        }
    };
    ForTiles(W, H, Body{work, temp, sx, sy, cx, cy, A, L, phase, reflective});
    CopySurface(temp, work);
    return true;
}

void WhirlPinch(TFastDIB& work, std::int32_t angleDegrees, float pinch, float radius) {
    double p = pinch, r = radius;
    if (p > 1) p = 1;
    if (!(p >= -1)) p = -1;
    if (!(r >= 0)) r = 0;
    const int W = work.Width(), H = work.Height();
    if (work.Empty() || r == 0) return;
    const double hx = (W - 2) / 2.0, hy = (H - 2) / 2.0;
    double sx, sy;
    HalfSizeScales(hx, hy, sx, sy);
    // A picture under three pixels one way has no room to whirl in.
    if (!std::isfinite(sx) || !std::isfinite(sy)) return;
    const double R0 = std::max(hx, hy);
    const double R2 = R0 * R0 * r;
    const double whirl = angleDegrees * kPi / 180;
    const int cx = static_cast<int>(RoundHalfEven((W - 1) / 2.0));
    const int cy = static_cast<int>(RoundHalfEven((H - 1) / 2.0));
    TFastDIB temp(W, H);
    if (temp.Empty()) return;
    struct Body {
        const TFastDIB& work;
        TFastDIB& temp;
        double sx, sy, r, R0, R2, whirl, p;
        int cx, cy;
        void Row(int y, int x0, int x1) const {
            const int W = work.Width(), H = work.Height();
            auto toIndex = [](double u, std::int64_t& out) { return NearestIndex(u >= 0 ? u : u - 1, out); };
            TPixel24* out = temp.PixelRow(y);
            const TPixel24* own = work.PixelRow(y);
            const double dy = sy * (y - cy);
            for (int x = x0; x < x1; ++x) {
                out[x] = own[x];
                const double dx = sx * (x - cx);
                const double d = dx * dx + dy * dy;
                if (!(d < R2)) continue;
                const double dist = std::sqrt(d / r) / R0;
                double f = std::sin(kPi / 2 * dist);
                if (f != 0) f = std::pow(f, -p);
                const double t = 1 - dist;
                const double ang = whirl * t * t;
                const double c = std::cos(ang), s = std::sin(ang);
                std::int64_t u, v;
                if (!toIndex((f * dx * c - f * dy * s) / sx + cx, u) ||
                    !toIndex((f * dx * s + f * dy * c) / sy + cy, v))
                    continue;
                out[x] = work.PixelRow(Wrap64(v, H))[Wrap64(u, W)];
            }
        }
    };
    ForTiles(W, H, Body{work, temp, sx, sy, r, R0, R2, whirl, p, cx, cy});
    CopySurface(temp, work);
}

// --- Bilinear warps ------------------------------------------------------------

namespace {

// The bilinear sample, inlined into the warps' loops; SampleBilinear is its
// public face.  The float operations run in exactly this order.
inline TPixel24 Bilinear(const TFastDIB& source, float px, float py) {
    const WrappedTap x = WrappedAxisStep(px, source.Width()), y = WrappedAxisStep(py, source.Height());
    const int ix = x.i0, ix1 = x.i1;
    const float wx0 = x.w0, wx1 = x.w1, wy0 = y.w0, wy1 = y.w1;
    const TPixel24* row0 = source.PixelRow(y.i0);
    const TPixel24* row1 = source.PixelRow(y.i1);
    const float w00 = wx0 * wy0, w01 = wx0 * wy1, w10 = wx1 * wy0, w11 = wx1 * wy1;
    // The three channels side by side in SSE lanes: each lane runs the
    // same single-precision products and sums, in the same order, as
    // b += s.b * w over the four neighbours starting from 0 (0 + x is x for
    // the non-negative terms here).
    auto lanes = [](const TPixel24& p) {
        const std::uint32_t v = std::uint32_t(p.b) | std::uint32_t(p.g) << 8 | std::uint32_t(p.r) << 16;
        const __m128i zero = _mm_setzero_si128();
        const __m128i bytes = _mm_cvtsi32_si128(static_cast<int>(v));
        return _mm_cvtepi32_ps(_mm_unpacklo_epi16(_mm_unpacklo_epi8(bytes, zero), zero));
    };
    __m128 sum = _mm_mul_ps(lanes(row0[ix]), _mm_set1_ps(w00));
    sum = _mm_add_ps(sum, _mm_mul_ps(lanes(row1[ix]), _mm_set1_ps(w01)));
    sum = _mm_add_ps(sum, _mm_mul_ps(lanes(row0[ix1]), _mm_set1_ps(w10)));
    sum = _mm_add_ps(sum, _mm_mul_ps(lanes(row1[ix1]), _mm_set1_ps(w11)));
    // Sums of non-negative terms below 2^23: adding and taking away 2^23
    // rounds them to the nearest integer, halves to even, like nearbyint;
    // the saturating packs are the clamp to 0..255.
    const __m128 big = _mm_set1_ps(8388608.0f);
    const __m128i whole = _mm_cvttps_epi32(_mm_sub_ps(_mm_add_ps(sum, big), big));
    const __m128i packed = _mm_packus_epi16(_mm_packs_epi32(whole, whole), whole);
    const std::uint32_t out = static_cast<std::uint32_t>(_mm_cvtsi128_si32(packed));
    return TPixel24{static_cast<std::uint8_t>(out), static_cast<std::uint8_t>(out >> 8),
                    static_cast<std::uint8_t>(out >> 16)};
}

// Asks for the first source row a bilinear sample at (px, py) will read,
// for points well inside the picture; the others are rare enough to wait.
inline void Prefetch(const TFastDIB& source, float px, float py) {
    if (px >= 0 && py >= 0 && px < static_cast<float>(source.Width() - 1) &&
        py < static_cast<float>(source.Height() - 1)) {
        const int ix = static_cast<int>(px), iy = static_cast<int>(py);
        const TPixel24* p = source.PixelRow(iy) + ix;
        __builtin_prefetch(p);
        __builtin_prefetch(reinterpret_cast<const std::uint8_t*>(p) + source.Stride());
    }
}

}  // namespace

TPixel24 SampleBilinear(const TFastDIB& source, float px, float py) { return Bilinear(source, px, py); }

bool Twist(TFastDIB& work, const TFastDIB& source, std::int32_t looseness) {
    if (looseness == 0) return false;
    const int W = work.Width(), H = work.Height();
    if (source.Width() != W || source.Height() != H) return false;
    if (work.Empty()) return true;
    struct Body {
        TFastDIB& work;
        const TFastDIB& source;
        float cx, cy, A;
        void Row(int y, int x0, int x1) const {
            constexpr float halfPi = kPiF / 2;
            TPixel24* out = work.PixelRow(y);
            const float dy = static_cast<float>(y) - cy;
            const float dy2 = dy * dy;
            // All sample points first, then all samples: the scattered
            // reads then overlap instead of each waiting behind the
            // trigonometry of its own pixel.
            float pxs[kTileWidth], pys[kTileWidth];
            for (int x = x0; x < x1; ++x) {
                const float dx = static_cast<float>(x) - cx;
                const float r = std::sqrt(dx * dx + dy2);
                float px = cx, py = cy;
                if (r != 0) {
                    float theta;
                    if (dx == 0) theta = dy > 0 ? halfPi : -halfPi;
                    else {
                        theta = static_cast<float>(std::atan(static_cast<double>(dy / dx)));
                        if (dx < 0) theta = theta + kPiF;
                    }
                    const float phi = theta - r / A + halfPi;
                    px = cx + r * static_cast<float>(std::cos(static_cast<double>(phi)));
                    py = cy + r * static_cast<float>(std::sin(static_cast<double>(phi)));
                }
                pxs[x - x0] = px;
                pys[x - x0] = py;
                Prefetch(source, px, py);
            }
            for (int x = x0; x < x1; ++x) out[x] = Bilinear(source, pxs[x - x0], pys[x - x0]);
        }
    };
    ForTiles(W, H,
             Body{work, source, static_cast<float>(W - 1) / 2, static_cast<float>(H - 1) / 2,
                  static_cast<float>(looseness)});
    return true;
}

bool FishEye(TFastDIB& work, const TFastDIB& source, float magnification) {
    if (!FiniteNonZero(magnification)) return false;
    const int W = work.Width(), H = work.Height();
    if (source.Width() != W || source.Height() != H) return false;
    if (work.Empty()) return true;
    const float cx = static_cast<float>(W) / 2, cy = static_cast<float>(H) / 2;
    auto radius = [&](int x, float dy) {
        const float dx = static_cast<float>(x) - cx;
        return std::sqrt(dx * dx + dy * dy);
    };
    // The focal length grows by 0.01 whenever a pixel's distance equals it,
    // in row-major order.  A serial pass finds the focal length at the start
    // of every row; a row can only hit it when it lies between the row's
    // smallest and largest distance (the distance grows with |dx|).
    std::vector<float> rowF(static_cast<std::size_t>(H));
    float F = magnification * static_cast<float>(W);
    const int nearX = std::clamp(static_cast<int>(std::floor(cx)), 0, W - 1);
    const int nearX2 = std::min(nearX + 1, W - 1);
    for (int y = 0; y < H; ++y) {
        rowF[static_cast<std::size_t>(y)] = F;
        const float dy = static_cast<float>(y) - cy;
        const float rmin = std::min(radius(nearX, dy), radius(nearX2, dy));
        const float rmax = std::max(radius(0, dy), radius(W - 1, dy));
        if (F < rmin || F > rmax) continue;
        for (int x = 0; x < W; ++x) {
            const float r = radius(x, dy);
            if (r != 0 && r == F) F += 0.01f;
        }
    }
    ParallelRows(H, [&](int y) {
        TPixel24* out = work.PixelRow(y);
        float f = rowF[static_cast<std::size_t>(y)];
        const float dy = static_cast<float>(y) - cy;
        for (int x = 0; x < W; ++x) {
            const float dx = static_cast<float>(x) - cx;
            const float r = std::sqrt(dx * dx + dy * dy);
            float px = cx, py = cy;
            if (r != 0) {
                if (r == f) f += 0.01f;
                const float R = (1 / (1 - r / f) - 1) * (f / 2);
                px = cx + dx * R / r;
                py = cy + dy * R / r;
            }
            out[x] = Bilinear(source, px, py);
        }
    });
    return true;
}

// --- Circular, Astroid, RippleTooth ----------------------------------------------

void Circular(TFastDIB& work, const TFastDIB& source) {
    const int W = work.Width(), H = work.Height();
    if (work.Empty() || source.Width() != W || source.Height() != H) return;
    const int cx = W / 2, cy = H / 2;
    // Later spirals overwrite earlier ones, so this stays in order.
    for (int i = 0; i <= 720; ++i) {
        const int sourceRow = i % H;
        const double start = i / 0.72;
        double radius = 0;
        for (int j = 0; j <= 900; ++j) {
            const double angle = (start + j) * kPi / 180;
            const std::int64_t column = cx + RoundHalfEven(std::cos(angle) * radius);
            const std::int64_t row = cy + RoundHalfEven(std::sin(angle) * radius);
            if (column >= 0 && column < W && row >= 0 && row < H)
                work.PixelRow(static_cast<int>(row))[column] = source.PixelRow(sourceRow)[j % W];
            radius = radius + radius / (j + 20) + 0.052;
        }
    }
}

namespace {

// The one-pixel line from (x0, y0) towards (x1, y1), its end point left out,
// drawn only in rows top .. bottom - 1 of the surface (a band of Astroid's
// parallel pass, or the whole surface).
void DrawLineExclusiveInRows(TFastDIB& surface, int x0, int y0, int x1, int y1, TPixel24 colour, int top, int bottom) {
    const int W = surface.Width();
    if (std::max(y0, y1) < top || std::min(y0, y1) >= bottom) return;
    if ((x0 < 0 && x1 < 0) || (x0 >= W && x1 >= W)) return;
    const std::int64_t dx = std::abs(static_cast<std::int64_t>(x1) - x0);
    const std::int64_t dy = std::abs(static_cast<std::int64_t>(y1) - y0);
    const int stepX = x1 >= x0 ? 1 : -1, stepY = y1 >= y0 ? 1 : -1;
    const std::int64_t n = std::max(dx, dy);
    for (std::int64_t i = 0; i < n; ++i) {
        std::int64_t x, y;
        // The minor coordinate is i * minor / major rounded, halves down.
        if (dx >= dy) {
            x = x0 + stepX * i;
            y = y0 + stepY * ((2 * i * dy + dx - 1) / (2 * dx));
        } else {
            y = y0 + stepY * i;
            x = x0 + stepX * ((2 * i * dx + dy - 1) / (2 * dy));
        }
        if (x >= 0 && x < W && y >= top && y < bottom) surface.PixelRow(static_cast<int>(y))[x] = colour;
    }
}

}  // namespace

void DrawLineExclusive(TFastDIB& surface, int x0, int y0, int x1, int y1, TPixel24 colour) {
    DrawLineExclusiveInRows(surface, x0, y0, x1, y1, colour, 0, surface.Height());
}

bool Astroid(TFastDIB& work, std::int32_t thickness) {
    if (thickness < 1) return false;
    const int W = work.Width(), H = work.Height();
    if (work.Empty()) return true;
    const int cx = W / 2, cy = H / 2;
    // One cos/sin power per degree serves every curve.
    std::array<long double, 361> cosT{}, sinT{};
    for (int a = 0; a <= 360; ++a) {
        const long double rad = a * kPiL / 180;
        cosT[static_cast<std::size_t>(a)] = IntPower(std::cos(rad), thickness);
        sinT[static_cast<std::size_t>(a)] = IntPower(std::sin(rad), thickness);
    }
    const long double c0 = IntPower(std::cos(0.0L), thickness), s0 = IntPower(std::sin(0.0L), thickness);
    // Curve k: its colour (read before anything is drawn) and its 362
    // points, the start and one per degree, made for a run of curves at a
    // time.
    const int curves = 2 * H - 1;
    constexpr int kPoints = 362;
    const int run = std::min(curves, 8192);
    std::vector<TPixel24> colours(static_cast<std::size_t>(curves));
    std::vector<std::int32_t> px(static_cast<std::size_t>(run) * kPoints), py(px.size());
    for (int k = 0; k < curves; ++k) colours[static_cast<std::size_t>(k)] = work.PixelRow(k % H)[0];
    // Later lines overwrite earlier ones where they cross, so each band of
    // rows draws every line in order, keeping only its own rows' pixels.
    // A band per thread and a half, so the threads stay busy, and no more:
    // each band goes over every line.
    const int bands = BandCount(H);
    for (int first = 0; first < curves; first += run) {
        const int count = std::min(run, curves - first);
        ParallelRows(count, [&](int i) {
            const int k = first + i;
            std::int32_t* xs = px.data() + static_cast<std::size_t>(i) * kPoints;
            std::int32_t* ys = py.data() + static_cast<std::size_t>(i) * kPoints;
            xs[0] = cx + static_cast<int>(RoundHalfEven(k * c0));
            ys[0] = cy + static_cast<int>(RoundHalfEven(k * s0));
            for (int a = 0; a <= 360; ++a) {
                xs[a + 1] = cx + static_cast<int>(RoundHalfEven(k * cosT[static_cast<std::size_t>(a)]));
                ys[a + 1] = cy + static_cast<int>(RoundHalfEven(k * sinT[static_cast<std::size_t>(a)]));
            }
        });
        ParallelRows(bands, [&](int b) {
            const int top = static_cast<int>(static_cast<std::int64_t>(H) * b / bands);
            const int bottom = static_cast<int>(static_cast<std::int64_t>(H) * (b + 1) / bands);
            for (int i = 0; i < count; ++i) {
                const std::int32_t* xs = px.data() + static_cast<std::size_t>(i) * kPoints;
                const std::int32_t* ys = py.data() + static_cast<std::size_t>(i) * kPoints;
                const TPixel24 colour = colours[static_cast<std::size_t>(first + i)];
                for (int a = 1; a < kPoints; ++a)
                    DrawLineExclusiveInRows(work, xs[a - 1], ys[a - 1], xs[a], ys[a], colour, top, bottom);
            }
        });
    }
    return true;
}

void RippleTooth(TFastDIB& work, std::int32_t amount) {
    const int W = work.Width(), H = work.Height();
    if (work.Empty()) return;
    const int b = std::min(H / 2, amount);
    if (b <= 1) return;
    // The column counter is 8 bits wide, so it repeats after 256 at most.
    const int period = std::min(b, 256);
    TFastDIB copy;
    CopySurface(work, copy);
    if (copy.Empty()) return;
    ParallelRows(H, [&](int y) {
        TPixel24* out = work.PixelRow(y);
        for (int x = 0; x < W; ++x) out[x] = copy.PixelRow(WrapIndex(y - x % period, H))[x];
    });
}

// --- Refusals ------------------------------------------------------------------

std::optional<std::string> SineWaveError(const char* effectName, std::int32_t height, float value, bool usePeaks,
                                         bool wrap, int limit) {
    if (!FiniteNonZero(value))
        return std::string(effectName) + ": " + (usePeaks ? "Peaks " : "Wavelength ") + FormatFloat32(value) +
               " cannot be used (Range: any number but 0).";
    if (!wrap && height < 0)
        return std::string(effectName) + ": Height " + std::to_string(height) +
               " cannot be used without Wrap (Range: 0 - " + std::to_string(limit) + " without Wrap).";
    return std::nullopt;
}

std::optional<std::string> PeaksError(const char* effectName, const char* label, float peaks) {
    if (FiniteNonZero(peaks)) return std::nullopt;
    return RangeRefusalText(effectName, label, FormatFloat32(peaks), "any number but 0");
}

std::optional<std::string> WavesError(std::int32_t waveLength) {
    if (waveLength != 0) return std::nullopt;
    return RangeRefusalText("Waves", "Wave Length", "0", "any whole number but 0");
}

std::optional<std::string> TwistError(std::int32_t looseness) {
    if (looseness != 0) return std::nullopt;
    return RangeRefusalText("Twist", "Looseness", "0", "any whole number but 0", "1 - 500");
}

std::optional<std::string> FishEyeError(float magnification) {
    if (FiniteNonZero(magnification)) return std::nullopt;
    return RangeRefusalText("FishEye", "Magnification", FormatFixed2(magnification), "any number but 0", "0.01 - 5.00");
}

std::optional<std::string> AstroidError(std::int32_t thickness) {
    if (thickness >= 1) return std::nullopt;
    return RangeRefusalText("Astroid", "Thickness", std::to_string(thickness), "1 or more", "1 - 9 (Odd)");
}
