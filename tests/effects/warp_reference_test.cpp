// The per-pixel warps against plain copies of their first, unhurried form:
// any speed-up must leave every byte as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "core/pixel_math.h"
#include "effects/warp.h"
#include "support/test_support.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr float kPiF = std::numbers::pi_v<float>;

// C++ gives % the sign of the dividend, so a negative remainder is moved up by n: -1 with n = 5
// becomes 4. n must be positive.
int RefWrap64(std::int64_t i, int n) {
    const std::int64_t m = i % n;
    return static_cast<int>(m < 0 ? m + n : m);
}

template <class F>
bool RefNearest(F v, std::int64_t& out) {
    // NaN, infinity and sizes past 1e15 are turned down before the conversion to a 64-bit integer,
    // which could not hold them all. On false, out is left unset and the caller keeps the pixel it
    // had.
    if (!std::isfinite(v) || std::fabs(v) > F(1e15)) return false;
    out = RoundHalfEven(v);
    return true;
}

void RefScales(double hx, double hy, double& sx, double& sy) {
    sx = 1;
    sy = 1;
    // The shorter half-side is stretched to the longer: 32 and 24 give sy = 32 / 24 = 1.33, so
    // circles in scaled space become ellipses that fit the picture. A zero beside a positive
    // half-side gives infinity, which RefWhirlPinch checks for.
    if (hx < hy) sx = hy / hx;
    else if (hx > hy) sy = hx / hy;
}

void RefWaves(TFastDIB& work, std::int32_t amplitude, std::int32_t waveLength, double phaseDegrees,
              bool reflective) {
    const int W = work.Width(), H = work.Height();
    double sx, sy;
    RefScales(W / 2.0, H / 2.0, sx, sy);
    const double cx = (W - 1) / 2.0, cy = (H - 1) / 2.0;
    // The phase is narrowed to float before it joins a double sum; keeping it in double could move
    // a rounded position and change a byte.
    const float phase = static_cast<float>(phaseDegrees * kPi / 180);
    const double A = amplitude, L = waveLength;
    TFastDIB temp(W, H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const double dy = sy * (y - cy);
            const double dx = sx * (x - cx);
            const double d = std::sqrt(dx * dx + dy * dy);
            // One wave length covers half a sine period: with L = 10 and phase 0, d = 10 gives
            // theta = pi.
            const double theta = d / (2 * L) * (2 * kPi) + phase;
            std::int64_t u, v;
            TPixel24 p = work.PixelAt(y, x);
            if (reflective) {
                // The absolute value keeps a from changing sign, and dx / sx undoes the scaling,
                // so the source is cx + a * (x - cx), held at the border. With a = 0 this is the
                // centre.
                const double a = std::fabs(std::sin(theta)) * A;
                if (RefNearest(cx + a * dx / sx, u) && RefNearest(cy + a * dy / sy, v))
                    p = work.PixelAt(static_cast<int>(std::clamp<std::int64_t>(v, 0, H - 1)),
                                     static_cast<int>(std::clamp<std::int64_t>(u, 0, W - 1)));
            } else {
                const double a = std::sin(theta) * A;
                if (RefNearest(cx + (dx + a) / sx, u) && RefNearest(cy + (dy + a) / sy, v))
                    p = work.PixelAt(RefWrap64(v, H), RefWrap64(u, W));
            }
            temp.PutPixel(y, x, p);
        }
    work = temp;
}

