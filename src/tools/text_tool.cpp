#include "tools/text_tool.h"

#include <algorithm>

#include <QFontDatabase>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include "core/qt_text.h"
#include "core/number_format.h"
#include "core/text_case.h"
#include "document/working_document.h"
#include "log/log_template.h"
#include "log/log_text.h"
#include "tools/drawing_tools.h"
#include "tools/wrap.h"

const std::array<std::string_view, 54> kTextSizes = {
    "2",  "4",  "6",  "8",   "9",   "10",  "11",  "12",  "14",  "16",  "18",  "20", "22", "24",
    "26", "28", "30", "32",  "34",  "36",  "38",  "40",  "42",  "44",  "46",  "48", "50", "52",
    "54", "56", "58", "60",  "62",  "64",  "68",  "70",  "72",  "74",  "76",  "78", "80", "82",
    "86", "90", "96", "100", "110", "120", "132", "144", "156", "168", "180", "220"};

const std::array<std::string_view, 4> kTextStyles = {"Regular", "Bold", "Italic", "Bold Italic"};

namespace {

std::string Num(int v) { return std::to_string(v); }

// Points beyond this would ask for previews of many megabytes per letter.
constexpr int kLargestPointSize = 1000;

}  // namespace

bool IsTrueType(const FontEntry& font) { return font.typeFlags == kTrueTypeFont; }

std::string_view StyleLogName(int styleIndex) {
    switch (styleIndex) {
        case 1: return "Bold";
        case 2: return "Italic";
        case 3: return "Bold Italic";
        default: return "Normal";
    }
}

std::string FontFamilyName(std::string_view family) {
    // "C059 [UKWN]": a family offered by several foundries carries the
    // foundry's tag; the family's own name is the part before it.
    if (family.size() > 3 && family.back() == ']') {
        const auto open = family.rfind(" [");
        if (open != std::string_view::npos && open > 0) return std::string(family.substr(0, open));
    }
    return std::string(family);
}

std::vector<FontEntry> ScreenFonts() {
    std::vector<FontEntry> fonts;
    for (const QString& family : QFontDatabase::families()) {
        // Outline fonts count as TrueType; bitmap fonts as raster fonts.
        const int flags = QFontDatabase::isSmoothlyScalable(family) ? kTrueTypeFont : 1;
        fonts.push_back({FontFamilyName(StdText(family)), flags});
    }
    return fonts;
}

// --- TfText ----------------------------------------------------------------------

void TextDialogModel::FormCreate(std::vector<FontEntry> fonts) {
    std::sort(fonts.begin(), fonts.end(), [](const FontEntry& a, const FontEntry& b) { return a.name < b.name; });
    fonts.erase(std::unique(fonts.begin(), fonts.end(),
                            [](const FontEntry& a, const FontEntry& b) { return a.name == b.name; }),
                fonts.end());
    Fonts = std::move(fonts);
    StyleIndex = 0;
    SizeIndex = 3;
    Text = "Your Text Here";
    FontIndex = -1;
    for (std::size_t i = 0; i < Fonts.size(); ++i)
        if (Fonts[i].name == "MS Sans Serif") FontIndex = static_cast<int>(i);
}

std::optional<std::string> TextDialogModel::FontsClick(int index) {
    if (index < 0 || index >= static_cast<int>(Fonts.size())) return std::nullopt;
    FontIndex = index;
    FontName = Fonts[static_cast<std::size_t>(index)].name;
    return UpdateSample();
}

std::optional<std::string> TextDialogModel::StyleClick(int index) {
    if (index < 0 || index >= static_cast<int>(kTextStyles.size())) return std::nullopt;
    StyleText = std::string(kTextStyles[static_cast<std::size_t>(index)]);
    StyleIndex = index;
    return UpdateSample();
}

std::optional<std::string> TextDialogModel::SizeClick(int index) {
    if (index < 0 || index >= static_cast<int>(kTextSizes.size())) return std::nullopt;
    SizeIndex = index;
    SizeText = std::string(kTextSizes[static_cast<std::size_t>(index)]);
    return UpdateSample();
}

void TextDialogModel::SizeChange(std::string_view text) {
    SizeText = std::string(text);
    const auto size = ParseInt32(SizeText);
    if (!size) return;
    SizeIndex = 0;
    for (std::size_t i = 0; i < kTextSizes.size(); ++i)
        if (kTextSizes[i] == Num(*size)) SizeIndex = static_cast<int>(i);
    UpdateSample();
}

void TextDialogModel::FontNameChange(std::string_view text) {
    FontName = std::string(text);
    for (std::size_t i = 0; i < Fonts.size(); ++i) {
        const std::string& name = Fonts[i].name;
        if (name.size() >= text.size() && SameTextNoCase(std::string_view(name).substr(0, text.size()), text)) {
            FontIndex = static_cast<int>(i);
            return;
        }
    }
}

void TextDialogModel::MemoChange(std::string_view text) {
    Text = std::string(text);
    SampleText = Text;
}

void TextDialogModel::AlignmentClick(int index) {
    if (index >= 0 && index <= 2) Alignment = index;
}

void TextDialogModel::ColourChange(TColor colour) {
    Colour = colour;
    SampleColour = colour;
}

