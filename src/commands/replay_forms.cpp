#include "commands/replay_forms.h"

#include <algorithm>
#include <utility>

#include "commands/session.h"
#include "log/log_template.h"
#include "tools/drawing_tools.h"
#include "tools/selection.h"
#include "tools/text_tool.h"

namespace {

using Ctx = ReplayContext;
using Texts = ReplayTexts;

// A text that LogInteger cannot read becomes 0 and does not stop the line. Routines for which 0 is
// no valid value have to check for it themselves.
std::int32_t Int(const std::string& t) { return static_cast<std::int32_t>(LogInteger(t).value_or(0)); }
TColor Colour(const std::string& t) { return ReplayColour(t); }
bool Fail(Ctx& c, const std::string& message) { return ReplayFail(c, message); }

// A drag of a drawing tool from the press point to the release point.
void Drag(Ctx& c, DrawingTool tool, int x1, int y1, int x2, int y2) {
    // One move straight to the end point stands for the whole drag, which is enough for tools
    // defined by two points. The tool stays selected afterwards.
    c.tools.SelectTool(tool);
    c.tools.MouseDown(MouseButton::Left, x1, y1);
    c.tools.MouseMove(x2, y2);
    c.tools.MouseUp(MouseButton::Left, x2, y2);
}

// Ellipse and rectangle: corners, pen size, pen, brush, "Filled" or not.
bool Shape(Ctx& c, const Texts& v, DrawingTool tool) {
    // The fill word is checked before anything is set, so a bad line leaves pen, brush and tool
    // alone.
    if (v[7] != "Filled" && v[7] != "Not Filled") return Fail(c, "\"" + v[7] + "\" is neither Filled nor Not Filled.");
    // The pen size is handed on as text, while the colours are converted; a colour text that
    // cannot be read gives 0.
    c.tools.PenSize = v[4];
    c.doc.PenColor = Colour(v[5]);
    c.doc.BrushColor = Colour(v[6]);
    c.tools.Filled = v[7] == "Filled";
    Drag(c, tool, Int(v[0]), Int(v[1]), Int(v[2]), Int(v[3]));
    return true;
}

// The drawing tools' lines, one row a line form, laid out by hand.
// clang-format off
const ReplayForm kForms[] = {
    {"select", kSelectLogLine, LineKind::Command, {},
     [](Ctx& c, const Texts& v) {
         const std::pair<std::string_view, int> choices[] = {
             {"Copy to Clipboard", 1}, {"Copy to Buffer", 7}, {"Crop to Selection", 6}};
         c.host.selectResult = 2;
         for (const auto& [text, result] : choices)
             if (v[4] == text) c.host.selectResult = result;
         if (c.host.selectResult == 2) return Fail(c, "\"" + v[4] + "\" is not a choice of the select tool.");
         Drag(c, DrawingTool::Select, Int(v[0]), Int(v[1]), Int(v[2]), Int(v[3]));
         return true;
     },
     true},
    {"clone brush", kCloneBrushLogLine, LineKind::Command, {},
     [](Ctx& c, const Texts& v) {
         if (v[3] != "On" && v[3] != "Off") return Fail(c, "\"" + v[3] + "\" is neither On nor Off.");
         std::vector<ClonePoint> path;
         if (!ParseClonePath(v[4], path)) return Fail(c, "\"" + v[4] + "\" is not a path of points x,y.");
         // The line says whether the stroke wrapped; the setting is put back.
         const bool wrapTools = c.doc.WrapTools;
         c.doc.WrapTools = v[3] == "On";
         c.tools.PenSize = v[2];
         c.tools.SelectTool(DrawingTool::Clone);
         c.tools.SetCloneSource(Int(v[0]), Int(v[1]));
         c.tools.MouseDown(MouseButton::Left, path.front().x, path.front().y);
         const bool stroke = c.tools.Drawing();  // false: the pen size was refused, and said so
         if (stroke) {
             for (std::size_t i = 1; i < path.size(); ++i) c.tools.MouseMove(path[i].x, path[i].y);
             c.tools.MouseUp(MouseButton::Left, path.back().x, path.back().y);
         }
         c.doc.WrapTools = wrapTools;
         return stroke;
     },
     true},
    {"free-hand stroke", kFreeHandLogLine, LineKind::Unreplayable,
     "the log does not hold a free-hand stroke's path", nullptr, true},
    {"ellipse",
     kEllipseLogLine,
     LineKind::Command, {}, [](Ctx& c, const Texts& v) { return Shape(c, v, DrawingTool::Ellipse); }, true},
    {"rectangle",
     kRectangleLogLine,
     LineKind::Command, {}, [](Ctx& c, const Texts& v) { return Shape(c, v, DrawingTool::Rectangle); }, true},
    {"line", kLineLogLine,
     LineKind::Command, {},
     [](Ctx& c, const Texts& v) {
         int mode = -1;
         for (int i = 0; i < kPenModeCount; ++i)
             if (kPenModes[static_cast<std::size_t>(i)].logName == v[6]) mode = i;
         if (mode < 0) return Fail(c, "\"" + v[6] + "\" is not a pen mode.");
         c.doc.PenMode = mode;
         c.tools.PenSize = v[4];
         c.doc.PenColor = Colour(v[5]);
         Drag(c, DrawingTool::Line, Int(v[0]), Int(v[1]), Int(v[2]), Int(v[3]));
         return true;
     },
     true},
    {"flood fill", kFloodFillLogLine, LineKind::Command, {},
     [](Ctx& c, const Texts& v) {
         c.doc.BrushColor = Colour(v[2]);
         c.tools.SelectTool(DrawingTool::Fill);
         c.tools.MouseDown(MouseButton::Left, Int(v[0]), Int(v[1]));
         c.tools.MouseUp(MouseButton::Left, Int(v[0]), Int(v[1]));
         return true;
     },
     true},
    {"eyedropper", kEyedropperLogLine, LineKind::Command, {},
     [](Ctx& c, const Texts& v) {
         c.tools.SelectTool(DrawingTool::EyeDropper);
         c.tools.MouseDown(MouseButton::Left, Int(v[0]), Int(v[1]));
         c.tools.MouseUp(MouseButton::Left, Int(v[0]), Int(v[1]));
         return true;
     },
     false},
    {"text stamp",
     kTextStampLogLine,
     LineKind::Command, {},
     [](Ctx& c, const Texts& v) {
         int style = -1;
         for (int i = 0; i < 4; ++i)
             if (StyleLogName(i) == v[3]) style = i;
         if (style < 0) return Fail(c, "\"" + v[3] + "\" is not a text style.");
         const int alignment = c.options.textAlignment;
         c.host.text = [&v, style, alignment](TextDialogModel& m) {
             m.FontName = m.SampleFontName = v[0];
             m.SizeText = v[1];
             m.SampleSize = Int(v[1]);
             m.StyleIndex = m.SampleStyle = style;
             m.Colour = m.SampleColour = Colour(v[2]);
             m.Text = m.SampleText = v[4];
             m.Alignment = alignment;
         };
         const int x = Int(v[5]), y = Int(v[6]);
         c.tools.SelectTool(DrawingTool::Text);
         c.tools.MouseDown(MouseButton::Left, x, y);
         c.tools.MouseUp(MouseButton::Left, x, y);
         if (!c.textTool.Pending()) return Fail(c, "The text could not be placed.");
         c.textTool.Stamp(c.tools);
         return true;
     },
     true},
};
// clang-format on

}  // namespace

// The table lives for the whole run, so the span stays valid, and the forms come in the order
// written above.
std::span<const ReplayForm> ReplayForms() { return kForms; }
