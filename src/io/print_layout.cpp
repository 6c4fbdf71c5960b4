#include "io/print_layout.h"

#include <cmath>

#include <QImage>
#include <QPainter>
#include <QPen>

#include "core/fast_dib.h"
#include "core/number_format.h"
#include "core/pixel_math.h"
#include "document/working_document.h"

namespace {

// The fixed scale texts carry '.'; the fields are read with the locale's
// separator, so write them with it too.
std::string WithDecimal(std::string text, char decimal) {
    for (char& c : text)
        if (c == '.') c = decimal;
    return text;
}

std::optional<long double> ReadField(const std::string& text, char decimal, std::string* error) {
    const auto v = ParseFloat(text, decimal);
    if (!v && error) *error = InvalidFloatMessage(text);
    return v;
}

// Nearest printer pixel count, or nullopt when it is no usable size.
std::optional<int> PrinterPixels(long double v) {
    // The range is checked before rounding so that the integer can hold the result. The slack of
    // one lets 1000000.4 through, to be rounded to 1000000 and accepted below.
    if (!std::isfinite(v) || v < 0 || v > kMaxPrintPixels + 1) return std::nullopt;
    const std::int64_t n = RoundHalfEven(v);
    // A size such as 0.4 passes the first check but rounds to 0, so it is refused here.
    if (n < 1 || n > kMaxPrintPixels) return std::nullopt;
    return static_cast<int>(n);
}

}  // namespace

std::string ScaleForScreenWidth(int width, char decimal) {
    const char* text = "1.0";
    // Only these exact widths have a factor of their own; a width of 1920 keeps "1.0".
    switch (width) {
        case 640: text = "1.75"; break;
        case 800: text = "1.375"; break;
        case 1024: text = "1.083"; break;
        case 1152: text = "0.979"; break;
        default: break;
    }
    return WithDecimal(text, decimal);
}

void PrintModel::OnShow(const ScreenMetrics& screen, PixelSize image, char decimal) {
    screen_ = screen;
    image_ = image;
    decimal_ = decimal;
    scaleText_ = ScaleForScreenWidth(screen.width, decimal);
    // A screen that reports no resolution is taken as the common 96.
    const long double px = screen.ppiX > 0 ? screen.ppiX : 96;
    const long double py = screen.ppiY > 0 ? screen.ppiY : 96;
    // An image 1920 pixels wide on a screen of 96 pixels per inch comes to 20 inches.
    wideText_ = FormatFixed2(image.width / px, decimal);
    highText_ = FormatFixed2(image.height / py, decimal);
}

void PrintModel::SelectSizeMode(int mode) {
    if (mode < 0 || mode > 4) return;
    sizeMode_ = mode;
    // Cleared for each valid mode and set again below only for the CD covers, so leaving a cover
    // mode drops the outline. Landscape and centring stay as the cover mode set them.
    frame_ = false;
    if (mode == 3 || mode == 4) {
        wideText_ = WithDecimal(mode == 3 ? "9.5" : "5.875", decimal_);
        highText_ = WithDecimal(mode == 3 ? "4.75" : "4.625", decimal_);
        orientation_ = kLandscape;
        align_ = kCenter;
        // The frame outlines the cover so that it can be cut out.
        frame_ = true;
    }
}

void PrintModel::SelectAlign(int align) {
    if (align == kTopLeft || align == kCenter) align_ = align;
}

void PrintModel::SelectOrientation(int orientation) {
    if (orientation == kPortrait || orientation == kLandscape) orientation_ = orientation;
}

// Shares SelectSizeMode with the radio group, so the menu sets the same sizes, orientation,
// alignment and frame.
void PrintModel::ChooseCdJacket(CdJacket jacket) { SelectSizeMode(jacket == CdJacket::Front ? 3 : 4); }

std::optional<std::string> PrintModel::LeaveWide() {
    // With the aspect box unticked the text is not checked here; Request finds a bad number later.
    if (!keepAspect_) return std::nullopt;
    std::string error;
    const auto w = ReadField(wideText_, decimal_, &error);
    if (!w) return error;
    // Without a real image size there is no ratio to use, and the other field keeps its text.
    if (image_.width > 0 && image_.height > 0) {
        // For an 800 x 600 image, a width of 4 gives 600 / 800 * 4 = 3 inches of height.
        const float v = static_cast<float>(image_.height) / static_cast<float>(image_.width) * static_cast<float>(*w);
        highText_ = FormatFixed2(v, decimal_);
    }
    return std::nullopt;
}

std::optional<std::string> PrintModel::LeaveHigh() {
    if (!keepAspect_) return std::nullopt;
    std::string error;
    const auto h = ReadField(highText_, decimal_, &error);
    if (!h) return error;
    if (image_.width > 0 && image_.height > 0) {
        // The inverse ratio of LeaveWide: for the same 800 x 600 image, a height of 3 gives a
        // width of 4.
        const float v = static_cast<float>(image_.width) / static_cast<float>(image_.height) * static_cast<float>(*h);
        wideText_ = FormatFixed2(v, decimal_);
    }
    return std::nullopt;
}

std::string PrintModel::ScaleExplanation() {
    return std::string("The scaling factor is only used for Match Screen Size printing.") + '\r' +
           "Translating screen size " + "to printer size is not an exact process.  On my 800 x 600 system " +
           "I must use the 1.375 scaling to get a close approximation " +
           "of what I see on the screen to what is printed, otherwise " +
           "the printed image is very small.  You can adjust this to " +
           "whatever seems to work on your particular printer, probably " + "a value between 1 and 2.";
}

