#include "commands/replay_forms.h"

#include <algorithm>
#include <utility>

#include "commands/dispatch.h"
#include "commands/session.h"
#include "effects/colour_sliders.h"
#include "effects/convolution.h"
#include "effects/filter_commands.h"
#include "effects/geometry_commands.h"
#include "effects/make_seamless_commands.h"
#include "effects/quilt_seamless_commands.h"
#include "effects/synthesize_commands.h"
#include "effects/seamless_commands.h"
#include "effects/texture_model.h"
#include "gradients/generator_commands.h"
#include "gradients/gradient_designer.h"
#include "gradients/multi_gradient_model.h"
#include "io/file_commands.h"
#include "io/image_files.h"
#include "io/new_image.h"
#include "io/sizer_model.h"
#include "log/log_template.h"
#include "tools/drawing_tools.h"
#include "tools/selection.h"
#include "tools/text_tool.h"

TColor ReplayColour(const std::string& text) { return LogColour(text).value_or(0); }

bool ReplayFail(ReplayContext& c, const std::string& message) {
    c.host.ShowError(message);
    return false;
}

// Sets the designer as the line records it: each field as typed.
bool SetDesigner(GradientDesigner& designer, const GradientLogTexts& g, bool sizes, Host& host) {
    std::string error;
    if (sizes && (!designer.EditWide(g.width, &error) || !designer.EditHigh(g.height, &error))) {
        host.ShowError(error);
        return false;
    }
    int style = -1;
    for (std::size_t i = 0; i < kGradientStyleItems.size(); ++i)
        if (kGradientStyleItems[i].text == g.style) style = static_cast<int>(i);
    if (style < 0) {
        host.ShowError("\"" + g.style + "\" is not a style of the gradient designer.");
        return false;
    }
    designer.SelectStyle(style);
    designer.SetBeginColor(g.beginColour);
    designer.SetEndColor(g.endColour);
    if (!designer.EditAngle(g.angle, &error)) {
        host.ShowError(error);
        return false;
    }
    return true;
}

