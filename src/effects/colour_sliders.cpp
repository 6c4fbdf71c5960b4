/*
 * Holds slider changes as a preview until they are accepted or rejected. Scroll fills PreviewImage
 * and marks it pending; Accept copies it into WorkImage, Reject shows WorkImage again, and both
 * end in BackToIdle.
 */
#include "effects/colour_sliders.h"

#include <algorithm>


std::string SliderLogLine(const SliderPositions& p) {
    const int n = ColourSliders::kNeutral;
    return "ToolBox Sliders to positions:  Lightness " + std::to_string(p[0] - n) + ", Contrast " +
           std::to_string(p[1] - n) + ", Saturation " + std::to_string(p[2] - n) + ", Red " + std::to_string(p[3] - n) +
           ", Green " + std::to_string(p[4] - n) + ", Blue " + std::to_string(p[5] - n);
}

void ColourSliders::Scroll(WorkingDocument& doc, ColourSlider slider, int position) {
    positions_[Index(slider)] = std::clamp(position, kMin, kMax);
    // Starts from WorkImage each time, so repeated scrolls do not add up.
    RecomputeSliderPreview(doc.WorkImage, doc.PreviewImage, positions_);
    doc.RefreshDisplay(doc.PreviewImage);
    pending_ = true;
}

bool ColourSliders::Accept(WorkingDocument& doc) {
    if (!pending_) return false;
    // Taken before the copy below replaces the old pixels.
    doc.PushSnapshot();
    CopySurface(doc.PreviewImage, doc.WorkImage);
    doc.RefreshDisplay(doc.WorkImage);
    // Must precede BackToIdle, which would make every logged value 0.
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
