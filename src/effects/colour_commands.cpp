#include "effects/colour_commands.h"

#include <cstdint>

#include "effects/colour.h"

namespace {

// The full cycle: busy cursor and snapshot, the work, display and cursor.
template <class Work>
bool RunChange(WorkingDocument& doc, Work&& work) {
    doc.BeginChange();
    work(doc.WorkImage);
    doc.EndChange();
    return true;
}

// The cycle of the commands that show no busy cursor.
template <class Work>
bool RunQuietChange(WorkingDocument& doc, Work&& work) {
    // The snapshot must come first, because the work overwrites WorkImage in place.
    doc.PushSnapshot();
    work(doc.WorkImage);
    doc.RefreshDisplay(doc.WorkImage);
    return true;
}

}  // namespace

bool BrightenRoutine(WorkingDocument& doc) {
    return RunChange(doc, [](TFastDIB& work) { Brighten(work); });
}

bool LightenRoutine(WorkingDocument& doc) {
    return RunChange(doc, [&](TFastDIB& work) { Lighten(work, doc.LightenTable); });
}

bool NegativeRoutine(WorkingDocument& doc) {
    return RunQuietChange(doc, [](TFastDIB& work) { Negative(work); });
}

bool GrayScaleRoutine(WorkingDocument& doc) {
    return RunChange(doc, [](TFastDIB& work) { GrayScale(work); });
}

bool TintRoutine(WorkingDocument& doc, TColor& tint) {
    // Asked before the cycle starts, so Cancel leaves no snapshot behind and `tint` keeps its old
    // value.
    const auto chosen = doc.host().ChooseColour(tint);
    if (!chosen) return false;
    tint = *chosen;
    const TColor c = *chosen;
    return RunChange(doc, [c](TFastDIB& work) { TintWith(work, RedOf(c), GreenOf(c), BlueOf(c)); });
}

bool ColorRotateRoutine(WorkingDocument& doc, std::int32_t bits) {
    return RunChange(doc, [bits](TFastDIB& work) { ColorRotate(work, bits); });
}

bool ExchangeColorRoutine(WorkingDocument& doc, std::int32_t tolerance) {
    const auto amount = static_cast<std::uint16_t>(static_cast<std::uint32_t>(tolerance));
    const TColor from = doc.PenColor;
    const TColor to = doc.BrushColor;
    return RunChange(doc, [&](TFastDIB& work) { ExchangeColor(work, from, to, amount); });
}

bool ErasetoBlackRoutine(WorkingDocument& doc) {
    return RunQuietChange(doc, [](TFastDIB& work) { EraseToBlack(work); });
}

bool ColorNoiseRoutine(WorkingDocument& doc, std::int32_t noisiness) {
    const auto amount = static_cast<std::uint8_t>(static_cast<std::uint32_t>(noisiness));
    return RunChange(doc, [&](TFastDIB& work) { AddNoise(work, amount, false, doc.Random); });
}

std::string TintLogSuffix(TColor tint) { return ", Color " + ColourText(tint); }