namespace {

using Ctx = ReplayContext;
using Texts = ReplayTexts;

std::int32_t Int(const std::string& t) { return static_cast<std::int32_t>(LogInteger(t).value_or(0)); }
TColor Colour(const std::string& t) { return ReplayColour(t); }
bool Fail(Ctx& c, const std::string& message) { return ReplayFail(c, message); }

bool NeedClipboard(Ctx& c) {
    if (c.host.clipboard) return true;
    return Fail(c, "The clipboard's picture is not in the log (no copy to the clipboard came before).");
}

// A drag of a drawing tool from the press point to the release point.
void Drag(Ctx& c, DrawingTool tool, int x1, int y1, int x2, int y2) {
    c.tools.SelectTool(tool);
    c.tools.MouseDown(MouseButton::Left, x1, y1);
    c.tools.MouseMove(x2, y2);
    c.tools.MouseUp(MouseButton::Left, x2, y2);
}

// Ellipse and rectangle: corners, pen size, pen, brush, "Filled" or not.
bool Shape(Ctx& c, const Texts& v, DrawingTool tool) {
    if (v[7] != "Filled" && v[7] != "Not Filled") return Fail(c, "\"" + v[7] + "\" is neither Filled nor Not Filled.");
    c.tools.PenSize = v[4];
    c.doc.PenColor = Colour(v[5]);
    c.doc.BrushColor = Colour(v[6]);
    c.tools.Filled = v[7] == "Filled";
    Drag(c, tool, Int(v[0]), Int(v[1]), Int(v[2]), Int(v[3]));
    return true;
}

// One row a line form, laid out by hand.
// clang-format off
const ReplayForm kForms[] = {
    {"log start",
     "Log starts  - current Gradient: Width {s:w}, Height {s:h}, Gradient {s:style}, From Color {c:from}, To Color "
     "{c:to}, Angle {s:angle}",
     LineKind::Command, {},
     [](Ctx& c, const Texts& v) {
         GradientLogTexts g{v[0], v[1], v[2], Colour(v[3]), Colour(v[4]), v[5]};
         return SetDesigner(c.doc.Gradient, g, false, c.host);
     },
     false},
    {"appending", "<=Appending to Existing Log=>", LineKind::Passed, {}, nullptr, false},
    {"undo", "UnDo", LineKind::Command, {},
     [](Ctx& c, const Texts&) {
         c.doc.UndoCommand();
         return true;
     },
     true},
    {"redo", "ReDo", LineKind::Command, {},
     [](Ctx& c, const Texts&) {
         c.doc.RedoCommand();
         return true;
     },
     true},
    {"reset", "Image Reset", LineKind::Command, {},
     [](Ctx& c, const Texts&) {
         c.doc.ResetImage();
         return true;
     },
     true},
    {"custom filter",
     "Design Your Own Filter, Settings: {s:1} {s:2} {s:3} {s:4} {s:5} {s:6} {s:7} {s:8} {s:9} , Divisor {s:d}",
     LineKind::Command, {},
     [](Ctx& c, const Texts& v) {
         std::array<std::string, 10> k;
         std::copy(v.begin(), v.begin() + 10, k.begin());
         c.host.kernel = k;
         return DesignYourOwnCommand(c.doc, c.doc.CustomFilter);
     },
     true},
    {"resize fast", "Resize Fast, Width {i:w}, Height {i:h}", LineKind::Command, {},
     [](Ctx& c, const Texts& v) {
         c.host.size = std::make_pair(Int(v[0]), Int(v[1]));
         return ReSizeFastRoutine(c.doc, c.doc.Sizer);
     },
     true},
    {"resize smooth", "Resize Smooth, Width {i:w}, Height {i:h}", LineKind::Command, {},
     [](Ctx& c, const Texts& v) {
         c.host.size = std::make_pair(Int(v[0]), Int(v[1]));
         return ReSizeSmoothRoutine(c.doc, c.doc.Sizer);
     },
     true},
    {"colour sliders",
     "ToolBox Sliders to positions:  Lightness {i:l}, Contrast {i:c}, Saturation {i:s}, Red {i:r}, Green {i:g}, "
     "Blue {i:b}",
     LineKind::Command, {},
     [](Ctx& c, const Texts& v) {
         ColourSliders sliders;
         const ColourSlider order[] = {ColourSlider::Lightness, ColourSlider::Contrast, ColourSlider::Saturation,
                                       ColourSlider::Red,       ColourSlider::Green,    ColourSlider::Blue};
         for (std::size_t i = 0; i < 6; ++i)
             if (Int(v[i]) != 0) sliders.Scroll(c.doc, order[i], Int(v[i]) + 255);
         if (!sliders.Pending()) return true;
         return sliders.Accept(c.doc);
     },
     true},
    {"edge merge", "Edge Merge 1/{i:d}", LineKind::Command, {},
     [](Ctx& c, const Texts& v) {
         const int d = Int(v[0]);
         if (d != 16 && d != 8 && d != 4) return Fail(c, "Edge Merge takes 1/16, 1/8 or 1/4.");
         return EdgeMergeCommand(c.doc, d);
     },
     true},
    {"four-way flip", "4 Way Flip", LineKind::Command, {}, [](Ctx& c, const Texts&) { return FourWayFlipCommand(c.doc); },
     true},
    {"make seamless", kMakeSeamlessLogLine, LineKind::Command, {},
     [](Ctx& c, const Texts&) { return MakeSeamlessCommand(c.doc); }, true},
    {"quilt seamless", kQuiltSeamlessLogLine, LineKind::Command, {},
     [](Ctx& c, const Texts& v) { return QuiltSeamlessCommand(c.doc, Int(v[0]), 0u); }, true},
    {"quilt seamless seed", kQuiltSeamlessSeedLogLine, LineKind::Command, {},
     [](Ctx& c, const Texts& v) {
         const auto seed = LogInteger(v[1]);
         if (!seed || *seed < 0 || *seed > 0xFFFFFFFFll)
             return Fail(c, "The seed of Quilt Seamless is a whole number from 0 to 4294967295, not \"" + v[1] + "\".");
         return QuiltSeamlessCommand(c.doc, Int(v[0]), static_cast<std::uint32_t>(*seed));
     },
     true},
    {"synthesize", kSynthesizeLogLine, LineKind::Command, {},
     [](Ctx& c, const Texts& v) {
         c.host.size = std::make_pair(Int(v[0]), Int(v[1]));
         return SynthesizeCommand(c.doc, c.doc.Sizer, 0u);
     },
     true},
    {"synthesize seed", kSynthesizeSeedLogLine, LineKind::Command, {},
     [](Ctx& c, const Texts& v) {
         const auto seed = LogInteger(v[2]);
         if (!seed || *seed < 0 || *seed > 0xFFFFFFFFll)
             return Fail(c, "The seed of Synthesize is a whole number from 0 to 4294967295, not \"" + v[2] + "\".");
         c.host.size = std::make_pair(Int(v[0]), Int(v[1]));
         return SynthesizeCommand(c.doc, c.doc.Sizer, static_cast<std::uint32_t>(*seed));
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
    {"scroll right", "Scroll Right {i:a}", LineKind::Command, {},
     [](Ctx& c, const Texts& v) {
         c.doc.Params.EffectVals[kEffectScroll] = Int(v[0]);
         ScrollStep(c.doc, ScrollDirection::Right);
         return true;
     },
     true},
    {"scroll left", "Scroll Left {i:a}", LineKind::Command, {},
     [](Ctx& c, const Texts& v) {
         c.doc.Params.EffectVals[kEffectScroll] = Int(v[0]);
         ScrollStep(c.doc, ScrollDirection::Left);
         return true;
     },
     true},
    {"scroll down", "Scroll Down {i:a}", LineKind::Command, {},
     [](Ctx& c, const Texts& v) {
         c.doc.Params.EffectVals[kEffectScroll] = Int(v[0]);
         ScrollStep(c.doc, ScrollDirection::Down);
         return true;
     },
     true},
    {"scroll up", "Scroll Up {i:a}", LineKind::Command, {},
     [](Ctx& c, const Texts& v) {
         c.doc.Params.EffectVals[kEffectScroll] = Int(v[0]);
         ScrollStep(c.doc, ScrollDirection::Up);
         return true;
     },
     true},
    {"colour wheel", "Color Wheel", LineKind::Command, {}, [](Ctx& c, const Texts&) { return ColorWheelCommand(c.doc); },
     true},
    {"rainbow", "Rainbow", LineKind::Command, {}, [](Ctx& c, const Texts&) { return RainbowCommand(c.doc); }, true},
    {"multi-gradient",
     kMultiGradientLogLine,
     LineKind::Command, {},
     [](Ctx& c, const Texts& v) {
         return MultiGradientCommand(c.doc, c.doc.MultiGradient, [&](MultiGradientModel& model) {
             for (const auto& message : {model.EditWide(v[0]), model.EditHigh(v[1])})
                 if (message) return Fail(c, *message);
             model.SetColour(MultiHandle::Side, Colour(v[2]));
             model.SetColour(MultiHandle::Left, Colour(v[3]));
             model.SetColour(MultiHandle::Right, Colour(v[4]));
             model.PlaceHandles(Int(v[5]), Int(v[6]));
             return true;
         });
     },
     true},
    {"design gradient",
     kDesignGradientLogLine,
     LineKind::Command, {},
     [](Ctx& c, const Texts& v) {
         c.host.gradient = GradientLogTexts{v[0], v[1], v[2], Colour(v[3]), Colour(v[4]), v[5]};
         return DesignGradient(c.doc, c.doc.Gradient);
     },
     false},
    {"paste gradient", "Paste Gradient to Image", LineKind::Command, {},
     [](Ctx& c, const Texts&) { return PasteGradientToImage(c.doc, c.doc.Gradient); }, true},
    {"new image", kNewImageLogLine, LineKind::Command, {},
     [](Ctx& c, const Texts& v) {
         c.doc.BrushColor = Colour(v[0]);
         NewImage(c.doc);
         return true;
     },
     true},
    // The input picture stands for a file opened before anything changed.
    {"open file", kOpenFileLogLine, LineKind::Command, {},
     [](Ctx& c, const Texts& v) { return !c.changed || OpenFileCommand(c.doc, c.doc.Files, v[0]); }, true},
    {"load buffer", kLoadBufferLogLine, LineKind::Command, {},
     [](Ctx& c, const Texts& v) {
         c.host.fileName = v[0];
         return LoadBufferFromFileCommand(c.doc);
     },
     false},
    {"copy to clipboard", "Copy Image to Clipboard", LineKind::Command, {},
     [](Ctx& c, const Texts&) {
         CopyCommand(c.doc);
         return true;
     },
     false},
    {"paste clipboard", "Paste Clipboard to Image", LineKind::Command, {},
     [](Ctx& c, const Texts&) { return NeedClipboard(c) && ReplaceImageCommand(c.doc); }, true},
    {"copy to buffer", "Copy Image to Buffer", LineKind::Command, {},
     [](Ctx& c, const Texts&) {
         CopyImageToBufferCommand(c.doc);
         return true;
     },
     false},
    {"paste buffer", "Paste Buffer to Image", LineKind::Command, {},
     [](Ctx& c, const Texts&) {
         PasteBufferToImageCommand(c.doc);
         return true;
     },
     true},
    {"buffer to clipboard", "Copy Buffer to Clipboard", LineKind::Command, {},
     [](Ctx& c, const Texts&) { return CopyBufferToClipboardCommand(c.doc); }, false},
    {"clipboard to buffer", "Paste Clipboard to Buffer", LineKind::Command, {},
     [](Ctx& c, const Texts&) { return NeedClipboard(c) && PasteClipboardToBufferCommand(c.doc); }, false},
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
    {"paste as selection", kPasteAsSelectionLogLine, LineKind::Command, {},
     [](Ctx& c, const Texts& v) {
         if (!NeedClipboard(c) || !c.doc.Floating.Start(c.doc)) return false;
         c.doc.Floating.MoveTo(Int(v[0]), Int(v[1]));
         c.doc.Floating.Stamp(c.doc);
         return true;
     },
     true},
    {"paste transparent", "Paste Transparent", LineKind::Unreplayable,
     "the log does not hold the transparent paste's settings", nullptr, true},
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
    {"replay log", "Replay Log {*:file}", LineKind::Command, {},
     [](Ctx& c, const Texts& v) {
         if (c.options.depth >= 4) return Fail(c, "Replay Log lines nest too deep.");
         ReplayOptions inner = c.options;
         inner.depth += 1;
         inner.skipUnreplayable = false;
         return ReplayLogOntoDocument(c.doc, v[0], inner);
     },
     true},
};
// clang-format on

}  // namespace

std::span<const ReplayForm> ReplayForms() { return kForms; }