void RefWhirlPinch(TFastDIB& work, std::int32_t angleDegrees, float pinch, float radius) {
    double p = pinch, r = radius;
    if (p > 1) p = 1;
    // The negated comparisons also catch NaN: a NaN pinch becomes -1 and a NaN radius 0, which
    // leaves the picture alone.
    if (!(p >= -1)) p = -1;
    if (!(r >= 0)) r = 0;
    const int W = work.Width(), H = work.Height();
    if (work.Empty() || r == 0) return;
    const double hx = (W - 2) / 2.0, hy = (H - 2) / 2.0;
    double sx, sy;
    RefScales(hx, hy, sx, sy);
    if (!std::isfinite(sx) || !std::isfinite(sy)) return;
    const double R0 = std::max(hx, hy);
    const double R2 = R0 * R0 * r;
    const double whirl = angleDegrees * kPi / 180;
    const int cx = static_cast<int>(RoundHalfEven((W - 1) / 2.0));
    const int cy = static_cast<int>(RoundHalfEven((H - 1) / 2.0));
    // Negative positions are lowered by one before rounding: -0.4 becomes -1.4 and rounds to -1,
    // the last pixel after wrapping, where plain rounding would give 0.
    auto toIndex = [](double u, std::int64_t& out) { return RefNearest(u >= 0 ? u : u - 1, out); };
    TFastDIB temp = work;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const double dy = sy * (y - cy);
            const double dx = sx * (x - cx);
            const double d = dx * dx + dy * dy;
            if (!(d < R2)) continue;
            const double dist = std::sqrt(d / r) / R0;
            double f = std::sin(kPi / 2 * dist);
            // Inside the radius dist runs from 0 to 1. At the centre f stays 0, since a positive p
            // would raise 0 to a negative power, giving infinity and then NaN. With p = 0.5 and f
            // = 0.5 the result is 1.41, reading from farther out.
            if (f != 0) f = std::pow(f, -p);
            const double t = 1 - dist;
            // The turn is full at the centre and fades to none at the rim: 270 degrees at dist 0.5
            // leaves 270 * 0.25 = 67.5.
            const double ang = whirl * t * t;
            const double c = std::cos(ang), s = std::sin(ang);
            std::int64_t u, v;
            if (!toIndex((f * dx * c - f * dy * s) / sx + cx, u) || !toIndex((f * dx * s + f * dy * c) / sy + cy, v))
                continue;
            temp.PutPixel(y, x, work.PixelAt(RefWrap64(v, H), RefWrap64(u, W)));
        }
    work = temp;
}

TPixel24 RefSample(const TFastDIB& source, float px, float py) {
    const int W = source.Width(), H = source.Height();
    auto axis = [](float p, int n, int& i0, float& w0, float& w1) {
        if (!std::isfinite(p)) p = 0;
        // From 2^24 on a float has no fraction, so reducing by n loses nothing and keeps the
        // integer conversion in range.
        if (std::fabs(p) >= 16777216.0f) p = std::fmod(p, static_cast<float>(n));
        const float t = std::trunc(p);
        std::int64_t i;
        if (p >= 0) {
            i = static_cast<std::int64_t>(t);
            w1 = p - t;
            w0 = 1 - w1;
        } else {
            // Below zero, truncation goes towards the right-hand pixel, so the left one is one
            // less: p = -0.25 gives i = -1 with w0 = 0.25 and w1 = 0.75.
            i = static_cast<std::int64_t>(t) - 1;
            w0 = t - p;
            w1 = 1 - w0;
        }
        i0 = RefWrap64(i, n);
    };
    int ix, iy;
    float wx[2], wy[2];
    axis(px, W, ix, wx[0], wx[1]);
    axis(py, H, iy, wy[0], wy[1]);
    const int cols[2] = {ix, ix + 1 == W ? 0 : ix + 1};
    const int rows[2] = {iy, iy + 1 == H ? 0 : iy + 1};
    float b = 0, g = 0, r = 0;
    // Float sums depend on their order, so columns stay the outer loop and rows the inner one.
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) {
            const TPixel24 s = source.PixelAt(rows[j], cols[i]);
            const float w = wx[i] * wy[j];
            b += s.b * w;
            g += s.g * w;
            r += s.r * w;
        }
    auto channel = [](float v) { return static_cast<std::uint8_t>(ClampByte(static_cast<int>(RoundHalfEven(v)))); };
    return TPixel24{channel(b), channel(g), channel(r)};
}

void RefTwist(TFastDIB& work, const TFastDIB& source, std::int32_t looseness) {
    const int W = work.Width(), H = work.Height();
    const float cx = static_cast<float>(W - 1) / 2, cy = static_cast<float>(H - 1) / 2;
    const float A = static_cast<float>(looseness);
    const float halfPi = kPiF / 2;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const float dy = static_cast<float>(y) - cy;
            const float dx = static_cast<float>(x) - cx;
            const float r = std::sqrt(dx * dx + dy * dy);
            float px = cx, py = cy;
            if (r != 0) {
                float theta;
                if (dx == 0) theta = dy > 0 ? halfPi : -halfPi;
                else {
                    // atan covers only the right half-plane, hence pi is added for negative dx; dx
                    // = 0 is handled apart to avoid the division. The double argument and float
                    // result are part of the byte-exact form.
                    theta = static_cast<float>(std::atan(static_cast<double>(dy / dx)));
                    if (dx < 0) theta = theta + kPiF;
                }
                // Near the centre this is close to a quarter turn; at r = 10 and A = 100 it falls
                // short by 0.1 radian. A looseness of 0 would divide by zero.
                const float phi = theta - r / A + halfPi;
                px = cx + r * static_cast<float>(std::cos(static_cast<double>(phi)));
                py = cy + r * static_cast<float>(std::sin(static_cast<double>(phi)));
            }
            work.PutPixel(y, x, RefSample(source, px, py));
        }
}

