#include "gradients/gradient_designer.h"

#include <functional>
#include <utility>

#include "core/number_format.h"
#include "document/working_document.h"
#include "log/log_template.h"
#include "io/image_files.h"

// The position is the style's number in SelectStyle, in the --gradient option and in the default
// index 1, so reordering the entries changes what those numbers select.
const std::array<GradientStyleItem, 8> kGradientStyleItems = {{
    {"vertical", TGradientStyle::gsVertical},
    {"vertical centre", TGradientStyle::gsVertCenter},
    {"horizontal", TGradientStyle::gsHorizontal},
    {"horizontal centre", TGradientStyle::gsHorizCenter},
    {"rectangle", TGradientStyle::gsRectangle},
    {"elliptic (oval)", TGradientStyle::gsElliptic},
    {"radial 1", TGradientStyle::gsRadial1},
    {"radial 2", TGradientStyle::gsRadial2},
}};

namespace {
constexpr TColor kNavy = 0x800000;
constexpr TColor kAqua = 0xFFFF00;

void SetError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}
}  // namespace

GradientDesigner::GradientDesigner() {
    // Size and style must match the initial field texts and cbStyle_ = 1, which is gsVertCenter in
    // the list.
    hGrad.SetSize(256, 256);
    hGrad.SetGradientStyle(TGradientStyle::gsVertCenter);
}

std::string_view GradientDesigner::StyleText() const {
    if (cbStyle_ < 0 || cbStyle_ >= static_cast<int>(kGradientStyleItems.size())) return {};
    return kGradientStyleItems[static_cast<std::size_t>(cbStyle_)].text;
}

bool GradientDesigner::EditSize(std::string& field, std::string_view text, bool width, std::string* error) {
    // Stored before any check, so the field keeps even a refused text. Typing 128 passes through
    // "1", which is ignored, then 12 and 128, which both resize the preview.
    field = std::string(text);
    if (text.empty()) return true;
    const auto v = ParseInt32(text);
    if (!v) {
        SetError(error, InvalidIntegerMessage(text));
        return false;
    }
    if (*v <= 1) return true;  // on the way to a longer number
    // The other side is the preview's present size, not the text in its field, which may be empty
    // or refused.
    const std::string tooLarge = width ? CheckPictureSize(*v, hGrad.Height()) : CheckPictureSize(hGrad.Width(), *v);
    if (!tooLarge.empty()) {
        SetError(error, tooLarge);
        return false;
    }
    if (width) hGrad.SetWidth(*v);
    else hGrad.SetHeight(*v);
    return true;
}

bool GradientDesigner::EditWide(std::string_view text, std::string* error) {
    return EditSize(meWide_, text, true, error);
}

bool GradientDesigner::EditHigh(std::string_view text, std::string* error) {
    return EditSize(meHigh_, text, false, error);
}

bool GradientDesigner::EditAngle(std::string_view text, std::string* error) {
    meAngle_ = std::string(text);
    if (text.empty()) return true;
    const auto v = ParseInt32(text);
    if (!v) {
        SetError(error, InvalidIntegerMessage(text));
        return false;
    }
    // No range check: the radial styles take the angle's sine and cosine, so 450 points the same
    // way as 90.
    hGrad.SetStartAngle(*v);
    return true;
}

void GradientDesigner::SelectStyle(int index) {
    if (index < 0 || index >= static_cast<int>(kGradientStyleItems.size())) return;
    cbStyle_ = index;
    hGrad.SetGradientStyle(kGradientStyleItems[static_cast<std::size_t>(index)].style);
}

void GradientDesigner::Default() {
    hGrad.SetBeginColor(kNavy);
    hGrad.SetEndColor(kAqua);
    hGrad.SetGradientStyle(TGradientStyle::gsVertCenter);
    hGrad.SetSize(256, 256);
    hGrad.SetStartAngle(0);
    // The preview's setters do not touch the texts or the list index, so these are reset by hand.
    meWide_ = "256";
    meHigh_ = "256";
    meAngle_ = "0";
    cbStyle_ = 1;
}

// The reference is to the preview's own bitmap, which a later render overwrites; a caller that
// keeps the picture must copy it.
const TFastDIB& CurrentGradient(GradientDesigner& g) { return g.hGrad.Paint(); }

namespace {

// The size edits take the picture's size as text, then the preview takes the
// size itself (the edits ignore sizes below 2).
void SizeDesignerTo(GradientDesigner& g, int width, int height) {
    // The width is checked against the height left from before, and a refusal is dropped here;
    // SetSize then sets both sides together.
    g.EditWide(std::to_string(width));
    g.EditHigh(std::to_string(height));
    g.hGrad.SetSize(width, height);
}

// The thumbnail receives the gradient.
void FillThumbnail(WorkingDocument& doc, GradientDesigner& g) {
    // A copy, so later edits in the designer leave the thumbnail as it was. The flags are set
    // before the host is told.
    CopySurface(CurrentGradient(g), g.Thumbnail);
    g.ThumbnailVisible = true;
    g.GradientExists = true;
    g.LabelRaised = true;
    doc.host().GradientReady(g.Thumbnail, g.ThumbnailHint);
}

}  // namespace

