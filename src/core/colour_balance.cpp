#include "core/colour_balance.h"

#include <algorithm>
#include <cstring>

#include "core/row_progress.h"

namespace {


std::uint8_t Clamped(std::int64_t v) { return static_cast<std::uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v)); }

// Row kernels take plain pointers: a byte store may alias anything, and
// values read through a captured reference would be reloaded after each one.
// `src` may be `dst` (in place): each pixel is read before it is written.
void TableRow(const std::uint8_t* src, std::uint8_t* dst, int width, const std::uint8_t* __restrict tb,
              const std::uint8_t* __restrict tg, const std::uint8_t* __restrict tr) {
    for (int x = 0; x < width; ++x, src += 3, dst += 3) {
        const std::uint8_t b = tb[src[0]], g = tg[src[1]], r = tr[src[2]];
        dst[0] = b;
        dst[1] = g;
        dst[2] = r;
    }
}

void SaturationRow(std::uint8_t* p, int width, const std::uint16_t* __restrict m, const std::int32_t* __restrict k) {
    for (int x = 0; x < width; ++x, p += 3) {
        const std::int64_t off = k[p[0] + p[1] + p[2]];
        const std::uint8_t b = Clamped(m[p[0]] + off), g = Clamped(m[p[1]] + off), r = Clamped(m[p[2]] + off);
        p[0] = b;
        p[1] = g;
        p[2] = r;
    }
}

// The whole slider preview of one row in plain arithmetic, which vectorises
// (the lookups do not).  Every step with its neutral constants is the
// identity, so no step needs to be skipped: lightness with up = down = 0,
// contrast 0, saturation 255 (M[v] = v) and shifts 0.  Every intermediate
// fits 16 bits, written so that the vectoriser keeps 16-bit lanes:
// saturation s is split into 256 * high + low (high 0 or 1), and
// ((v + 1) * s) >> 8 = (v + 1) * high + (((v + 1) * low) >> 8).
using U16 = std::uint16_t;
using S16 = std::int16_t;

inline S16 Clamp255(S16 v) { return std::min<S16>(255, std::max<S16>(0, v)); }

// Lightness: toward white, v + ((a * (255 - v)) >> 8), or toward black,
// v - ((-a * v) >> 8).  For 0 <= v <= 255, 255 - v is v ^ 255, so `flip`
// (255 or 0) picks the distance and `negate` (-1 or 0) the direction.
inline S16 Tone(U16 v, U16 amount, U16 flip, S16 negate, S16 contrast) {
    const S16 d = static_cast<S16>(static_cast<U16>(amount * static_cast<U16>(v ^ flip)) >> 8);
    const S16 l = Clamp255(static_cast<S16>(v + static_cast<S16>((d ^ negate) - negate)));
    const S16 spread = static_cast<S16>((l - 128) * contrast);  // |128 * 255| fits
    // Division by 256 toward zero.
    const S16 q = static_cast<S16>(static_cast<S16>(spread + ((spread >> 15) & 255)) >> 8);
    return Clamp255(static_cast<S16>(l + q));
}

// ((t + 1) * s) >> 8 with s = 256 * high + low; `high` is all ones or 0.
inline S16 Scaled(S16 t, U16 high, U16 low) {
    const U16 v = static_cast<U16>(t + 1);
    return static_cast<S16>((v & high) + (static_cast<U16>(v * low) >> 8));
}

__attribute__((target_clones("avx2", "ssse3", "default"))) void PreviewRow(const std::uint8_t* __restrict src,
                                                                           std::uint8_t* __restrict dst, int width,
                                                                           U16 amount, U16 flip, S16 negate,
                                                                           S16 contrast, U16 satHigh, U16 satLow,
                                                                           S16 shiftB, S16 shiftG, S16 shiftR) {
    for (int x = 0; x < width; ++x) {
        const S16 t0 = Tone(src[3 * x], amount, flip, negate, contrast);
        const S16 t1 = Tone(src[3 * x + 1], amount, flip, negate, contrast);
        const S16 t2 = Tone(src[3 * x + 2], amount, flip, negate, contrast);
        const S16 g = static_cast<S16>(static_cast<U16>(t0 + t1 + t2) / 3);
        const S16 k = static_cast<S16>(g - Scaled(g, satHigh, satLow));
        dst[3 * x] = static_cast<std::uint8_t>(
            Clamp255(static_cast<S16>(Clamp255(static_cast<S16>(Scaled(t0, satHigh, satLow) + k)) + shiftB)));
        dst[3 * x + 1] = static_cast<std::uint8_t>(
            Clamp255(static_cast<S16>(Clamp255(static_cast<S16>(Scaled(t1, satHigh, satLow) + k)) + shiftG)));
        dst[3 * x + 2] = static_cast<std::uint8_t>(
            Clamp255(static_cast<S16>(Clamp255(static_cast<S16>(Scaled(t2, satHigh, satLow) + k)) + shiftR)));
    }
}

}  // namespace

