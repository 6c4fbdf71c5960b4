/*
 * Keeps the size dialog's field texts and its numeric result in step. The texts hold what was
 * typed, result_ holds the numbers, and typing pixels changes only the text until the field is
 * left, when the text is parsed into result_. Presets and percentages go the other way: they set
 * result_ and rewrite the texts from it. Percentages are taken of current_, so OnShow has to
 * supply the picture's size first.
 */
#include "io/sizer_model.h"

#include "core/number_format.h"

namespace {

// Up to `digits` decimal digits and nothing else (empty is allowed while
// typing; leaving an empty field is refused).
bool FitsMask(std::string_view text, int digits) {
    if (static_cast<int>(text.size()) > digits) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

std::optional<int> FieldNumber(const std::string& text) {
    if (text.empty()) return std::nullopt;
    const auto v = ParseInt32(text);
    if (!v) return std::nullopt;
    return *v;
}

constexpr PixelSize kPresets[] = {{640, 480}, {800, 600}, {1024, 768}};

}  // namespace

void SizerModel::OnShow(PixelSize current) {
    current_ = current;
    // Must follow the assignment above, because a change to the custom item copies current_ into
    // result_. If the last showing ended on a preset, the new picture's size is loaded here; if it
    // ended on the custom item, nothing changes and the earlier result stays.
    SelectPreset(kCustom);
    currentText_ = "Width " + std::to_string(current.width) + "  Height " + std::to_string(current.height);
    // selected_ starts as kCustom, so the call above does nothing on the first showing and the
    // fields would still be empty.
    if (firstShowing_) {
        result_ = current;
        WriteResultToFields();
        firstShowing_ = false;
    }
}

void SizerModel::SelectPreset(int index) {
    // kCustom is 3, one past the last index of kPresets; ChangeSelection tests for it before
    // indexing the table.
    if (index < 0 || index > kCustom) return;
    ChangeSelection(index, false);
}

void SizerModel::ChangeSelection(int index, bool forPercentMode) {
    // The item's action runs only when the selection changes.
    if (index == selected_) return;
    selected_ = index;
    result_ = index == kCustom ? current_ : kPresets[index];
    WriteResultToFields();
    // Reached only on a real change of item. Entering a percent field while the custom item is
    // selected returns above, and so leaves percent mode on.
    if (!forPercentMode) SetPixelMode();
}

void SizerModel::WriteResultToFields() {
    widthText_ = std::to_string(result_.width);
    heightText_ = std::to_string(result_.height);
}

bool SizerModel::TypeWidth(std::string_view text) {
    if (!FitsMask(text, kWidthDigits)) return false;
    widthText_ = std::string(text);
    return true;
}

bool SizerModel::TypeHeight(std::string_view text) {
    if (!FitsMask(text, kHeightDigits)) return false;
    heightText_ = std::string(text);
    return true;
}

bool SizerModel::TypePercentWidth(std::string_view text) {
    if (!percentMode_ || !FitsMask(text, kPercentDigits)) return false;
    pctWidthText_ = std::string(text);
    // The pixel width follows each accepted keystroke; clearing the field keeps the last computed
    // width.
    if (!pctWidthText_.empty()) RecomputeWidth();
    return true;
}

bool SizerModel::TypePercentHeight(std::string_view text) {
    if (!percentMode_ || !FitsMask(text, kPercentDigits)) return false;
    pctHeightText_ = std::string(text);
    if (!pctHeightText_.empty()) RecomputeHeight();
    return true;
}

std::optional<std::string> SizerModel::LeaveWidth() {
    const auto v = FieldNumber(widthText_);
    if (!v) return InvalidIntegerMessage(widthText_);
    result_.width = *v;
    return std::nullopt;
}

std::optional<std::string> SizerModel::LeaveHeight() {
    const auto v = FieldNumber(heightText_);
    if (!v) return InvalidIntegerMessage(heightText_);
    result_.height = *v;
    return std::nullopt;
}

std::optional<std::string> SizerModel::LeavePercentWidth() {
    if (!FieldNumber(pctWidthText_)) return InvalidIntegerMessage(pctWidthText_);
    // In pixel mode the percentage is only checked, so it cannot overwrite a width typed in
    // pixels.
    if (percentMode_) RecomputeWidth();
    return std::nullopt;
}

std::optional<std::string> SizerModel::LeavePercentHeight() {
    if (!FieldNumber(pctHeightText_)) return InvalidIntegerMessage(pctHeightText_);
    if (percentMode_) RecomputeHeight();
    return std::nullopt;
}

void SizerModel::RecomputeWidth() {
    const auto pct = FieldNumber(pctWidthText_);
    if (!pct) return;
    // Multiplying first keeps the precision: 50 percent of 641 is 32050 / 100 = 320, while 50 /
    // 100 would already be 0. The fraction is dropped.
    result_.width = *pct * current_.width / 100;
    widthText_ = std::to_string(result_.width);
}

void SizerModel::RecomputeHeight() {
    const auto pct = FieldNumber(pctHeightText_);
    if (!pct) return;
    result_.height = *pct * current_.height / 100;
    heightText_ = std::to_string(result_.height);
}

void SizerModel::SetPercentMode() {
    ChangeSelection(kCustom, true);
    percentMode_ = true;
    RecomputeWidth();
    RecomputeHeight();
}

void SizerModel::SetPixelMode() { percentMode_ = false; }

void SizerModel::SetCustomResult(PixelSize size) {
    // Selecting comes first because it may load current_ into result_, which the given size must
    // then replace. SetPixelMode is called as well, since selecting does nothing when the custom
    // item is already chosen.
    SelectPreset(kCustom);
    SetPixelMode();
    result_ = size;
    WriteResultToFields();
}

void SizerModel::ChooseCdPreset(CdPreset preset) {
    SelectPreset(kCustom);
    SetPixelMode();
    switch (preset) {
        case CdPreset::Front: result_ = {912, 456}; break;
        case CdPreset::Back: result_ = {564, 444}; break;
        case CdPreset::FrontHalf: result_ = {456, 456}; break;
    }
    WriteResultToFields();
}
