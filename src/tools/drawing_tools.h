#pragma once
// The drawing tools on the picture: free-hand strokes, ellipses, rectangles,
// lines, flood fill and the eyedropper, and the press, rubber band and
// release of the select and text tools.  Everything paints on the document's
// display copy; when a mouse operation ends the display is copied back over
// the work image, so the two agree again.  Every left or middle press takes
// one undo snapshot first, for every tool.
//
// The windows forward the picture's mouse events here in picture pixels and
// repaint the display afterwards; the tool box forwards its buttons and
// fields.

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/canvas.h"
#include "core/colour.h"
#include "tools/clone_brush.h"

class WorkingDocument;

enum class DrawingTool : int {
    FreeHand = 0,
    Ellipse = 1,
    Rectangle = 2,
    Line = 3,
    Text = 4,
    Select = 5,
    Fill = 6,
    EyeDropper = 7,
    Clone = 8
};
inline constexpr int kToolCount = 9;

enum class MouseButton { Left, Middle, Right };

// One item of the Pen menu, by index (the settings file's "PenStyle").
struct PenModeInfo {
    std::string_view menuItem;  // "Normal1"
    std::string_view logName;   // "Normal"
    RasterOp op;
    std::string_view caption;  // "&Normal": the Pen menu's text
};
inline constexpr int kPenModeCount = 12;
extern const std::array<PenModeInfo, kPenModeCount> kPenModes;
// The pen mode of `index`; an index outside 0..11 draws as Normal.
const PenModeInfo& PenModeAt(int index);

// One tool button: its component name, its cursor resource name (empty for
// the text tool, which shows the system's I-beam) and the cursor's hot spot.
struct ToolInfo {
    DrawingTool tool;
    std::string_view button;  // "bFree"
    std::string_view cursor;  // "BRUSH"
    int hotX, hotY;
};
extern const std::array<ToolInfo, kToolCount> kTools;
const ToolInfo& ToolInfoOf(DrawingTool tool);

class DrawingTools {
public:
    explicit DrawingTools(WorkingDocument& doc);

    // --- Tool box -------------------------------------------------------
    void SelectTool(DrawingTool tool);
    DrawingTool Tool() const { return tool_; }
    bool FillFlag() const { return tool_ == DrawingTool::Fill; }
    bool TextFlag() const { return tool_ == DrawingTool::Text; }
    // The pen and brush colour buttons (the document keeps the colours).
    void SetPenColour(TColor colour);
    void SetBrushColour(TColor colour);
    TColor PenColour() const;
    TColor BrushColour() const;
    // The colour buttons' clicks: the host's colour dialog, starting from
    // the button's colour; Cancel keeps it.  True when a colour was taken.
    bool ChoosePenColour();
    bool ChooseBrushColour();
    // The pen size field's text as typed ("2" at first); a press with a
    // drawing tool reads it as the pen width.
    std::string PenSize = "2";
    // cFill: ellipses and rectangles filled with the brush colour.
    bool Filled = false;

    // --- Pen menu ---------------------------------------------------------
    void SetPenMode(int index);
    int PenMode() const;

    // --- The picture's mouse handlers, in picture pixels ------------------
    void MouseDown(MouseButton button, int x, int y);
    void MouseMove(int x, int y);
    void MouseUp(MouseButton button, int x, int y);

    // The clone brush's source point (a Ctrl+click with the clone tool):
    // the next stroke paints the picture from there, offset as the stroke
    // moves.  Status panel 4 says where it is.
    void SetCloneSource(int x, int y);
    bool HasCloneSource() const { return cloneSourceSet_; }
    ClonePoint CloneSource() const { return cloneSource_; }

    bool Drawing() const { return drawing_; }
    int PressX() const { return x1_; }
    int PressY() const { return y1_; }
    int EndX() const { return x2_; }
    int EndY() const { return y2_; }

