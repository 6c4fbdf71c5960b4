#pragma once
// The select tool's choices (copy to the clipboard, copy to the buffer, crop),
// the floating paste ("Paste As Selection") and Paste Transparent.  Like the
// drawing tools they work on the document's display copy and copy it back
// over the work image when they are done.

#include <array>
#include <string>
#include <string_view>

#include "core/colour.h"
#include "core/fast_dib.h"

class WorkingDocument;
class DrawingTools;

// --- TfSelect -------------------------------------------------------------
// The dialog's results, by button.
enum class SelectResult : int { CopyToClipboard = 1, Cancel = 2, Crop = 6, CopyToBuffer = 7 };

struct SelectButtonInfo {
    std::string_view name;     // "bCopy2"
    std::string_view caption;  // the button's text
    SelectResult result;
};
extern const std::array<SelectButtonInfo, 4> kSelectButtons;

// The pixels of the rectangle between the corners (x1, y1) and (x2, y2),
// whichever way the drag went, never mirrored: columns min .. max - 1 and
// rows min .. max - 1, clipped to `display`.
TFastDIB SelectionPixels(const TFastDIB& display, int x1, int y1, int x2, int y2);

// The select tool's release (DrawingTools::onSelectRelease): asks the host's
// TfSelect, removes the rubber band, then copies, crops or does nothing, and
// logs the choice.  The press already took the undo snapshot.
void SelectRelease(WorkingDocument& doc, DrawingTools& tools, int x1, int y1, int x2, int y2);
// The same after the dialog answered `result` (the band already removed).
void ApplySelection(WorkingDocument& doc, SelectResult result, int x1, int y1, int x2, int y2);

// --- Paste As Selection -------------------------------------------------------
// Inverts every other pixel along the edge of `picture` (the dotted xor focus
// rectangle); drawing it twice gives the picture back.
void DrawFocusRect(TFastDIB& picture);

class FloatingPaste {
public:
    // AsSelection1Click: takes the clipboard's picture (replacing a floating
    // one), marks its edge and places it at the picture's top-left corner.
    // False, with nothing changed, when the clipboard holds no picture.
    bool Start(WorkingDocument& doc);

    bool Floating() const { return floating_; }
    // What the floating panel shows: the clipboard picture with its edge
    // marked.
    const TFastDIB& Picture() const { return picture_; }
    // The panel's place relative to the picture's top-left corner.
    int Left() const { return left_; }
    int Top() const { return top_; }
    void MoveTo(int left, int top);
    // Timer1's read-out for status panel 4.
    std::string PositionText() const;
    // The position timer runs while a paste floats.
    bool TimerEnabled() const { return floating_; }

    // imPasteMouseDown: the drag starts; the next move over the floating
    // picture stamps it in.
    void Press();
    bool Moved() const { return moved_; }
    // imPasteMouseMove: whether this move stamps the paste in (it was
    // pressed).  The Paste As Selection row's routine stamps it and writes
    // its line.
    bool StampDue() const { return floating_ && moved_; }
    // Snapshot, the picture onto the display at its place (clipped; across
    // the edges with Wrap Tools), the display into the work image.  Left()
    // and Top() are then the picture pixel it starts on, which the line
    // records.  Writes no log line.
    void Stamp(WorkingDocument& doc);

private:
    TFastDIB picture_;
    bool floating_ = false;
    bool moved_ = false;
    int left_ = 0, top_ = 0;
};

// --- Paste Transparent ----------------------------------------------------------
enum class TransparentChoice { Normal, Pen, Custom };

// TfTrans: which colour is left out and whether the clip is stretched to the
// picture first.  Its settings stay from one use to the next.
class TransparentPasteModel {
public:
    TransparentChoice Choice = TransparentChoice::Normal;  // rbNorm, rbPen, rbCustom
    TColor Swatch = RGBColour(0, 0, 0);                    // Shape1: the colour left out
    bool ReSize = true;                                    // cbReSize
    TColor CustomColour = RGBColour(0, 0, 0);              // ColorDialog1's colour
    TColor Captured = RGBColour(0, 0, 0);                  // the clip's bottom-left pixel
    TColor PenColour = RGBColour(0, 0, 0);                 // the tool box's pen

    // Before showing: the captured colour and the pen; the swatch follows the
    // checked choice.
    void Preset(TColor captured, TColor pen);
    void ChooseNormal();  // rbNormClick
    void ChoosePen();     // rbPenClick
    void ChooseCustom();  // rbCustomClick
    // Shape1MouseDown: with the custom choice, `chosen` (the colour dialog's
    // answer, if confirmed) becomes ColorDialog1's colour and the swatch.
    void SwatchChosen(TColor chosen);
    bool SwatchPicksColour() const { return Choice == TransparentChoice::Custom; }
};

// Draws `clip` onto `target` at (0, 0), leaving out every pixel that has
// exactly the colour `leaveOut`; what lies beyond the target is cut off.
void DrawTransparent(TFastDIB& target, const TFastDIB& clip, TPixel24 leaveOut);

// Transparent1Click, with the dialog's settings kept in `model`.  False when
// the clipboard holds no picture or the dialog was cancelled (then nothing
// changed and no snapshot was taken).
bool PasteTransparentCommand(WorkingDocument& doc, TransparentPasteModel& model);

// Log line templates (log/log_template.h): written by the commands here,
// read back by the log's replay.
inline constexpr std::string_view kSelectLogLine =
    "Select Area From Left {i:x1} Top {i:y1}, Right {i:x2} Bottom {i:y2}, {s:what}";
