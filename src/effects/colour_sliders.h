#pragma once
// The tool box colour sliders as a plain model: six positions 0 .. 510
// (255 neutral), a preview of the work image with all six adjustments that
// the display shows while it is pending, and accept or reject.
//
// The window calls Scroll on every scroll event of a slider (while dragging
// and on release; on release it also focuses the accept button), Accept and
// Reject from the two buttons, and keeps the main window disabled and the
// tool box's Apply, Undo and drawing tools blocked while Pending() is true.

#include <array>
#include <string>
#include <vector>

#include "core/colour_balance.h"
#include "document/working_document.h"

enum class ColourSlider { Lightness, Contrast, Saturation, Red, Green, Blue };

class ColourSliders {
public:
    static constexpr int kMin = 0;
    static constexpr int kMax = 510;
    static constexpr int kNeutral = kNeutralPosition;
    static constexpr int kSmallChange = 1;
    static constexpr int kLargeChange = 20;
    // Tool box heights with the slider panel shown and hidden.
    static constexpr int kToolBoxHeightWithSliders = 446;
    static constexpr int kToolBoxHeightWithoutSliders = 270;

    int Position(ColourSlider slider) const { return positions_[Index(slider)]; }
    const SliderPositions& Positions() const { return positions_; }
    // A preview is shown and waits for Accept or Reject.
    bool Pending() const { return pending_; }

    // A scroll event: takes the slider's new position (kept within 0 .. 510),
    // recomputes doc.PreviewImage from the unchanged work image and shows it.
    void Scroll(WorkingDocument& doc, ColourSlider slider, int position);
    // The preview becomes the work image as one undo step and the sliders go
    // back to 255 (the caller writes the colour-balance line).  False
    // (nothing done) when no preview is pending.
    bool Accept(WorkingDocument& doc);
    // The work image is shown again unchanged and the sliders go back to 255;
    // the work image and the undo ring are not touched.  False when no
    // preview is pending.
    bool Reject(WorkingDocument& doc);

    // Shows or hides the slider panel; returns the tool box's new height.
    int TogglePanel();
    bool PanelVisible() const { return panelVisible_; }

private:
    static std::size_t Index(ColourSlider s) { return static_cast<std::size_t>(s); }
    void BackToIdle();

    SliderPositions positions_{kNeutral, kNeutral, kNeutral, kNeutral, kNeutral, kNeutral};
    bool pending_ = false;
    bool panelVisible_ = false;  // hidden at start
};

// The colour-balance line's values: each position minus 255, in slider
// order ("20", "0", "-55", ...).
std::vector<std::string> SliderLogTexts(const SliderPositions& positions);
