// TBB before Qt (fast_dib.h pulls in QImage).
#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include "effects/colour_sliders.h"

#include <algorithm>
#include <cstring>

#include "core/colour_balance.h"

namespace {

constexpr int kBias = 512;  // keeps saturation's unclamped sums non-negative as indices
constexpr int kSpan = 1280;  // M <= 510, -510 <= offset <= 255

template <class RowFn>
void ForEachRow(int height, RowFn&& fn) {
    tbb::parallel_for(tbb::blocked_range<int>(0, height), [&](const tbb::blocked_range<int>& rows) {
        for (int y = rows.begin(); y != rows.end(); ++y) fn(y);
    });
}

ChannelTable Identity() {
    ChannelTable t{};
    for (std::size_t v = 0; v < 256; ++v) t[v] = static_cast<std::uint8_t>(v);
    return t;
}

// b after a.
ChannelTable Then(const ChannelTable& a, const ChannelTable& b) {
    ChannelTable t{};
    for (std::size_t v = 0; v < 256; ++v) t[v] = b[a[v]];
    return t;
}

std::uint8_t Clamped(int v) { return static_cast<std::uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v)); }

}  // namespace

void RecomputeSliderPreview(const TFastDIB& work, TFastDIB& preview, const SliderPositions& positions) {
    const int l = positions[0], ct = positions[1], s = positions[2];
    const int r = positions[3], g = positions[4], b = positions[5];
    const int neutral = ColourSliders::kNeutral;
    const bool tone = l != neutral || ct != neutral;
    const bool saturate = s != neutral;
    const bool shift = r != neutral || g != neutral || b != neutral;
    if (!tone && !saturate && !shift) {
        CopySurface(work, preview);
        return;
    }
    // The preview takes the work image's size before anything is written
    // into it; every byte is then written from the work image in one pass.
    preview.Allocate(work.Width(), work.Height());
    if (preview.Width() != work.Width() || preview.Height() != work.Height()) return;

    // Lightness and contrast are the same table on every channel and compose;
    // so do the channel shifts with whatever comes before them.
    ChannelTable toneTable = Identity();
    if (l != neutral) toneTable = LightnessTable(l - neutral);
    if (ct != neutral) toneTable = Then(toneTable, ContrastTable(ct - neutral));
    ChannelTable shiftR = Identity(), shiftG = Identity(), shiftB = Identity();
    if (shift) {
        shiftR = ChannelShiftTable(r - neutral);
        shiftG = ChannelShiftTable(g - neutral);
        shiftB = ChannelShiftTable(b - neutral);
    }

    const int width = work.Width();
    const std::size_t padding = static_cast<std::size_t>(work.RowPadding());
    if (!saturate) {
        const ChannelTable tr = Then(toneTable, shiftR), tg = Then(toneTable, shiftG),
                           tb = Then(toneTable, shiftB);
        ForEachRow(work.Height(), [&](int y) {
            const std::uint8_t* src = work.Row(y);
            std::uint8_t* dst = preview.Row(y);
            for (int x = 0; x < width; ++x, src += 3, dst += 3) {
                dst[0] = tb[src[0]];
                dst[1] = tg[src[1]];
                dst[2] = tr[src[2]];
            }
            std::memcpy(dst, src, padding);
        });
        return;
    }

    // Saturation: new = clamp(M[tone[v]] + k[sum of tone values]), then the
    // shift; the clamp and the shift fold into one table per channel over
    // the unclamped sum.
    const int sat = std::clamp(s, ColourSliders::kMin, ColourSliders::kMax);
    const auto m = SaturationMultipliers(sat);
    const auto k = SaturationGreyOffsets(m);
    // scaled[v] = M[tone[v]], indexed by the unadjusted value.
    std::array<std::int16_t, 256> scaled{};
    for (std::size_t v = 0; v < 256; ++v) scaled[v] = static_cast<std::int16_t>(m[toneTable[v]]);
    std::array<std::int16_t, 768> offset{};
    for (std::size_t i = 0; i < 768; ++i) offset[i] = static_cast<std::int16_t>(k[i] + kBias);
    std::array<std::array<std::uint8_t, kSpan>, 3> out{};
    for (int x = 0; x < kSpan; ++x) {
        const std::uint8_t c = Clamped(x - kBias);
        out[0][static_cast<std::size_t>(x)] = shiftB[c];
        out[1][static_cast<std::size_t>(x)] = shiftG[c];
        out[2][static_cast<std::size_t>(x)] = shiftR[c];
    }

    ForEachRow(work.Height(), [&](int y) {
        const std::uint8_t* src = work.Row(y);
        std::uint8_t* dst = preview.Row(y);
        for (int x = 0; x < width; ++x, src += 3, dst += 3) {
            const std::uint8_t v0 = toneTable[src[0]], v1 = toneTable[src[1]], v2 = toneTable[src[2]];
            const int off = offset[static_cast<std::size_t>(v0 + v1 + v2)];
            dst[0] = out[0][static_cast<std::size_t>(scaled[src[0]] + off)];
            dst[1] = out[1][static_cast<std::size_t>(scaled[src[1]] + off)];
            dst[2] = out[2][static_cast<std::size_t>(scaled[src[2]] + off)];
        }
        std::memcpy(dst, src, padding);
    });
}

std::string SliderLogLine(const SliderPositions& p) {
    const int n = ColourSliders::kNeutral;
    return "ToolBox Sliders to positions:  Lightness " + std::to_string(p[0] - n) + ", Contrast " +
           std::to_string(p[1] - n) + ", Saturation " + std::to_string(p[2] - n) + ", Red " +
           std::to_string(p[3] - n) + ", Green " + std::to_string(p[4] - n) + ", Blue " +
           std::to_string(p[5] - n);
}

void ColourSliders::Scroll(WorkingDocument& doc, ColourSlider slider, int position) {
    positions_[Index(slider)] = std::clamp(position, kMin, kMax);
    RecomputeSliderPreview(doc.WorkImage, doc.PreviewImage, positions_);
    doc.RefreshDisplay(doc.PreviewImage);
    pending_ = true;
}

bool ColourSliders::Accept(WorkingDocument& doc) {
    if (!pending_) return false;
    doc.PushSnapshot();
    CopySurface(doc.PreviewImage, doc.WorkImage);
    doc.RefreshDisplay(doc.WorkImage);
    doc.WriteLogLine(SliderLogLine(positions_));
    BackToIdle();
    return true;
}

bool ColourSliders::Reject(WorkingDocument& doc) {
    if (!pending_) return false;
    doc.RefreshDisplay(doc.WorkImage);
    BackToIdle();
    return true;
}

int ColourSliders::TogglePanel() {
    panelVisible_ = !panelVisible_;
    return panelVisible_ ? kToolBoxHeightWithSliders : kToolBoxHeightWithoutSliders;
}

void ColourSliders::BackToIdle() {
    positions_.fill(kNeutral);
    pending_ = false;
}
