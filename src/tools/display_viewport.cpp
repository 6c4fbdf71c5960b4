#include "tools/display_viewport.h"

#include <algorithm>
#include <cstdio>
#include <numeric>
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

bool DisplayViewport::ZoomIn() {
    if (step_ >= 0) return SetStepIndex(step_ + 1);
    for (int i = 0; i < static_cast<int>(kZoomSteps.size()); ++i)
        if (static_cast<long long>(kZoomSteps[i].num) * fitted_.den >
            static_cast<long long>(fitted_.num) * kZoomSteps[i].den)
            return SetStepIndex(i);
    return false;
}

bool DisplayViewport::ZoomOut() {
    if (step_ >= 0) return SetStepIndex(step_ - 1);
    for (int i = static_cast<int>(kZoomSteps.size()) - 1; i >= 0; --i)
        if (static_cast<long long>(kZoomSteps[i].num) * fitted_.den <
            static_cast<long long>(fitted_.num) * kZoomSteps[i].den)
            return SetStepIndex(i);
    return false;
}

void DisplayViewport::Fit(int availWidth, int availHeight) {
    const long long stripW = static_cast<long long>(Copies()) * width_,
                    stripH = static_cast<long long>(Copies()) * height_;
    if (stripW <= 0 || stripH <= 0 || availWidth <= 0 || availHeight <= 0) {
        SetStepIndex(availWidth <= 0 || availHeight <= 0 ? 0 : kActualSizeStep);
        return;
    }
    // The smaller of avail / strip across and down, as a fraction.
    long long num = availWidth, den = stripW;
    if (static_cast<long long>(availHeight) * stripW < static_cast<long long>(availWidth) * stripH) {
        num = availHeight;
        den = stripH;
    }
    const ZoomStep smallest = kZoomSteps.front(), largest = kZoomSteps.back();
    if (num * smallest.den <= den * smallest.num) {
        SetStepIndex(0);
        return;
    }
    if (num * largest.den >= den * largest.num) {
        SetStepIndex(static_cast<int>(kZoomSteps.size()) - 1);
        return;
    }
    const long long g = std::gcd(num, den);
    num /= g;
    den /= g;
    for (int i = 0; i < static_cast<int>(kZoomSteps.size()); ++i)
        if (kZoomSteps[i].num == num && kZoomSteps[i].den == den) {
            step_ = i;
            return;
        }
    // Both fit in an int: the strip and the room are ints.
    fitted_ = {static_cast<int>(num), static_cast<int>(den)};
    step_ = -1;
}

std::string DisplayViewport::ZoomText() const {
    const ZoomStep z = Zoom();
    if (step_ >= 0) return "Zoom " + std::to_string(z.num) + ":" + std::to_string(z.den);
    char text[48];
    if (z.num < z.den) std::snprintf(text, sizeof text, "Zoom 1:%.2f", double(z.den) / z.num);
    else std::snprintf(text, sizeof text, "Zoom %.2f:1", double(z.num) / z.den);
    return text;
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

ViewPoint DisplayViewport::ShiftOntoPicture(ViewPoint picture) const {
    if (!tiled_ || width_ == 0 || height_ == 0) return {0, 0};
    return {static_cast<int>(-FloorDiv(picture.x, width_) * width_),
            static_cast<int>(-FloorDiv(picture.y, height_) * height_)};
}

ViewPoint DisplayViewport::ToWidget(int px, int py) const {
    return {StripToWidget(static_cast<long long>(px) + OffsetX()),
            StripToWidget(static_cast<long long>(py) + OffsetY())};
}
