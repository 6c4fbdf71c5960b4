#pragma once
// Integer and rounding helpers shared by the algorithms.

#include <cmath>
#include <cstdint>

// a * b / c in 64 bits, rounded to the nearest integer with halves away from
// zero; -1 when c is 0.
constexpr std::int32_t MulDivRound(std::int32_t a, std::int32_t b, std::int32_t c) {
    if (c == 0) return -1;
    std::int64_t num = static_cast<std::int64_t>(a) * b;
    std::int64_t den = c;
    if (den < 0) {
        num = -num;
        den = -den;
    }
    const std::int64_t q = num >= 0 ? (num + den / 2) / den : -((-num + den / 2) / den);
    return static_cast<std::int32_t>(q);
}

// Round to nearest, halves to the even neighbour (the program's Round).
inline std::int64_t RoundHalfEven(long double v) {
    return static_cast<std::int64_t>(std::nearbyintl(v));  // default mode: to nearest even
}
inline std::int64_t RoundHalfEven(double v) { return static_cast<std::int64_t>(std::nearbyint(v)); }
inline std::int64_t RoundHalfEven(float v) { return static_cast<std::int64_t>(std::nearbyint(v)); }

// Truncation toward zero (the program's Trunc).
inline std::int64_t Trunc(long double v) { return static_cast<std::int64_t>(v); }

// The filters' clamp: above 254 gives 255, below 1 gives 0.
constexpr int ClampFilter(int v) { return v > 254 ? 255 : (v < 1 ? 0 : v); }
constexpr int ClampByte(int v) { return v > 255 ? 255 : (v < 0 ? 0 : v); }

// i mod n with a non-negative remainder (edge wrap).
constexpr int WrapIndex(int i, int n) {
    const int m = i % n;
    return m < 0 ? m + n : m;
}

// i mod n in 0..n-1 for any 64-bit i (n > 0).
constexpr int Wrap64(std::int64_t i, int n) {
    if (i >= 0 && i < n) return static_cast<int>(i);  // the common case, no division
    const std::int64_t m = i % n;
    return static_cast<int>(m < 0 ? m + n : m);
}

// a / b rounded toward minus infinity (b != 0).
constexpr long long FloorDiv(long long a, long long b) {
    long long q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

// One axis of a wrapped bilinear sample at p over n pixels: the pixel at or
// before p (i0) and the one after it (i1, wrapping to 0), and their weights.
struct WrappedTap {
    int i0, i1;
    float w0, w1;
};
inline WrappedTap WrappedAxisStep(float p, int n) {
    if (!std::isfinite(p)) p = 0;
    // Past 2^24 a float has no fraction, so reducing it by the size first
    // picks the same wrapped pixel and keeps the integer conversion defined.
    if (std::fabs(p) >= 16777216.0f) p = std::fmod(p, static_cast<float>(n));
    const float t = std::trunc(p);
    WrappedTap tap;
    std::int64_t i;
    if (p >= 0) {
        i = static_cast<std::int64_t>(t);
        tap.w1 = p - t;
        tap.w0 = 1 - tap.w1;
    } else {
        i = static_cast<std::int64_t>(t) - 1;
        tap.w0 = t - p;
        tap.w1 = 1 - tap.w0;
    }
    tap.i0 = Wrap64(i, n);
    tap.i1 = tap.i0 == n - 1 ? 0 : tap.i0 + 1;
    return tap;
}