ChannelTable LightnessTable(int amount) {
    ChannelTable t{};
    const std::int64_t a = amount;
    for (std::int64_t v = 0; v < 256; ++v) {
        // Both products are non-negative, so >> 8 is a plain shift.
        const std::int64_t n = a >= 0 ? v + ((a * (255 - v)) >> 8) : v - ((-a * v) >> 8);
        t[static_cast<std::size_t>(v)] = Clamped(n);
    }
    return t;
}

ChannelTable ContrastTable(int amount) {
    ChannelTable t{};
    const std::int64_t a = amount;
    for (std::int64_t v = 0; v < 256; ++v)
        t[static_cast<std::size_t>(v)] = Clamped(v + ((v - 128) * a) / 256);  // toward zero
    return t;
}

ChannelTable ChannelShiftTable(int amount) {
    ChannelTable t{};
    const std::int64_t a = amount;
    const std::int64_t n = std::min<std::int64_t>(a < 0 ? -a : a, 255);
    for (std::int64_t v = 0; v < 256; ++v) t[static_cast<std::size_t>(v)] = Clamped(a >= 0 ? v + n : v - n);
    return t;
}

std::array<std::uint16_t, 256> SaturationMultipliers(int s) {
    const std::int64_t sat = std::clamp(s, 0, 65535);
    std::array<std::uint16_t, 256> m{};
    for (std::int64_t v = 0; v < 256; ++v)
        m[static_cast<std::size_t>(v)] = static_cast<std::uint16_t>(((v + 1) * sat) >> 8);
    return m;
}

std::array<std::int32_t, 768> SaturationGreyOffsets(const std::array<std::uint16_t, 256>& m) {
    std::array<std::int32_t, 768> k{};
    for (int sum = 0; sum < 768; ++sum) {
        const int g = std::min(sum / 3, 255);
        k[static_cast<std::size_t>(sum)] = g - m[static_cast<std::size_t>(g)];
    }
    return k;
}

void ApplyChannelTables(TFastDIB& surface, const ChannelTable& red, const ChannelTable& green,
                        const ChannelTable& blue) {
    const int width = surface.Width();
    ParallelRows(surface.Height(), [&, width](int y) {
        TableRow(surface.Row(y), surface.Row(y), width, blue.data(), green.data(), red.data());
    });
}

void AdjustLightness(TFastDIB& surface, int r, int g, int b) {
    ApplyChannelTables(surface, LightnessTable(r), LightnessTable(g), LightnessTable(b));
}

void AdjustContrast(TFastDIB& surface, int r, int g, int b) {
    ApplyChannelTables(surface, ContrastTable(r), ContrastTable(g), ContrastTable(b));
}

void AdjustChannels(TFastDIB& surface, int r, int g, int b) {
    ApplyChannelTables(surface, ChannelShiftTable(r), ChannelShiftTable(g), ChannelShiftTable(b));
}

void AdjustSaturation(TFastDIB& surface, int s) {
    const auto m = SaturationMultipliers(s);
    const auto k = SaturationGreyOffsets(m);
    const int width = surface.Width();
    ParallelRows(surface.Height(), [&, width](int y) { SaturationRow(surface.Row(y), width, m.data(), k.data()); });
}

void RecomputeSliderPreview(const TFastDIB& work, TFastDIB& preview, const SliderPositions& positions) {
    SliderPositions p = positions;
    for (int& v : p) v = std::clamp(v, 0, 2 * kNeutralPosition);
    const int n = kNeutralPosition;
    if (p == SliderPositions{n, n, n, n, n, n}) {
        CopySurface(work, preview);
        return;
    }
    // The preview takes the work image's size before anything is written
    // into it; every byte is then written from the work image in one pass.
    preview.Allocate(work.Width(), work.Height());
    if (preview.Width() != work.Width() || preview.Height() != work.Height()) return;

    const int light = p[0] - n;
    const auto amount = static_cast<U16>(light < 0 ? -light : light);
    const auto flip = static_cast<U16>(light < 0 ? 0 : 255);
    const auto negate = static_cast<S16>(light < 0 ? -1 : 0);
    const auto contrast = static_cast<S16>(p[1] - n);
    const auto satHigh = static_cast<U16>(p[2] >> 8 ? 0xFFFF : 0), satLow = static_cast<U16>(p[2] & 255);
    const int width = work.Width();
    const std::size_t padding = static_cast<std::size_t>(work.RowPadding());
    const auto shiftR = static_cast<S16>(p[3] - n), shiftG = static_cast<S16>(p[4] - n),
               shiftB = static_cast<S16>(p[5] - n);
    ParallelRows(work.Height(), [=, &work, &preview](int y) {
        PreviewRow(work.Row(y), preview.Row(y), width, amount, flip, negate, contrast, satHigh, satLow, shiftB, shiftG,
                   shiftR);
        std::memcpy(preview.Row(y) + 3 * width, work.Row(y) + 3 * width, padding);
    });
}