    // --- The select and text tools' parts ---------------------------------
    // A left or middle press with the text tool, after the snapshot.
    std::function<void(int x, int y)> onTextPress;
    // While a text waits to be placed, moves over the picture set the
    // drawing flag (and nothing else happens).
    bool TextPending = false;
    // A left release of the select tool, with the raw press and release
    // points; the dashed rubber band is still shown.  It may call
    // EraseRubberBand before it changes the picture; afterwards the band is
    // gone in any case, status panel 4 shows "Idle..." and the display is
    // copied into the work image.
    std::function<void(int x1, int y1, int x2, int y2)> onSelectRelease;
    // Removes the xor outline of the drag, if one is shown.
    void EraseRubberBand();

    // Called after the tool, a colour or the pen mode changed (tool box
    // buttons, the eyedropper, the Pen menu), for the views to follow.
    void Subscribe(std::function<void()> listener);

    // The pen and brush the display canvas holds now.
    const CanvasPen& Pen() const { return pen_; }
    const CanvasBrush& Brush() const { return brush_; }

private:
    void DrawBand(int x2, int y2);
    // Calls `draw` with each shift at which a shape between the two points
    // is drawn: (0, 0) alone, or with Wrap Tools every whole-picture shift
    // at which it meets the picture.
    void ForEachShift(int xa, int ya, int xb, int yb, const std::function<void(int dx, int dy)>& draw) const;
    void CopyDisplayToWork();
    void ShowShapeSize(int x, int y);
    void RestoreEffectPanel();
    void Changed();

    WorkingDocument& doc_;
    DrawingTool tool_ = DrawingTool::FreeHand;
    bool drawing_ = false;
    bool dragging_ = false;       // a left press started a drag with a drag tool
    bool middlePressed_ = false;  // a middle press took its snapshot
    int x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0;
    // Where the rubber band stands, when it is shown.
    bool bandShown_ = false;
    int bandX2_ = 0, bandY2_ = 0;
    int penX_ = 0, penY_ = 0;  // the canvas's current position
    // Wrap Tools: what the press added to wrap its point into the picture.
    long long wrapDx_ = 0, wrapDy_ = 0;  // 64 bits: a press may lie anywhere in the int range
    std::string pressPenSize_;
    // The clone brush: its source, and the stroke in progress (its points,
    // radius and the offset from the brush to the source).
    bool cloneSourceSet_ = false;
    ClonePoint cloneSource_;
    std::vector<ClonePoint> clonePath_;
    int cloneDx_ = 0, cloneDy_ = 0;
    CanvasPen pen_;
    CanvasBrush brush_;
    std::vector<std::function<void()>> listeners_;
};

// Log line templates (log/log_template.h): written by the commands here,
// read back by the log's replay.
inline constexpr std::string_view kEyedropperLogLine = "Eyedropper at location X {i:x} Y {i:y}";
inline constexpr std::string_view kFloodFillLogLine = "FloodFill at location X {i:x} Y {i:y}, Brush Color {c:brush}";
inline constexpr std::string_view kFreeHandLogLine = "FreeHand Drawing, Pen Size {s:size}, Pen Color {c:pen}";
inline constexpr std::string_view kEllipseLogLine =
    "Ellipse from X {i:x1} Y {i:y1}, To X {i:x2} Y {i:y2}, Pen Size {s:size}, Pen Color {c:pen}, Brush Color "
    "{c:brush}, {s:fill}";
inline constexpr std::string_view kRectangleLogLine =
    "Rectangle from X {i:x1} Y {i:y1}, To X {i:x2} Y {i:y2}, Pen Size {s:size}, Pen Color {c:pen}, Brush Color "
    "{c:brush}, {s:fill}";
// The clone brush's stroke: the source point, the pen size, whether it wrapped
// ("On" or "Off") and the path's points "x,y x,y ..." from the press on.
inline constexpr std::string_view kCloneBrushLogLine =
    "Clone Brush from X {i:sx} Y {i:sy}, Pen Size {s:size}, Wrap Tools {s:wrap}, Path {path}";
inline constexpr std::string_view kLineLogLine =
    "Line from X {i:x1} Y {i:y1} To X {i:x2} Y {i:y2}, Pen Size {s:size}, Pen Color {c:pen}, Pen {s:mode}";
