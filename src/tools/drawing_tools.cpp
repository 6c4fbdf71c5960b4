#include "tools/drawing_tools.h"

#include <algorithm>
#include <limits>
#include <cstdlib>

#include "core/number_format.h"
#include "document/working_document.h"
#include "log/log_template.h"
#include "tools/wrap.h"

// The document's PenMode is an index into this table, so moving a row changes what a stored index
// means.
const std::array<PenModeInfo, kPenModeCount> kPenModes = {{
    {"Normal1", "Normal", RasterOp::CopyPen, "&Normal"},
    {"MaskNotPen1", "MaskNotPen", RasterOp::MaskNotPen, "Mask Not Pen"},
    {"MaskPen1", "MaskPen", RasterOp::MaskPen, "Mask Pen"},
    {"MaskPenNot1", "MaskPenNot", RasterOp::MaskPenNot, "Mask Pen Not"},
    {"MergeNotPen1", "MergeNotPen", RasterOp::MergeNotPen, "Merge Not Pen"},
    {"MergePen1", "MergePen", RasterOp::MergePen, "Merge Pen"},
    {"MergePenNot1", "MergePenNot", RasterOp::MergePenNot, "Merge Pen Not"},
    {"NotCopyPen1", "NotCopyPen", RasterOp::NotCopyPen, "Not Copy Pen"},
    {"NotMaskPen1", "NotMaskPen", RasterOp::NotMaskPen, "Not Mask Pen"},
    {"NotMergePen1", "NotMergePen", RasterOp::NotMergePen, "Not Merge Pen"},
    {"NotXORPen1", "NotXORPen", RasterOp::NotXorPen, "Not XOR Pen"},
    {"XORPen1", "XORPen", RasterOp::XorPen, "XOR Pen"},
}};

// SetPenMode stores its index unchecked, so the range is checked here; an index outside the table
// counts as row 0.
const PenModeInfo& PenModeAt(int index) {
    if (index < 0 || index >= kPenModeCount) return kPenModes[0];
    return kPenModes[static_cast<std::size_t>(index)];
}

const std::array<ToolInfo, kToolCount> kTools = {{
    {DrawingTool::FreeHand, "bFree", "BRUSH", 10, 23},
    {DrawingTool::Ellipse, "bEllip", "ELLIP", 10, 10},
    {DrawingTool::Rectangle, "bRect", "RECT", 9, 9},
    {DrawingTool::Line, "bLine", "LINE", 13, 11},
    {DrawingTool::Text, "bText", "", 0, 0},
    {DrawingTool::Select, "bSelect", "CROP", 9, 9},
    {DrawingTool::Fill, "bFill", "FILL", 11, 25},
    {DrawingTool::EyeDropper, "bEyeDrop", "EYEDROP", 6, 26},
    {DrawingTool::Clone, "bClone", "CLONE", 15, 15},
}};

const ToolInfo& ToolInfoOf(DrawingTool tool) { return kTools[static_cast<std::size_t>(tool)]; }