void RenderFirstGradient(WorkingDocument& doc, GradientDesigner& g) {
    SizeDesignerTo(g, doc.Display.Width(), doc.Display.Height());
    FillThumbnail(doc, g);
}

bool DesignGradient(WorkingDocument& doc, GradientDesigner& g, const std::function<void()>& paste) {
    SizeDesignerTo(g, doc.WorkImage.Width(), doc.WorkImage.Height());
    const bool ok = doc.host().RunGradientDialog(g, [&doc, &g, &paste] {
        if (paste) paste();
        else PasteGradientToImage(doc, g);
    });
    if (!ok) return false;  // the preview keeps what was changed; the thumbnail does not
    g.ThumbnailHint = "W: " + std::to_string(g.hGrad.Width()) + "  H: " + std::to_string(g.hGrad.Height()) +
                      " - Dbl Click to Paste into Image";
    FillThumbnail(doc, g);
    return true;
}

bool PasteGradientToImage(WorkingDocument& doc, GradientDesigner& g) {
    const TFastDIB& gradient = CurrentGradient(g);
    if (gradient.Empty()) {
        doc.host().ShowError("There is no gradient to paste: its size is " + std::to_string(g.hGrad.Width()) + " x " +
                             std::to_string(g.hGrad.Height()) + ".");
        return false;
    }
    doc.PushSnapshot();
    TFastDIB picture;
    CopySurface(gradient, picture);
    doc.TakeNewPicture(std::move(picture));  // LoadedImage too, so Reset returns to the gradient
    return true;
}

bool DrawGradientRoutine(WorkingDocument& doc, GradientDesigner& g) {
    // The family writes no line, so Draw Gradient logs only its own record.
    DesignGradient(doc, g);
    return PasteGradientToImage(doc, g);
}

GradientLogTexts GradientLogTextsOf(const GradientDesigner& g) {
    GradientLogTexts t;
    // Width, height and angle go out as typed, not as the preview's numbers.
    t.width = g.WideText();
    t.height = g.HighText();
    t.style = std::string(g.StyleText());
    t.beginColour = g.hGrad.BeginColor();
    t.endColour = g.hGrad.EndColor();
    t.angle = g.AngleText();
    return t;
}

bool ParseGradientOption(std::string_view text, GradientChoice& out, std::string* error) {
    std::array<std::string, 4> fields;
    std::size_t n = 0, start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        const std::string_view field = text.substr(start, comma == std::string_view::npos ? text.npos : comma - start);
        // A fifth field sets n to 5, which fails the count below. A trailing comma, as in
        // "1,800000,FFFF00,0,", also starts a fifth, empty field.
        if (n == fields.size()) {
            n = fields.size() + 1;
            break;
        }
        fields[n++] = std::string(field);
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    if (n != fields.size()) {
        SetError(error, "a gradient is STYLE,BEGIN,END,ANGLE (style 0-7, colours RRGGBB, angle in degrees), not \"" +
                            std::string(text) + "\"");
        return false;
    }
    // Filled apart from `out`, so a failed parse leaves the caller's choice unchanged.
    GradientChoice c;
    const auto style = ParseInt32(fields[0]);
    if (!style || *style < 0 || *style >= static_cast<int>(kGradientStyleItems.size())) {
        SetError(error, "the gradient style is a number from 0 to 7, not \"" + fields[0] + "\"");
        return false;
    }
    c.styleIndex = *style;
    for (int i = 1; i <= 2; ++i) {
        TColor colour = 0;
        if (!ParseHexColour(fields[static_cast<std::size_t>(i)], colour)) {
            SetError(error, "\"" + fields[static_cast<std::size_t>(i)] + "\" is not a colour RRGGBB");
            return false;
        }
        (i == 1 ? c.beginColour : c.endColour) = colour;
    }
    const auto angle = ParseInt32(fields[3]);
    if (!angle) {
        SetError(error, InvalidIntegerMessage(fields[3]));
        return false;
    }
    c.angle = *angle;
    out = c;
    return true;
}

void ApplyGradientChoice(GradientDesigner& designer, const GradientChoice& choice) {
    designer.SelectStyle(choice.styleIndex);
    designer.SetBeginColor(choice.beginColour);
    designer.SetEndColor(choice.endColour);
    // Goes through the edit so that the angle's text, which the log quotes, changes with the
    // preview. The size is left alone.
    designer.EditAngle(std::to_string(choice.angle));
}