std::optional<std::string> TextDialogModel::UpdateSample() {
    const auto size = ParseInt32(SizeText);
    if (!size) return InvalidIntegerMessage(SizeText);
    SampleFontName = FontName;
    SampleSize = *size;
    SampleStyle = StyleIndex;
    return std::nullopt;
}

QFont TextDialogModel::SampleFont() const {
    QFont font(QText(SampleFontName));
    font.setPointSize(std::clamp(SampleSize, 1, kLargestPointSize));
    font.setBold(SampleStyle == 1 || SampleStyle == 3);
    font.setItalic(SampleStyle == 2 || SampleStyle == 3);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

// --- Layout and drawing -------------------------------------------------------------

TextLayout LayOutText(std::string_view text, const QFont& font, int alignment) {
    // Measured on a 96-dpi surface, the screen's resolution, and drawn on
    // the same, so the preview and the stamp agree with the measure.
    QImage device(1, 1, QImage::Format_BGR888);
    const QFontMetrics metrics(font, &device);
    TextLayout layout;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        std::string line(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (!line.empty() && line.back() == '\r') line.pop_back();
        layout.lines.push_back({std::move(line), 0, 0});
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    int widest = 0;
    std::vector<int> widths;
    for (const auto& line : layout.lines) {
        widths.push_back(metrics.horizontalAdvance(QText(line.text)));
        widest = std::max(widest, widths.back());
    }
    const int lineHeight = metrics.height();
    layout.width = widest + metrics.maxWidth();
    layout.height = lineHeight * static_cast<int>(layout.lines.size());
    for (std::size_t i = 0; i < layout.lines.size(); ++i) {
        auto& line = layout.lines[i];
        switch (alignment) {
            case 1: line.x = (layout.width - widths[i]) / 2; break;
            case 2: line.x = layout.width - widths[i]; break;
            default: line.x = 0; break;
        }
        line.baseline = lineHeight * static_cast<int>(i) + metrics.ascent();
    }
    return layout;
}

void DrawText(TFastDIB& target, const TextLayout& layout, const QFont& font, TColor colour, int left, int top) {
    if (target.Empty()) return;
    QImage view = target.View();
    QPainter painter(&view);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setFont(font);
    painter.setPen(QColor(RedOf(colour), GreenOf(colour), BlueOf(colour)));
    painter.setClipRect(left, top, layout.width, layout.height);
    for (const auto& line : layout.lines)
        painter.drawText(QPoint(left + line.x, top + line.baseline), QText(line.text));
}

// --- The tool ----------------------------------------------------------------------

TextTool::TextTool(WorkingDocument& doc) : doc_(doc) {}

bool TextTool::Start(DrawingTools& tools, int x, int y) {
    if (!doc_.host().RunTextDialog(Dialog)) return false;
    if (Dialog.SampleText.empty()) Dialog.SampleText = "Tessellor 99";
    font_ = Dialog.SampleFont();
    text_ = Dialog.Text;
    layout_ = LayOutText(text_, font_, Dialog.Alignment);
    const TColor colour = Dialog.SampleColour & 0xFFFFFF;
    background_ = colour == RGBColour(255, 255, 255) ? RGBColour(0, 0, 0) : RGBColour(255, 255, 255);
    preview_ = TFastDIB();
    if (preview_.Allocate(layout_.width, layout_.height)) {
        preview_.Fill(PixelOf(background_));
        DrawText(preview_, layout_, font_, colour, 0, 0);
    }
    left_ = x;
    top_ = y;
    pending_ = true;
    dragging_ = true;
    tools.TextPending = true;
    return true;
}

void TextTool::DragMove(int x, int y) {
    if (!dragging_) return;
    left_ += x - layout_.width / 2;
    top_ += y - layout_.height / 2;
    doc_.host().SetStatusText(2, "X: " + Num(left_));
    doc_.host().SetStatusText(3, "Y: " + Num(top_));
}

void TextTool::Stamp(DrawingTools& tools) {
    if (!pending_) return;
    dragging_ = false;
    const TColor colour = Dialog.SampleColour & 0xFFFFFF;
    if (doc_.WrapTools) {
        // Across the edges, logged at the picture pixel it starts on.
        for (const auto& [dx, dy] : WrapShifts(doc_.Display.Width(), doc_.Display.Height(), left_, top_,
                                               static_cast<long long>(left_) + layout_.width - 1,
                                               static_cast<long long>(top_) + layout_.height - 1))
            DrawText(doc_.Display, layout_, font_, colour, left_ + dx, top_ + dy);
        left_ = WrapIndex(left_, doc_.Display.Width());
        top_ = WrapIndex(top_, doc_.Display.Height());
    } else {
        DrawText(doc_.Display, layout_, font_, colour, left_, top_);
    }
    pending_ = false;
    tools.TextPending = false;
    doc_.Display.PaintTo(doc_.WorkImage, 0, 0);
    doc_.host().ShowPicture(doc_.Display);
    doc_.WriteLogLine(LogLine(left_, top_));
}

std::string TextTool::LogLine(int x, int y) const {
    return FillLogTemplate(kTextStampLogLine,
                           {Dialog.SampleFontName, Num(Dialog.SampleSize), ColourText(Dialog.SampleColour),
                            std::string(StyleLogName(Dialog.SampleStyle)), WithLogLineBreaks(text_), Num(x), Num(y)});
}
