/*
 * Converts lengths and positions between picture and widget pixels at a zoom picked from a fixed
 * table. ToPicture unscales and then takes off the tile offset; ToWidget adds the offset first and
 * then scales. Products are formed in long long and clamped to int last.
 */
#include "tools/display_viewport.h"

#include <algorithm>
#include <limits>

#include "core/pixel_math.h"

namespace {

int Clamp(long long v) {
    return static_cast<int>(std::clamp<long long>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

void DisplayViewport::SetPictureSize(int width, int height) {
    width_ = std::max(0, width);
    height_ = std::max(0, height);
}

bool DisplayViewport::SetStepIndex(int index) {
    if (index < 0 || index >= static_cast<int>(kZoomSteps.size()) || index == step_) return false;
    step_ = index;
    return true;
}

void DisplayViewport::Fit(int availWidth, int availHeight) {
    const int keep = step_;
    int best = 0;
    for (int i = 0; i < static_cast<int>(kZoomSteps.size()); ++i) {
        // ViewWidth and ViewHeight read `step_`, so each step is tried in place and the old one
        // put back before SetStepIndex compares against it. Steps grow, so the last fit is the
        // largest.
        step_ = i;
        if (ViewWidth() <= availWidth && ViewHeight() <= availHeight) best = i;
    }
    step_ = keep;
    SetStepIndex(best);
}

std::string DisplayViewport::ZoomText() const {
    const ZoomStep z = Zoom();
    return "Zoom " + std::to_string(z.num) + ":" + std::to_string(z.den);
}

int DisplayViewport::StripToWidget(long long s) const {
    const ZoomStep z = Zoom();
    // Floor, not truncation: at 1:4 strip pixel -1 maps to -1, not 0.
    return Clamp(FloorDiv(s * z.num, z.den));
}

int DisplayViewport::WidgetToStrip(long long w) const {
    const ZoomStep z = Zoom();
    return Clamp(FloorDiv(w * z.den, z.num));
}

int DisplayViewport::ScaleUp(long long pixels) const {
    const ZoomStep z = Zoom();
    // Rounds up: 10 pixels at 1:4 give (10 + 3) / 4 = 3.
    return Clamp((pixels * z.num + z.den - 1) / z.den);
}

int DisplayViewport::ScaleLength(int pixels) const {
    if (pixels <= 0) return 0;
    return std::max(1, ScaleUp(pixels));
}

ViewPoint DisplayViewport::ToPicture(int wx, int wy) const {
    return {WidgetToStrip(wx) - OffsetX(), WidgetToStrip(wy) - OffsetY()};
}

ViewPoint DisplayViewport::ToWidget(int px, int py) const {
    return {StripToWidget(static_cast<long long>(px) + OffsetX()),
            StripToWidget(static_cast<long long>(py) + OffsetY())};
}
