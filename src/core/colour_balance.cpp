// TBB before Qt (fast_dib.h pulls in QImage).
#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include "core/colour_balance.h"

#include <algorithm>


namespace {

// Each row is changed on its own, so rows may run in any order.
template <class RowFn>
void ForEachRow(int height, RowFn&& fn) {
    tbb::parallel_for(tbb::blocked_range<int>(0, height), [&](const tbb::blocked_range<int>& rows) {
        for (int y = rows.begin(); y != rows.end(); ++y) fn(y);
    });
}

std::uint8_t Clamped(std::int64_t v) {
    return static_cast<std::uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v));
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
    for (std::int64_t v = 0; v < 256; ++v)
        t[static_cast<std::size_t>(v)] = Clamped(a >= 0 ? v + n : v - n);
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
    ForEachRow(surface.Height(), [&](int y) {
        std::uint8_t* p = surface.Row(y);
        std::uint8_t* const end = p + 3 * static_cast<std::ptrdiff_t>(width);
        for (; p != end; p += 3) {
            p[0] = blue[p[0]];
            p[1] = green[p[1]];
            p[2] = red[p[2]];
        }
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
    ForEachRow(surface.Height(), [&](int y) {
        std::uint8_t* p = surface.Row(y);
        std::uint8_t* const end = p + 3 * static_cast<std::ptrdiff_t>(width);
        for (; p != end; p += 3) {
            const std::int64_t off = k[static_cast<std::size_t>(p[0] + p[1] + p[2])];
            p[0] = Clamped(m[p[0]] + off);
            p[1] = Clamped(m[p[1]] + off);
            p[2] = Clamped(m[p[2]] + off);
        }
    });
}
