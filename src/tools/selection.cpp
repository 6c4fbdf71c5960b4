#include "tools/selection.h"

#include <algorithm>

#include "document/working_document.h"
#include "log/log_template.h"
#include "tools/drawing_tools.h"
#include "tools/wrap.h"

const std::array<SelectButtonInfo, 4> kSelectButtons = {{
    {"bCopy2", "Copy to Clipboard", SelectResult::CopyToClipboard},
    {"bCopyBufr2", "Copy to Buffer", SelectResult::CopyToBuffer},
    {"bCrop2", "Crop to Selection", SelectResult::Crop},
    {"bCancel2", "Cancel", SelectResult::Cancel},
}};

namespace {

std::string Num(int v) { return std::to_string(v); }

// The focus rectangle's xor with white.
TPixel24 Inverted(TPixel24 p) {
    return TPixel24{static_cast<std::uint8_t>(~p.b), static_cast<std::uint8_t>(~p.g), static_cast<std::uint8_t>(~p.r)};
}

}  // namespace

TFastDIB SelectionPixels(const TFastDIB& display, int x1, int y1, int x2, int y2) {
    // Clipped: a drag may run past the picture's edge, and there is nothing
    // to copy out there.
    const int left = std::clamp(std::min(x1, x2), 0, display.Width());
    const int right = std::clamp(std::max(x1, x2), 0, display.Width());
    const int top = std::clamp(std::min(y1, y2), 0, display.Height());
    const int bottom = std::clamp(std::max(y1, y2), 0, display.Height());
    TFastDIB part;
    if (right > left && bottom > top && part.Allocate(right - left, bottom - top))
        display.PaintRectTo(part, 0, 0, right - left, bottom - top, left, top);
    return part;
}

void SelectRelease(WorkingDocument& doc, DrawingTools& tools, int x1, int y1, int x2, int y2) {
    const int answer = doc.host().RunSelectDialog();
    tools.EraseRubberBand();
    SelectResult result = SelectResult::Cancel;
    for (const auto& b : kSelectButtons)
        if (static_cast<int>(b.result) == answer) result = b.result;
    ApplySelection(doc, result, x1, y1, x2, y2);
}

void ApplySelection(WorkingDocument& doc, SelectResult result, int x1, int y1, int x2, int y2) {
    if (result == SelectResult::Cancel) return;
    TFastDIB part = SelectionPixels(doc.Display, x1, y1, x2, y2);
    // An empty rectangle would leave an empty picture or buffer behind that
    // the effects cannot work on: it changes nothing.
    if (part.Empty()) return;
    std::string choice;
    switch (result) {
        case SelectResult::CopyToClipboard:
            doc.host().SetClipboardPicture(part);
            choice = "Copy to Clipboard";
            break;
        case SelectResult::Crop:
            CopySurface(part, doc.WorkImage);
            doc.RefreshDisplay(doc.WorkImage);
            choice = "Crop to Selection";
            break;
        case SelectResult::CopyToBuffer:
            doc.BufferImage = std::move(part);
            doc.BufferFilled = true;
            doc.host().BufferChanged();
            choice = "Copy to Buffer";
            break;
        case SelectResult::Cancel: return;
    }
    doc.WriteLogLine(FillLogTemplate(kSelectLogLine, {Num(x1), Num(y1), Num(x2), Num(y2), choice}));
}

// --- Paste As Selection -------------------------------------------------------

void DrawFocusRect(TFastDIB& picture) {
    const int w = picture.Width(), h = picture.Height();
    if (w == 0 || h == 0) return;
    // Each edge pixel once, so the corners of a thin picture are not
    // inverted twice.
    auto dot = [&](int x, int y) {
        if ((x + y) % 2 == 0) picture.PutPixel(y, x, Inverted(picture.PixelAt(y, x)));
    };
    for (int x = 0; x < w; ++x) {
        dot(x, 0);
        if (h > 1) dot(x, h - 1);
    }
    for (int y = 1; y < h - 1; ++y) {
        dot(0, y);
        if (w > 1) dot(w - 1, y);
    }
}

