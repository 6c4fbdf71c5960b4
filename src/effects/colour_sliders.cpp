#include "effects/colour_sliders.h"

#include <algorithm>


std::vector<std::string> SliderLogTexts(const SliderPositions& p) {
    std::vector<std::string> texts;
    for (const int position : p) texts.push_back(std::to_string(position - ColourSliders::kNeutral));
    return texts;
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
    doc.PushSnapshot();
    CopySurface(doc.PreviewImage, doc.WorkImage);
    doc.RefreshDisplay(doc.WorkImage);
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
