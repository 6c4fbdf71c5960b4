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
    if (den < 0) { num = -num; den = -den; }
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
