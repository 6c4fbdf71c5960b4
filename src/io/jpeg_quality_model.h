#pragma once
// TfJPGComp's behaviour: the quality field "eCVal" and the slider "sbCVal"
// (0..100) kept in step, the default button, and the last confirmed value;
// beside them the WebP files' "Lossless" choice (on at every start: a tile
// keeps its exact pixels), confirmed and cancelled with the quality.

#include <optional>
#include <string>
#include <string_view>

#include "document/settings.h"

class JpegQualityModel {
public:
    static constexpr int kMin = 0;
    static constexpr int kMax = 100;
    static constexpr int kDefault = 90;
    static constexpr int kSmallChange = 1;
    static constexpr int kLargeChange = 10;

    // The field was edited.  Empty text does nothing; a whole number is
    // clamped to 0..100 (the field then shows the bound) and moves the
    // slider.  Any other text leaves the slider and gives the conversion
    // message to show.
    std::optional<std::string> EditText(std::string_view text);
    // The slider moved: the field shows its position.
    void MoveSlider(int position);
    // Button1: the field becomes "90".
    void Default() { EditText("90"); }
    // OK keeps the slider's position (and the lossless choice) as the
    // confirmed values; Cancel puts both back.
    void Confirm() {
        confirmed_ = position_;
        confirmedLossless_ = lossless_;
    }
    void Cancel() {
        MoveSlider(confirmed_);
        lossless_ = confirmedLossless_;
    }

    // The "Lossless" check box, which WebP files follow.
    void SetLossless(bool on) { lossless_ = on; }
    bool Lossless() const { return lossless_; }
    bool ConfirmedLossless() const { return confirmedLossless_; }
    // Asked while a WebP file is saved (the quality then only counts when
    // lossless is off), or from the Options menu for both formats.
    void SetAskingForWebp(bool on) { askingForWebp_ = on; }
    bool AskingForWebp() const { return askingForWebp_; }

    const std::string& Text() const { return text_; }
    int Position() const { return position_; }
    int Confirmed() const { return confirmed_; }

    // The field's text is what the settings file keeps.  Text that is not a
    // usable number is ignored; the confirmed value stays 90 either way.
    void Restore(const JpegDialogSettings& settings);
    JpegDialogSettings Settings() const { return JpegDialogSettings{text_}; }

private:
    std::string text_ = "90";
    int position_ = kDefault;
    int confirmed_ = kDefault;
    bool lossless_ = true;
    bool confirmedLossless_ = true;
    bool askingForWebp_ = false;
};