std::optional<PrintRequest> PrintModel::Request(std::string* error) const {
    PrintRequest r;
    // The cast relies on SelectSizeMode letting in only 0 to 4, which are the enum's values.
    r.mode = static_cast<PrintSizeMode>(sizeMode_);
    r.centre = align_ == kCenter;
    r.landscape = orientation_ == kLandscape;
    r.frame = frame_;
    r.screen = screen_;
    // The scale is read in every mode, the inch fields only in the modes that show them.
    const auto s = ReadField(scaleText_, decimal_, error);
    if (!s) return std::nullopt;
    // A scale of zero would make a picture of no pixels, which PrinterPixels refuses. A negative
    // scale is passed on and refused there.
    r.scale = *s == 0 ? 0.1L : *s;
    if (ShowsInches()) {
        const auto w = ReadField(wideText_, decimal_, error);
        if (!w) return std::nullopt;
        const auto h = ReadField(highText_, decimal_, error);
        if (!h) return std::nullopt;
        r.wide = *w;
        r.high = *h;
    }
    return r;
}

std::optional<PrintRect> PrintTargetRect(const PrintRequest& request, const PrinterMetrics& printer, PixelSize image,
                                         std::string* error) {
    auto refuse = [error](const char* text) -> std::optional<PrintRect> {
        if (error) *error = text;
        return std::nullopt;
    };
    if (printer.dpiX <= 0 || printer.dpiY <= 0 || printer.pageWidth <= 0 || printer.pageHeight <= 0)
        return refuse("The printer reports no usable page size or resolution.");
    const long double dx = printer.dpiX, dy = printer.dpiY;
    // The quarter-inch margin is 150 pixels at 600 dots per inch. Each axis has its own, because
    // the two resolutions may differ.
    const int mx = static_cast<int>(RoundHalfEven(dx * 0.25L));
    const int my = static_cast<int>(RoundHalfEven(dy * 0.25L));

    std::optional<int> w, h;
    switch (request.mode) {
        case PrintSizeMode::Screen: {
            const long double sx = request.screen.ppiX > 0 ? request.screen.ppiX : 96;
            const long double sy = request.screen.ppiY > 0 ? request.screen.ppiY : 96;
            // Image pixels over screen resolution give inches: 960 pixels at 96 are 10 inches, or
            // 6000 printer pixels at 600 dots per inch, and a scale of 1.375 makes that 8250.
            w = PrinterPixels(dx * image.width / sx * request.scale);
            h = PrinterPixels(dy * image.height / sy * request.scale);
            break;
        }
        case PrintSizeMode::Custom:
        case PrintSizeMode::CdFront:
        case PrintSizeMode::CdBack:
            w = PrinterPixels(request.wide * dx);
            h = PrinterPixels(request.high * dy);
            break;
        case PrintSizeMode::Stretch:
            // On a page narrower than its two margins this is negative, which PrinterPixels turns
            // into a refusal.
            w = PrinterPixels(static_cast<long double>(printer.pageWidth) - 2 * mx);
            h = PrinterPixels(static_cast<long double>(printer.pageHeight) - 2 * my);
            break;
    }
    if (!w || !h)
        return refuse(
            "The picture cannot be printed at that size: it must come to at least 1 and at most "
            "1000000 printer pixels each way.");

    PrintRect r;
    if (request.centre) {
        // The size is not cut to the page. A picture 1400 wide on a page of 1000 gets a left edge
        // of -200 and runs over equally on both sides.
        r.left = (printer.pageWidth - *w) / 2;  // truncates toward zero, as div does
        r.top = (printer.pageHeight - *h) / 2;
    } else {
        r.left = mx;
        r.top = my;
    }
    r.right = r.left + *w;
    r.bottom = r.top + *h;
    return r;
}

void PaintPrintPage(QPainter& painter, const TFastDIB& picture, const PrintRect& target, bool frame) {
    // Paired with the restore at the end, so the caller's hints, pen and brush come back as they
    // were.
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // A PDF would otherwise hold the picture as JPEG, blurring a tile's pixels.
    painter.setRenderHint(QPainter::LosslessImageRendering, true);
    // Built from position and size, because QRect's own right and bottom mean the last pixel, not
    // one past it as in PrintRect.
    const QRect rect(target.left, target.top, target.Width(), target.Height());
    if (!picture.Empty()) painter.drawImage(rect, picture.ConstView());
    // Drawn after the picture, so the outline covers its border pixels. A target only one pixel
    // wide or high is filled instead, since its outline would have a size of zero.
    if (frame) {
        QPen pen(Qt::black);
        pen.setWidth(1);
        pen.setStyle(Qt::SolidLine);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        // A stroked QRect covers one pixel more than its size each way.
        if (target.Width() > 1 && target.Height() > 1)
            painter.drawRect(QRect(target.left, target.top, target.Width() - 1, target.Height() - 1));
        else painter.fillRect(rect, Qt::black);
    }
    painter.restore();
}

bool PrintCommand(WorkingDocument& doc, PrintModel& printing) {
    Host& host = doc.host();
    const PixelSize image{doc.WorkImage.Width(), doc.WorkImage.Height()};
    if (!host.RunPrintDialog(printing, image)) return false;
    std::string error;
    const auto request = printing.Request(&error);
    if (!request) {
        host.ShowError(error);
        return false;
    }
    if (!host.PrintPicture(doc.WorkImage, *request, &error)) {
        if (!error.empty()) host.ShowError(error);
        return false;
    }
    host.ReportOutcome("Printed");
    return true;
}
