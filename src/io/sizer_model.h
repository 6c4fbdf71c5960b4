#pragma once
// The image size dialog's behaviour: presets, a custom size typed in pixels
// or in percent of the current size, and the CD-booklet presets.  The dialog
// keeps its state between showings; only the first showing loads the
// current size into the fields unconditionally.
//
// The view forwards every user action here and shows the state back.  The
// text fields' digit limits are typing rules: the program itself may write
// a longer number (a picture 1200 high shows "1200"), so the view should
// limit typing with a validator rather than an input mask, which would cut
// such a text.

#include <optional>
#include <string>
#include <string_view>

struct PixelSize {
    int width = 0;
    int height = 0;
    friend bool operator==(const PixelSize&, const PixelSize&) = default;
};

class SizerModel {
public:
    // The radio group's items.
    enum Preset { k640x480 = 0, k800x600 = 1, k1024x768 = 2, kCustom = 3 };
    // The pop-up menu's CD-booklet presets.
    enum class CdPreset { Front, Back, FrontHalf };

    static constexpr int kWidthDigits = 4;    // mask "0999"
    static constexpr int kHeightDigits = 3;   // mask "099"
    static constexpr int kPercentDigits = 3;  // mask "099"

    // Every showing, with the size of the picture as displayed.  Idempotent
    // within one showing.
    void OnShow(PixelSize current);

    // Selecting a radio item (by the user or by the program).
    void SelectPreset(int index);
    // Focus entering any of the four text fields.
    void EnterField() { SelectPreset(kCustom); }

    // Typing into a field: the whole new text.  False, and the text stays as
    // it was, when it is not up to the field's number of digits.
    bool TypeWidth(std::string_view text);
    bool TypeHeight(std::string_view text);
    bool TypePercentWidth(std::string_view text);
    bool TypePercentHeight(std::string_view text);

    // Leaving a field.  An empty field is refused with the conversion
    // message (returned) and the previous result value stays.
    std::optional<std::string> LeaveWidth();
    std::optional<std::string> LeaveHeight();
    std::optional<std::string> LeavePercentWidth();
    std::optional<std::string> LeavePercentHeight();

    void SetPercentMode();
    void SetPixelMode();
    void ChooseCdPreset(CdPreset preset);
    // A custom size given whole, as a host without fields answers (the
    // command line's --size): custom item, pixel mode, the size as result.
    void SetCustomResult(PixelSize size);

    // State for the view.
    int Selected() const { return selected_; }
    bool PercentMode() const { return percentMode_; }
    bool PercentFieldsEnabled() const { return percentMode_; }
    const std::string& WidthText() const { return widthText_; }
    const std::string& HeightText() const { return heightText_; }
    const std::string& PercentWidthText() const { return pctWidthText_; }
    const std::string& PercentHeightText() const { return pctHeightText_; }
    // Label4: "Width " W "  Height " H.
    const std::string& CurrentSizeText() const { return currentText_; }
    PixelSize Current() const { return current_; }
    bool FirstShowing() const { return firstShowing_; }

    // The size the resize commands use after OK.
    PixelSize Result() const { return result_; }

private:
    void ChangeSelection(int index, bool forPercentMode);
    void WriteResultToFields();
    void RecomputeWidth();
    void RecomputeHeight();

    bool firstShowing_ = true;
    int selected_ = kCustom;
    bool percentMode_ = false;
    std::string widthText_, heightText_;
    std::string pctWidthText_ = "50", pctHeightText_ = "50";
    std::string currentText_;
    PixelSize current_;
    PixelSize result_;
};