bool FloatingPaste::Start(WorkingDocument& doc) {
    TFastDIB clip;
    if (!doc.host().ClipboardHasPicture() || !doc.host().ClipboardPicture(clip) || clip.Empty()) return false;
    picture_ = std::move(clip);
    DrawFocusRect(picture_);
    left_ = top_ = 0;
    moved_ = false;
    floating_ = true;
    return true;
}

void FloatingPaste::MoveTo(int left, int top) {
    left_ = left;
    top_ = top;
}

std::string FloatingPaste::PositionText() const { return "Left: " + Num(left_) + " Top: " + Num(top_); }

void FloatingPaste::Press() {
    if (floating_) moved_ = true;
}

void FloatingPaste::Stamp(WorkingDocument& doc) {
    if (!floating_) return;
    doc.PushSnapshot();
    doc.host().SetStatusText(4, "Idle...");
    DrawFocusRect(picture_);
    if (doc.WrapTools) {
        // Across the edges, logged at the picture pixel it starts on.
        PaintWrapped(picture_, doc.Display, left_, top_);
        left_ = WrapIndex(left_, doc.Display.Width());
        top_ = WrapIndex(top_, doc.Display.Height());
    } else {
        picture_.PaintTo(doc.Display, left_, top_);
    }
    doc.Display.PaintTo(doc.WorkImage, 0, 0);
    doc.host().ShowPicture(doc.Display);
    floating_ = false;
    moved_ = false;
    picture_ = TFastDIB();
}

// --- Paste Transparent ----------------------------------------------------------

void TransparentPasteModel::Preset(TColor captured, TColor pen) {
    Captured = captured;
    PenColour = pen;
    switch (Choice) {
        case TransparentChoice::Normal: Swatch = Captured; break;
        case TransparentChoice::Pen: Swatch = PenColour; break;
        case TransparentChoice::Custom: Swatch = CustomColour; break;
    }
}

void TransparentPasteModel::ChooseNormal() {
    Choice = TransparentChoice::Normal;
    Swatch = Captured;
}

void TransparentPasteModel::ChoosePen() {
    Choice = TransparentChoice::Pen;
    Swatch = PenColour;
}

void TransparentPasteModel::ChooseCustom() {
    Choice = TransparentChoice::Custom;
    Swatch = CustomColour;
}

void TransparentPasteModel::SwatchChosen(TColor chosen) {
    if (!SwatchPicksColour()) return;
    CustomColour = chosen;
    Swatch = chosen;
}

void DrawTransparent(TFastDIB& target, const TFastDIB& clip, TPixel24 leaveOut) {
    const int w = std::min(target.Width(), clip.Width());
    const int h = std::min(target.Height(), clip.Height());
    for (int y = 0; y < h; ++y) {
        const TPixel24* from = clip.PixelRow(y);
        TPixel24* to = target.PixelRow(y);
        for (int x = 0; x < w; ++x)
            if (!(from[x] == leaveOut)) to[x] = from[x];
    }
}

bool PasteTransparentCommand(WorkingDocument& doc, TransparentPasteModel& model) {
    TFastDIB scratch;
    CopySurface(doc.Display, scratch);
    TFastDIB clip;
    if (!doc.host().ClipboardHasPicture() || !doc.host().ClipboardPicture(clip) || clip.Empty()) return false;
    model.Preset(ColourOf(clip.PixelAt(clip.Height() - 1, 0)), doc.PenColor);
    if (!doc.host().RunTransparentDialog(model)) return false;

    doc.PushSnapshot();
    if (model.ReSize && (clip.Width() != scratch.Width() || clip.Height() != scratch.Height())) {
        TFastDIB stretched(scratch.Width(), scratch.Height());
        clip.StretchTo(stretched, 0, 0, scratch.Width(), scratch.Height());
        clip = std::move(stretched);
    }
    DrawTransparent(scratch, clip, PixelOf(model.Swatch));
    scratch.PaintTo(doc.WorkImage, 0, 0);
    doc.RefreshDisplay(doc.WorkImage);
    return true;
}
