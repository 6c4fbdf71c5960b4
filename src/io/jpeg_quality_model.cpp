/*
 * Keeps the field text and slider position in step; a restored setting takes the same path as
 * typing.
 */
#include "io/jpeg_quality_model.h"

#include <algorithm>

#include "core/number_format.h"

std::optional<std::string> JpegQualityModel::EditText(std::string_view text) {
    text_ = std::string(text);
    if (text.empty()) return std::nullopt;
    const auto value = ParseInt32(text);
    if (!value) return InvalidIntegerMessage(text);
    // Typing 150 gives the text "100"; text within range stays as typed.
    if (*value < kMin) text_ = "0";
    else if (*value > kMax) text_ = "100";
    position_ = std::clamp(*value, kMin, kMax);
    return std::nullopt;
}

void JpegQualityModel::MoveSlider(int position) {
    position_ = std::clamp(position, kMin, kMax);
    text_ = std::to_string(position_);
}

void JpegQualityModel::Restore(const JpegDialogSettings& settings) {
    // Checked first because EditText stores its text even when parsing fails.
    if (settings.Quality.empty() || !ParseInt32(settings.Quality)) return;
    EditText(settings.Quality);
}