namespace {

std::string Num(int v) { return std::to_string(v); }

// A drag's point moved by the press's wrap shift, kept within the int range.
int Shifted(int v, long long shift) {
    return static_cast<int>(
        std::clamp<long long>(v + shift, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// The tools that show a rubber band while dragging; free-hand drags too but paints directly.
bool IsShapeTool(DrawingTool t) {
    return t == DrawingTool::Ellipse || t == DrawingTool::Rectangle || t == DrawingTool::Line ||
           t == DrawingTool::Select;
}

bool IsDragTool(DrawingTool t) { return t == DrawingTool::FreeHand || t == DrawingTool::Clone || IsShapeTool(t); }

// The select tool marks a rectangle of the picture itself: it never wraps.
bool Wraps(const WorkingDocument& doc, DrawingTool t) { return doc.WrapTools && t != DrawingTool::Select; }

}  // namespace

DrawingTools::DrawingTools(WorkingDocument& doc) : doc_(doc) {
    pen_.colour = doc_.PenColor;
    brush_.colour = doc_.BrushColor;
}

void DrawingTools::Subscribe(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }

// Listeners run at once, in the order they subscribed. One that subscribes another from inside its
// call would invalidate this loop, as the vector may reallocate.
void DrawingTools::Changed() {
    for (const auto& l : listeners_)
        if (l) l();
}

void DrawingTools::SelectTool(DrawingTool tool) {
    if (static_cast<int>(tool) < 0 || static_cast<int>(tool) >= kToolCount) return;
    tool_ = tool;
    Changed();
}

// The colour is held twice: the document has the chosen one, which PenColour returns, while `pen_`
// may turn white for the length of a drag.
void DrawingTools::SetPenColour(TColor colour) {
    doc_.PenColor = colour;
    pen_.colour = colour;
    Changed();
}

void DrawingTools::SetBrushColour(TColor colour) {
    doc_.BrushColor = colour;
    brush_.colour = colour;
    Changed();
}

// A cancelled dialog changes nothing, calls no listener and returns false.
bool DrawingTools::ChoosePenColour() {
    const auto chosen = doc_.host().ChooseColour(doc_.PenColor);
    if (chosen) SetPenColour(*chosen);
    return chosen.has_value();
}

bool DrawingTools::ChooseBrushColour() {
    const auto chosen = doc_.host().ChooseColour(doc_.BrushColor);
    if (chosen) SetBrushColour(*chosen);
    return chosen.has_value();
}

TColor DrawingTools::PenColour() const { return doc_.PenColor; }
TColor DrawingTools::BrushColour() const { return doc_.BrushColor; }

void DrawingTools::SetPenMode(int index) {
    doc_.PenMode = index;
    Changed();
}

int DrawingTools::PenMode() const { return doc_.PenMode; }

// Draws the xor outline from the press point to (x2, y2); drawing it twice
// at the same place removes it.
void DrawingTools::DrawBand(int x2, int y2) {
    if (tool_ != DrawingTool::Ellipse && tool_ != DrawingTool::Rectangle && tool_ != DrawingTool::Select &&
        tool_ != DrawingTool::Line)
        return;
    Canvas canvas(doc_.Display);
    canvas.pen = pen_;
    canvas.brush = brush_;
    // The shifts depend on both corners and the pen's width, so a band is removed cleanly only if
    // none of these changed since it was drawn.
    ForEachShift(x1_, y1_, x2, y2, [&](int dx, int dy) {
        switch (tool_) {
            case DrawingTool::Ellipse: canvas.Ellipse(x1_ + dx, y1_ + dy, x2 + dx, y2 + dy); break;
            case DrawingTool::Rectangle:
            case DrawingTool::Select: canvas.Rectangle(x1_ + dx, y1_ + dy, x2 + dx, y2 + dy); break;
            default: canvas.Line(x1_ + dx, y1_ + dy, x2 + dx, y2 + dy); break;
        }
    });
    // Each call flips the flag, and the end point is kept so that EraseRubberBand can repeat
    // exactly the same outline.
    bandShown_ = !bandShown_;
    bandX2_ = x2;
    bandY2_ = y2;
}

// Calls `draw` once with (0, 0) when the tool does not wrap, otherwise once for each shift
// WrapShifts gives for the touched box.
void DrawingTools::ForEachShift(int xa, int ya, int xb, int yb, const std::function<void(int dx, int dy)>& draw) const {
    if (!Wraps(doc_, tool_)) {
        draw(0, 0);
        return;
    }
    // The box the pen can touch: the corners and half the pen's width.
    const long long reach = std::max(1, pen_.width) / 2 + 1;
    // A pen 5 wide reaches 5 / 2 + 1 = 3 pixels, so corners at x 2 and 10 give a box from -1 to
    // 13, which crosses the left edge though neither corner does.
    const long long left = std::min(xa, xb) - reach, right = std::max(xa, xb) + reach;
    const long long top = std::min(ya, yb) - reach, bottom = std::max(ya, yb) + reach;
    for (const auto& [dx, dy] : WrapShifts(doc_.Display.Width(), doc_.Display.Height(), left, top, right, bottom))
        draw(dx, dy);
}

// DrawBand clears the flag on the way, so a second call does nothing.
void DrawingTools::EraseRubberBand() {
    if (bandShown_) DrawBand(bandX2_, bandY2_);
}

// A drag paints on Display alone; WorkImage gets the result only when MouseUp calls this.
void DrawingTools::CopyDisplayToWork() { doc_.Display.PaintTo(doc_.WorkImage, 0, 0); }

void DrawingTools::ShowShapeSize(int x, int y) {
    // In 64 bits: a shape may run from one end of the int range to the other.
    const long long w = std::llabs(static_cast<long long>(x) - x1_), h = std::llabs(static_cast<long long>(y) - y1_);
    doc_.host().SetStatusText(4, "Width: " + std::to_string(w) + "  Height: " + std::to_string(h));
}

void DrawingTools::RestoreEffectPanel() {
    doc_.host().SetStatusText(4, doc_.EffectLogName.empty() ? std::string("Idle...") : doc_.EffectLogName);
}

void DrawingTools::SetCloneSource(int x, int y) {
    if (dragging_) return;
    if (doc_.WrapTools) {
        x = WrapIndex(x, doc_.Display.Width());
        y = WrapIndex(y, doc_.Display.Height());
    }
    cloneSourceSet_ = true;
    cloneSource_ = {x, y};
    doc_.host().SetStatusText(4, "Clone source X: " + Num(x) + "  Y: " + Num(y));
    Changed();
}

void DrawingTools::MouseDown(MouseButton button, int x, int y) {
    if (button == MouseButton::Right) return;
    // A second button while a drag runs would spoil its rubber band.
    if (dragging_) return;
    // The clone brush paints nothing until it has a source: no snapshot.
    if (tool_ == DrawingTool::Clone && button == MouseButton::Left && !cloneSourceSet_) {
        doc_.host().SetStatusText(4, "Clone Brush: Ctrl+click sets the source first");
        return;
    }
    const bool startsDrag = button == MouseButton::Left && IsDragTool(tool_);
    int width = 1;
    if (startsDrag && tool_ != DrawingTool::Select) {
        // Checked before the snapshot: a refused size changes nothing.
        const auto size = ParseInt32(PenSize);
        if (!size) {
            doc_.host().ShowError(InvalidIntegerMessage(PenSize));
            return;
        }
        width = *size;
    }

    doc_.PushSnapshot();
    middlePressed_ = button == MouseButton::Middle;
    pen_.colour = doc_.PenColor;
    brush_ = CanvasBrush{doc_.BrushColor, BrushStyle::Solid};
    // With Wrap Tools a press beyond an edge (a drag that left the picture,
    // the tiled view's side copies) is the picture pixel it repeats; the drag
    // keeps the same shift, so its shape stays whole.
    wrapDx_ = wrapDy_ = 0;
    if (Wraps(doc_, tool_)) {
        const int wx = WrapIndex(x, doc_.Display.Width()), wy = WrapIndex(y, doc_.Display.Height());
        wrapDx_ = static_cast<long long>(wx) - x;
        wrapDy_ = static_cast<long long>(wy) - y;
        x = wx;
        y = wy;
    }

    if (tool_ == DrawingTool::EyeDropper) {
        if (x < 0 || y < 0 || x >= doc_.Display.Width() || y >= doc_.Display.Height()) return;
        const TColor picked = ColourOf(doc_.Display.PixelAt(y, x));
        doc_.PenColor = picked;
        pen_.colour = picked;
        doc_.WriteLogLine(FillLogTemplate(kEyedropperLogLine, {Num(x), Num(y)}));
        Changed();
        return;
    }
    if (FillFlag()) {
        // Off the picture (a side copy of the tiled view without Wrap Tools)
        // there is nothing to fill, as there is nothing to pick.
        if (x < 0 || y < 0 || x >= doc_.Display.Width() || y >= doc_.Display.Height()) return;
        if (Wraps(doc_, tool_)) {
            WrapFloodFill(doc_.Display, x, y, PixelOf(brush_.colour));
        } else {
            Canvas canvas(doc_.Display);
            canvas.brush = brush_;
            canvas.FloodFill(x, y, canvas.Pixel(x, y), FillStyle::Surface);
        }
        doc_.WriteLogLine(FillLogTemplate(kFloodFillLogLine, {Num(x), Num(y), ColourText(doc_.BrushColor)}));
        return;
    }
    if (TextFlag()) {
        if (onTextPress) onTextPress(x, y);
        return;
    }
    if (!startsDrag) return;

    drawing_ = true;
    dragging_ = true;
    bandShown_ = false;
    x1_ = x2_ = x;
    y1_ = y2_ = y;
    pressPenSize_ = PenSize;
    pen_.width = width;
    pen_.mode = RasterOp::CopyPen;
    pen_.style = PenStyle::Solid;
    penX_ = x;
    penY_ = y;
    if (tool_ == DrawingTool::Clone) {
        // The stroke starts at the source: the offset holds for the stroke.
        cloneDx_ = cloneSource_.x - x;
        cloneDy_ = cloneSource_.y - y;
        clonePath_.assign(1, ClonePoint{x, y});
        CloneDisc(doc_.WorkImage, doc_.Display, x, y, width, cloneDx_, cloneDy_, doc_.WrapTools);
        return;
    }
    if (tool_ != DrawingTool::FreeHand) {
        pen_.colour = RGBColour(255, 255, 255);
        pen_.mode = RasterOp::XorPen;
        brush_.style = BrushStyle::Clear;
        if (tool_ == DrawingTool::Select) {
            pen_.width = 1;
            pen_.style = PenStyle::Dash;
        }
        // The band starts as the degenerate shape at the press point.
        DrawBand(x, y);
    }
}

void DrawingTools::MouseMove(int x, int y) {
    if (Wraps(doc_, tool_)) {
        // The panels show the picture pixel under the mouse.
        doc_.host().SetStatusText(2, "X: " + Num(WrapIndex(x, doc_.Display.Width())));
        doc_.host().SetStatusText(3, "Y: " + Num(WrapIndex(y, doc_.Display.Height())));
        if (dragging_) {
            x = Shifted(x, wrapDx_);
            y = Shifted(y, wrapDy_);
        }
    } else {
        doc_.host().SetStatusText(2, "X: " + Num(x));
        doc_.host().SetStatusText(3, "Y: " + Num(y));
    }
    if (TextPending) drawing_ = true;
    if (!drawing_ || !dragging_) return;
    if (tool_ == DrawingTool::Clone) {
        if (ClonePoint{x, y} == clonePath_.back()) return;
        // The picture as it was at the press is the source, so the stroke
        // never copies what it painted itself.
        CloneSegment(doc_.WorkImage, doc_.Display, clonePath_.back(), {x, y}, pen_.width, cloneDx_, cloneDy_,
                     doc_.WrapTools);
        clonePath_.push_back({x, y});
        return;
    }
    if (tool_ == DrawingTool::FreeHand) {
        Canvas canvas(doc_.Display);
        canvas.pen = pen_;
        canvas.pen.mode = PenModeAt(doc_.PenMode).op;
        ForEachShift(penX_, penY_, x, y, [&](int dx, int dy) {
            canvas.MoveTo(penX_ + dx, penY_ + dy);
            canvas.LineTo(x + dx, y + dy);
        });
        penX_ = x;
        penY_ = y;
        return;
    }
    EraseRubberBand();
    x2_ = x;
    y2_ = y;
    DrawBand(x2_, y2_);
    ShowShapeSize(x2_, y2_);
}

void DrawingTools::MouseUp(MouseButton button, int x, int y) {
    if (button == MouseButton::Right) return;
    // Only the button that started a drag ends it.
    if (dragging_ && button != MouseButton::Left) return;
    const bool dragged = dragging_;
    const bool middleClick = button == MouseButton::Middle && middlePressed_;
    middlePressed_ = false;
    if (dragged && Wraps(doc_, tool_)) {
        x = Shifted(x, wrapDx_);
        y = Shifted(y, wrapDy_);
    }
    drawing_ = false;
    dragging_ = false;
    x2_ = x;
    y2_ = y;

    if (FillFlag()) {
        CopyDisplayToWork();
        doc_.RefreshDisplay(doc_.WorkImage);
        return;
    }
    // The free-hand tool logs its line for the middle button too, though
    // that button paints nothing.
    if (middleClick && tool_ == DrawingTool::FreeHand)
        doc_.WriteLogLine(FillLogTemplate(kFreeHandLogLine, {PenSize, ColourText(doc_.PenColor)}));
    // A press that started no drag (the middle button, a refused pen size)
    // has nothing to finish: no shape from a stale press point.
    if (dragged) {
        switch (tool_) {
            case DrawingTool::FreeHand:
                doc_.WriteLogLine(FillLogTemplate(kFreeHandLogLine, {pressPenSize_, ColourText(doc_.PenColor)}));
                break;
            case DrawingTool::Clone:
                if (!(ClonePoint{x, y} == clonePath_.back())) {
                    CloneSegment(doc_.WorkImage, doc_.Display, clonePath_.back(), {x, y}, pen_.width, cloneDx_,
                                 cloneDy_, doc_.WrapTools);
                    clonePath_.push_back({x, y});
                }
                doc_.WriteLogLine(
                    FillLogTemplate(kCloneBrushLogLine, {Num(cloneSource_.x), Num(cloneSource_.y), pressPenSize_,
                                                         doc_.WrapTools ? "On" : "Off", ClonePathText(clonePath_)}));
                break;
            case DrawingTool::Ellipse:
            case DrawingTool::Rectangle: {
                EraseRubberBand();
                pen_.colour = doc_.PenColor;
                pen_.mode = RasterOp::CopyPen;
                brush_ = CanvasBrush{doc_.BrushColor, Filled ? BrushStyle::Solid : BrushStyle::Clear};
                Canvas canvas(doc_.Display);
                canvas.pen = pen_;
                canvas.brush = brush_;
                const bool ellipse = tool_ == DrawingTool::Ellipse;
                ForEachShift(x1_, y1_, x2_, y2_, [&](int dx, int dy) {
                    if (ellipse) canvas.Ellipse(x1_ + dx, y1_ + dy, x2_ + dx, y2_ + dy);
                    else canvas.Rectangle(x1_ + dx, y1_ + dy, x2_ + dx, y2_ + dy);
                });
                doc_.WriteLogLine(
                    FillLogTemplate(ellipse ? kEllipseLogLine : kRectangleLogLine,
                                    {Num(x1_), Num(y1_), Num(x2_), Num(y2_), pressPenSize_, ColourText(doc_.PenColor),
                                     ColourText(doc_.BrushColor), Filled ? "Filled" : "Not Filled"}));
                RestoreEffectPanel();
                break;
            }
            case DrawingTool::Line: {
                EraseRubberBand();
                pen_.colour = doc_.PenColor;
                brush_.colour = doc_.BrushColor;
                const PenModeInfo& mode = PenModeAt(doc_.PenMode);
                Canvas canvas(doc_.Display);
                canvas.pen = pen_;
                canvas.pen.mode = mode.op;
                canvas.brush = brush_;
                ForEachShift(x1_, y1_, x2_, y2_,
                             [&](int dx, int dy) { canvas.Line(x1_ + dx, y1_ + dy, x2_ + dx, y2_ + dy); });
                doc_.WriteLogLine(
                    FillLogTemplate(kLineLogLine, {Num(x1_), Num(y1_), Num(x2_), Num(y2_), pressPenSize_,
                                                   ColourText(doc_.PenColor), std::string(mode.logName)}));
                pen_.mode = RasterOp::CopyPen;
                RestoreEffectPanel();
                break;
            }
            case DrawingTool::Select:
                if (onSelectRelease) onSelectRelease(x1_, y1_, x2_, y2_);
                EraseRubberBand();
                pen_.style = PenStyle::Solid;
                doc_.host().SetStatusText(4, "Idle...");
                break;
            default: break;
        }
    }
    CopyDisplayToWork();
}
