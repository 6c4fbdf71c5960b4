#pragma once
// The print dialog's behaviour and the page layout of the print command.
//
// The dialog puts the work image on one page at the size it has on the
// screen (times a scale factor), at a size in inches, stretched inside
// quarter-inch margins, or at the CD booklet's front and back sizes.  The
// model keeps the radio groups' choices between showings; the scale and the
// inch fields are recomputed on every showing.  The view forwards every user
// action here and shows the state back; the printer code asks
// PrintTargetRect where the picture goes once the printer is known.

#include <optional>
#include <string>
#include <string_view>

#include "io/sizer_model.h"

class QPainter;
class TFastDIB;
class WorkingDocument;

// What the dialog needs to know of the screen.
struct ScreenMetrics {
    int width = 0;  // pixels
    int ppiX = 96;  // pixels per inch
    int ppiY = 96;
};

// The printer after its orientation is set: pixels per inch and the
// printable page in printer pixels.
struct PrinterMetrics {
    int dpiX = 0;
    int dpiY = 0;
    int pageWidth = 0;
    int pageHeight = 0;
};

// Where the picture goes on the page, in printer pixels; right and bottom
// are one past the last pixel.
struct PrintRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    friend bool operator==(const PrintRect&, const PrintRect&) = default;
};

enum class PrintSizeMode { Screen = 0, Custom = 1, Stretch = 2, CdFront = 3, CdBack = 4 };

// The dialog's choices as numbers, read when OK was pressed.
struct PrintRequest {
    PrintSizeMode mode = PrintSizeMode::Screen;
    bool centre = false;
    bool landscape = false;
    bool frame = false;
    long double scale = 1;  // a scale of 0 is already 0.1
    long double wide = 0;   // inches; read only for the inch modes
    long double high = 0;
    ScreenMetrics screen;
};

// Larger print sizes are refused rather than handed to the printer.
constexpr int kMaxPrintPixels = 1000000;

class PrintModel {
public:
    enum Align { kTopLeft = 0, kCenter = 1 };
    enum Orientation { kPortrait = 0, kLandscape = 1 };
    enum class CdJacket { Front, Back };

    // Every showing: the scale from the screen width, the inch fields from
    // the image size at the screen's resolution.  `decimal` is the
    // separator the fields are written and read with.
    void OnShow(const ScreenMetrics& screen, PixelSize image, char decimal = '.');

    // rgSizeClick: the mode's controls, the frame flag, and for the CD
    // modes their sizes, landscape and "Center".  Out-of-range is ignored.
    void SelectSizeMode(int mode);
    void SelectAlign(int align);
    void SelectOrientation(int orientation);
    void SetKeepAspect(bool keep) { keepAspect_ = keep; }
    // The pop-up menu's "CD Jacket - Front" and "CD Jacket - Back".
    void ChooseCdJacket(CdJacket jacket);

    // Typing: the whole new text of the field.
    void TypeScale(std::string_view text) { scaleText_ = std::string(text); }
    void TypeWide(std::string_view text) { wideText_ = std::string(text); }
    void TypeHigh(std::string_view text) { highText_ = std::string(text); }
    // Leaving an inch field: with the aspect box ticked the other field
    // follows the image's aspect ratio.  A text that is not a number is
    // refused with the conversion message (returned) and changes nothing.
    std::optional<std::string> LeaveWide();
    std::optional<std::string> LeaveHigh();

    // State for the view.
    int SizeMode() const { return sizeMode_; }
    int AlignIndex() const { return align_; }
    int OrientationIndex() const { return orientation_; }
    bool KeepAspect() const { return keepAspect_; }
    bool Framed() const { return frame_; }
    bool ShowsScale() const { return sizeMode_ == 0; }
    bool ShowsInches() const { return sizeMode_ == 1 || sizeMode_ == 3 || sizeMode_ == 4; }
    const std::string& ScaleText() const { return scaleText_; }
    const std::string& WideText() const { return wideText_; }
    const std::string& HighText() const { return highText_; }
    char Decimal() const { return decimal_; }

    // The text SpeedButton1 shows.
    static std::string ScaleExplanation();

    // The choices as numbers for the print command; nullopt with `error`
    // set to the conversion message when a field it needs is no number.
    std::optional<PrintRequest> Request(std::string* error) const;

private:
    int sizeMode_ = 0;
    int align_ = kTopLeft;
    int orientation_ = kPortrait;
    bool keepAspect_ = true;
    bool frame_ = false;
    std::string scaleText_ = "1.0";
    std::string wideText_, highText_;
    PixelSize image_;
    ScreenMetrics screen_;
    char decimal_ = '.';
};

// The scale text for a screen this many pixels wide.
std::string ScaleForScreenWidth(int width, char decimal = '.');

// The target rectangle on the page for a picture of `image` pixels.  Nullopt
// with `error` set when the size comes to less than one or more than
// kMaxPrintPixels printer pixels either way, or the resolutions are unusable.
std::optional<PrintRect> PrintTargetRect(const PrintRequest& request, const PrinterMetrics& printer, PixelSize image,
                                         std::string* error);

// Draws the page: the picture stretched into `target` unchanged (nearest
// pixel), and with `frame` a black outline one device pixel wide on exactly
// the target's border pixels.
void PaintPrintPage(QPainter& painter, const TFastDIB& picture, const PrintRect& target, bool frame);

// The print command: the dialog, then the printer.  False when cancelled or
// refused (the message went through the host).
bool PrintCommand(WorkingDocument& doc, PrintModel& printing);
