#pragma once
// The text tool: the dialog TfText as a model, the rendering of a floating
// preview of the text, and the stamp that writes it onto the display copy
// and copies the display over the work image.
//
// Text is laid out as classic multi-line text output does it: lines split at
// line breaks, no word wrapping, characters taken literally; each line is
// aligned within the measured box, which is as wide as the widest line plus
// the font's widest character (room for overhanging italic letters).  Text is
// drawn without antialiasing, so the preview's background colour can be left
// out exactly.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QFont>

#include "core/colour.h"
#include "core/fast_dib.h"

class WorkingDocument;
class DrawingTools;

// One lbFonts item: a font family and the type flags the enumeration gave
// (kTrueTypeFont alone marks a TrueType font).
struct FontEntry {
    std::string name;
    int typeFlags = 0;
};
inline constexpr int kTrueTypeFont = 4;
bool IsTrueType(const FontEntry& font);

// lbSize's items, and lbStyle's.
extern const std::array<std::string_view, 54> kTextSizes;
extern const std::array<std::string_view, 4> kTextStyles;
// "Normal", "Bold", "Italic", "Bold Italic" for style index 0..3.
std::string_view StyleLogName(int styleIndex);

// The screen's font families, sorted, with their type flags (needs the
// QGuiApplication).
std::vector<FontEntry> ScreenFonts();
// A font family's name without the foundry tag that the font list adds when
// several foundries offer it: "C059 [UKWN]" is "C059".
std::string FontFamilyName(std::string_view family);

class TextDialogModel {
public:
    // FormCreate: the font list (sorted here) and every start value.
    void FormCreate(std::vector<FontEntry> fonts);

    // Controls.
    std::vector<FontEntry> Fonts;            // lbFonts
    int FontIndex = -1;                      // lbFonts' selection, -1 for none
    std::string FontName = "MS Sans Serif";  // eFontName
    int StyleIndex = 0;                      // lbStyle's selection and the style index
    std::string StyleText;                   // eStyle
    std::string SizeText = "8";              // eSize
    int SizeIndex = 3;                       // lbSize's selection
    std::string Text = "Your Text Here";     // Memo1
    int Alignment = 0;                       // RadioGroup1: 0 left, 1 centre, 2 right
    TColor Colour = RGBColour(0, 0, 0);      // bColor

    // The sample panel tPnl1.
    std::string SampleFontName = "MS Sans Serif";
    int SampleSize = 8;
    int SampleStyle = 0;
    TColor SampleColour = RGBColour(0, 0, 0);
    std::string SampleText = "Your Text Here";

    // Handlers.  Those that update the sample return the conversion error
    // message when the size text is not a whole number (the sample then
    // keeps its old size).
    std::optional<std::string> FontsClick(int index);  // lbFontsClick
    std::optional<std::string> StyleClick(int index);  // lbStyleClick
    std::optional<std::string> SizeClick(int index);   // lbSizeClick
    void SizeChange(std::string_view text);            // eSizeChange
    void FontNameChange(std::string_view text);        // eFontNameChange
    void MemoChange(std::string_view text);            // Memo1Change
    void AlignmentClick(int index);                    // RadioGroup1Click
    void ColourChange(TColor colour);                  // bColorChange
    std::optional<std::string> UpdateSample();

    // The sample's font as a QFont (points, bold and italic, no
    // antialiasing).
    QFont SampleFont() const;
};

// The text's layout in `font`: the box (width, height) and each line's left
// edge and baseline inside it.
struct TextLayout {
    int width = 0, height = 0;
    struct Line {
        std::string text;
        int x = 0, baseline = 0;
    };
    std::vector<Line> lines;
};
TextLayout LayOutText(std::string_view text, const QFont& font, int alignment);
// Draws the laid-out text onto `target` with its box at (left, top), in
// `colour`, without a background.
void DrawText(TFastDIB& target, const TextLayout& layout, const QFont& font, TColor colour, int left, int top);

class TextTool {
public:
    explicit TextTool(WorkingDocument& doc);

    // The dialog, kept between uses.
    TextDialogModel Dialog;

    // DrawingTools::onTextPress: the dialog; on OK the floating text is
    // rendered and placed at (x, y).  False when cancelled.  `tools` gets
    // TextPending.
    bool Start(DrawingTools& tools, int x, int y);

    bool Pending() const { return pending_; }
    bool Dragging() const { return dragging_; }
    // The floating preview: the rendered text on its background, which is
    // black for white text and white otherwise; shown with the background
    // left out.
    const TFastDIB& Preview() const { return preview_; }
    TColor Background() const { return background_; }
    const TextLayout& Layout() const { return layout_; }
    int Left() const { return left_; }
    int Top() const { return top_; }

    // imTextMouseMove: (x, y) relative to the floating image; its centre
    // follows the mouse.  Status panels 2 and 3 show its place.
    void DragMove(int x, int y);
    // imTextMouseDown: writes the text onto the display at the floating
    // image's place, copies the display into the work image, logs.
    void Stamp(DrawingTools& tools);

    // The log line for a stamp at (x, y).
    std::string LogLine(int x, int y) const;

private:
    WorkingDocument& doc_;
    TFastDIB preview_;
    TColor background_ = RGBColour(255, 255, 255);
    TextLayout layout_;
    QFont font_;
    std::string text_;
    bool pending_ = false;
    bool dragging_ = false;
    int left_ = 0, top_ = 0;
};

// Log line templates (log/log_template.h): written by the commands here,
// read back by the log's replay.
inline constexpr std::string_view kTextStampLogLine =
    "Text Tool, Font {s:font}, Size {i:size}, Color {c:colour}, Style {s:style} \"{*:text}\" , Location X {i:x} Y "
    "{i:y}";