// Busy pixels, so a sample from a neighbouring place shows.
TFastDIB Busy(int w, int h) {
    TFastDIB pic(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const unsigned v = static_cast<unsigned>(x * 73856093u) ^ static_cast<unsigned>(y * 19349663u);
            pic.PutPixel(y, x, MakePixel(static_cast<int>(v % 251), static_cast<int>((v >> 8) % 256),
                                         static_cast<int>((v >> 16) % 256)));
        }
    return pic;
}

void ExpectSameBytes(const TFastDIB& a, const TFastDIB& b, const std::string& what) {
    ASSERT_EQ(a.Width(), b.Width()) << what;
    ASSERT_EQ(a.Height(), b.Height()) << what;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            ASSERT_EQ(a.PixelAt(y, x), b.PixelAt(y, x)) << what << " at " << x << "," << y;
}

// The 1 x 5 size makes the half-width in RefWhirlPinch (1 - 2) / 2 = -0.5 and sx = 1.5 / -0.5 =
// -3, still finite, so the warp runs.
constexpr int kSizes[][2] = {{17, 13}, {64, 48}, {13, 17}, {3, 3}, {1, 5}};

}  // namespace

TEST(WarpReference, TwistMatchesThePlainForm) {
    for (auto [w, h] : kSizes)
        for (std::int32_t loose : {1, 7, 100, 500, -3}) {
            const TFastDIB source = Busy(w, h);
            TFastDIB fast(w, h), plain(w, h);
            ASSERT_TRUE(Twist(fast, source, loose));
            RefTwist(plain, source, loose);
            ExpectSameBytes(fast, plain, "Twist " + std::to_string(loose) + " " + std::to_string(w) + "x" + std::to_string(h));
        }
}

TEST(WarpReference, WhirlPinchMatchesThePlainForm) {
    struct Case { std::int32_t angle; float pinch, radius; };
    // Pinch 3 goes past its limit and radius 100 takes in every pixel, while radius 0.3 leaves the
    // rim as it was.
    const Case cases[] = {{270, 0.5f, 1.0f}, {-90, -1.0f, 0.3f}, {45, 0.0f, 2.0f},
                          {0, 1.0f, 1.0f},   {720, -0.25f, 0.75f}, {30, 3.0f, 100.0f}};
    for (auto [w, h] : kSizes)
        for (const auto& c : cases) {
            TFastDIB fast = Busy(w, h), plain = Busy(w, h);
            WhirlPinch(fast, c.angle, c.pinch, c.radius);
            RefWhirlPinch(plain, c.angle, c.pinch, c.radius);
            ExpectSameBytes(fast, plain, "WhirlPinch " + std::to_string(c.angle) + " " + std::to_string(w) + "x" +
                                             std::to_string(h));
        }
}

TEST(WarpReference, WavesMatchThePlainForm) {
    struct Case { std::int32_t amplitude, length; double phase; bool reflective; };
    const Case cases[] = {{24, 10, 8.0, false}, {24, 10, 8.0, true}, {-5, 3, 90.0, false},
                          {7, -4, 0.0, true},   {100, 1, 33.3, false}, {3, 1000, -720.5, true}};
    for (auto [w, h] : kSizes)
        for (const auto& c : cases) {
            TFastDIB fast = Busy(w, h), plain = Busy(w, h);
            ASSERT_TRUE(Waves(fast, c.amplitude, c.length, c.phase, c.reflective));
            RefWaves(plain, c.amplitude, c.length, c.phase, c.reflective);
            ExpectSameBytes(fast, plain, "Waves " + std::to_string(c.amplitude) + "/" + std::to_string(c.length) +
                                             (c.reflective ? " reflective " : " ") + std::to_string(w) + "x" +
                                             std::to_string(h));
        }
}
