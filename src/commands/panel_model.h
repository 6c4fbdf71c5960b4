#pragma once
// The tool box's parameter panel as plain state: every control's text,
// caption, checked state and visibility.  The Qt tool box shows this state
// and forwards edits into it; Apply reads the fields back from here.
//
// The "Use Peaks" and wrap check boxes have no state of their own here: their
// checked states are the document's UsePeaks and WrapAround, which the sine
// wave routines read, so the two can never disagree.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class WorkingDocument;

// An edit field with the label beside it (eAmtMain with lblMain, ...).
struct PanelEdit {
    std::string text;
    std::string label;
    bool visible = false;
};

struct PanelCheckBox {
    std::string caption;
    bool checked = true;
    bool visible = false;
};

struct PanelScrollBar {
    int min = 0;
    int max = 100;
    int position = 0;
    int largeChange = 16;
    bool visible = false;
};

class PanelModel {
public:
    // `decimal` is the separator for showing and reading numbers: the
    // window passes the locale's, the command line '.'.
    explicit PanelModel(WorkingDocument& doc, char decimal = '.');

    WorkingDocument& doc() { return *doc_; }
    char DecimalSeparator() const { return decimal_; }
    void SetDecimalSeparator(char decimal) { decimal_ = decimal; }

    // Controls.
    std::string lblEffect;
    PanelEdit eAmtMain{"250", "", false};   // with lblMain
    PanelEdit eAmtSecond{"64", "", false};  // with lblSecond
    PanelEdit ePeaks2{"3", "", false};      // with lblPeaks2
    PanelEdit eHeight2{"64", "", false};    // with lblHeight2
    PanelEdit eYPos{"24", "Y Pos", false};  // with lYPos
    bool ckbxPeaksVisible = false;          // "Use Peaks"
    bool ckbxWrapVisible = false;
    PanelCheckBox cbBump{"Bump Map", true, false};
    PanelScrollBar sbLR, sbUD;
    bool lblBtnVisible = false;
    std::string lblBtn = "Brush Color is the Button Color, Pen Color the Shadow";
    std::string lblHelp;
    bool lblHelpVisible = true;
    bool btnDefaultVisible = false;

    static constexpr std::string_view kUsePeaksCaption = "Use Peaks";
    bool PeaksChecked() const;
    bool WrapChecked() const;
    // A click on "Use Peaks": the new state, then the panel again so the main
    // field switches between the peaks and the wavelength value.
    void SetPeaksChecked(bool checked);
    void SetWrapChecked(bool checked);

    // Fills, labels and shows the fields of effect n (-1: none), shows the
    // name on lblEffect and in status panel 4 ("Idle..." when empty).
    void ConfigurePanel(int n, std::string_view name);
    void HideParameterFields();
    // The "D" button: the current effect's values back to their defaults,
    // then the panel again with the effect list's name.
    void DefaultClick();

    // Whether effect n has fields on the panel (a row of the configuration).
    static bool HasParameters(int n);

    // Reads effect n's fields into the store in the dispatch's order.  A field
    // that is not a number shows the conversion message and stops; values
    // read before it keep their new values.  False on such a failure.
    bool StoreFields(int n);

private:
    WorkingDocument* doc_;
    char decimal_;
};

// The stored values besides EffectVals[n] that effect n reads and that its
// "D" button restores (settings keys, e.g. "UDPeakVal" or "EffectVals15").
std::vector<std::string_view> DefaultExtrasOf(int n);
