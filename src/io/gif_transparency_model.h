#pragma once
// TfGif's behaviour: 256 swatches showing the GIF's global colour table, the
// swatch clicked as the transparent colour, and the dialog's answer.

#include <vector>

#include "core/fast_dib.h"

class GifTransparencyModel {
public:
    static constexpr int kSwatches = 256;
    static constexpr int kNoChoice = 256;
    static constexpr int kSwatchSize = 16;
    static constexpr int kClientWidth = 346;
    static constexpr int kClientHeight = 314;

    enum class Answer {
        Transparent,  // Button1 (yes): the chosen colour becomes transparent
        Opaque,       // Button2 (none): no transparent colour
    };

    struct Rect {
        int left, top, width, height;
    };
    // Swatch i sits 16 to a row with a 1-pixel gap: left 6 + 17 (i mod 16),
    // top 4 + 17 (i div 16).
    static Rect SwatchRect(int i);

    // Before each showing: the table to paint.
    void SetColourTable(std::vector<TPixel24> table) { table_ = std::move(table); }
    const std::vector<TPixel24>& ColourTable() const { return table_; }
    // Entry i; past the table's end, entry 0 (black for an empty table).
    TPixel24 SwatchColour(int i) const;

    // A click at (x, y) in client coordinates chooses swatch
    // (x - 6) div 17 + ((y - 4) div 17) * 16.  A click that names no swatch
    // changes nothing.  Returns the previously chosen swatch (whose border
    // goes), or kNoChoice.
    int Click(int x, int y);
    // 0..255 once a swatch was clicked; kNoChoice until then.  Kept from one
    // save to the next.
    int ChosenIndex() const { return chosen_; }
    // The index the graphic control extension names: the low byte.
    int TransparentIndex() const { return chosen_ & 0xFF; }

    // The view records the button pressed before closing with true.
    void SetAnswer(Answer answer) { answer_ = answer; }
    Answer GetAnswer() const { return answer_; }

private:
    std::vector<TPixel24> table_;
    int chosen_ = kNoChoice;
    Answer answer_ = Answer::Transparent;
};
