#pragma once
// The gradient designer (TfGradient's model) and the main-window commands
// around it.  The designer's preview control `hGrad` is the program's one
// gradient renderer: its bitmap is the current gradient that is pasted,
// merged, shown in the thumbnail and named in the log.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "gradients/gradient_renderer.h"
#include "log/gradient_log_texts.h"

class WorkingDocument;

struct GradientStyleItem {
    std::string_view text;  // as the style list shows it (and the log quotes it)
    TGradientStyle style;
};
// The style list `cbStyle`, in list order.
extern const std::array<GradientStyleItem, 8> kGradientStyleItems;

class GradientDesigner {
public:
    // The dialog as created: 256 x 256, vertical centre, navy to aqua, angle 0.
    GradientDesigner();

    // The preview and the current gradient.
    TVornGradient hGrad;

    // What the fields show.
    const std::string& WideText() const { return meWide_; }
    const std::string& HighText() const { return meHigh_; }
    const std::string& AngleText() const { return meAngle_; }
    int StyleIndex() const { return cbStyle_; }
    std::string_view StyleText() const;

    // The fields' change handlers.  The text is kept as typed; an empty text
    // or a size of 1 or less changes nothing.  False with `error` set (the
    // message for the user) when the text is not a whole number or the size
    // is too large; the preview then keeps its value.
    bool EditWide(std::string_view text, std::string* error = nullptr);
    bool EditHigh(std::string_view text, std::string* error = nullptr);
    bool EditAngle(std::string_view text, std::string* error = nullptr);
    // cbStyleChange: an index outside 0 to 7 (no selection) changes nothing.
    void SelectStyle(int index);
    // A colour confirmed in the colour dialog (bFromCl, bClTo).
    void SetBeginColor(TColor c) { hGrad.SetBeginColor(c); }
    void SetEndColor(TColor c) { hGrad.SetEndColor(c); }
    // bDefault: the settings the dialog is created with.
    void Default();

    // The main window's gradient parts.
    TFastDIB Thumbnail;  // imGrad's picture
    bool ThumbnailVisible = false;
    std::string ThumbnailHint;    // set when the designer is closed with OK
    bool GradientExists = false;  // PasteToImage1 and MergeWithImage1 enabled
    bool LabelRaised = false;     // Lbl3D1 raised

private:
    bool EditSize(std::string& field, std::string_view text, bool width, std::string* error);

    std::string meWide_ = "256";
    std::string meHigh_ = "256";
    std::string meAngle_ = "0";
    int cbStyle_ = 1;
};

// The current gradient: the preview's bitmap, rendered first if it is not up
// to date.  Merge Gradient and the thumbnail take it from here.
const TFastDIB& CurrentGradient(GradientDesigner& g);

// The deferred start-up step: the designer at the display's size renders the
// first gradient, which fills the thumbnail, enables Paste to Image and Merge
// with Image and raises the thumbnail's label.
void RenderFirstGradient(WorkingDocument& doc, GradientDesigner& g);

// Design1Click: the designer opens modally at the work image's size; closed
// with OK, the thumbnail takes the gradient (the Gradient menu's row then
// logs "Design Gradient, Width ...").  True when closed with OK.  The
// designer's Paste button runs `paste` (by default PasteGradientToImage; the
// Gradient menu's row passes its Paste to Image row, which logs its line).
bool DesignGradient(WorkingDocument& doc, GradientDesigner& g, const std::function<void()>& paste = {});

// PasteToImage1Click (also bPstGrad, the designer's bPaste and a double-click
// on imGrad): the current gradient becomes the whole new picture, with an undo
// snapshot.  False when there is no gradient to paste (a message was shown).
// (The command's row writes its log line.)
bool PasteGradientToImage(WorkingDocument& doc, GradientDesigner& g);

// Effect 48, Draw Gradient: the designer, then the paste whatever the designer
// was closed with; only the effect's own record is logged (by the dispatch).
bool DrawGradientRoutine(WorkingDocument& doc, GradientDesigner& g);

// The designer's texts for the Draw Gradient record and the log's first line.
GradientLogTexts GradientLogTextsOf(const GradientDesigner& g);

// The command line's --gradient STYLE,BEGIN,END,ANGLE: the style's index in
// the designer's list (0-7), the colours as RRGGBB, the angle in degrees.
struct GradientChoice {
    int styleIndex = 1;
    TColor beginColour = 0x800000;
    TColor endColour = 0xFFFF00;
    std::int32_t angle = 0;
};
bool ParseGradientOption(std::string_view text, GradientChoice& out, std::string* error);
// Sets the designer as a user would in the dialog.
void ApplyGradientChoice(GradientDesigner& designer, const GradientChoice& choice);
