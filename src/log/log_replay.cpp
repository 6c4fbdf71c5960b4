/*
 * Turns the text of a saved log back into commands and runs them on a session. The text is split
 * into entries, each entry is matched against a table of line forms and then against the effect
 * lines, and the resulting plan runs in order with a host that answers dialogs from the recorded
 * values. Planning runs nothing, so lines that cannot be replayed are known before the picture
 * changes. The window's command runs the plan on a copy of the document and takes the results over
 * only when no line failed.
 */
#include "log/log_replay.h"

#include <algorithm>
#include <utility>

#include "commands/session.h"
#include "effects/colour_sliders.h"
#include "effects/convolution.h"
#include "effects/dispatch.h"
#include "effects/filter_commands.h"
#include "effects/geometry_commands.h"
#include "effects/make_seamless_commands.h"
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

// --- Reading the file ------------------------------------------------------------

namespace {

constexpr std::string_view kTextStampStart = "Text Tool, Font ";
constexpr std::string_view kTextStampClose = "\" , Location X ";

std::string_view WithoutCr(std::string_view s) {
    // One CR at most is dropped, so files with CR LF and with plain LF line ends give the same
    // entries.
    if (!s.empty() && s.back() == '\r') s.remove_suffix(1);
    return s;
}

// Whether a text stamp's entry is complete: it ends in `" , Location X x Y y`.
bool TextStampClosed(std::string_view entry) {
    // The last occurrence counts, so a stamp whose own text contains the closing words is still
    // measured from its real end.
    const std::size_t at = entry.rfind(kTextStampClose);
    if (at == std::string_view::npos) return false;
    const auto m = MatchLogTemplate("{x} Y {y}", entry.substr(at + kTextStampClose.size()));
    // Both positions must be whole numbers: text that merely looks like the close, such as `X left
    // Y top`, does not end the stamp.
    return m && LogInteger((*m)[0]) && LogInteger((*m)[1]);
}

}  // namespace

std::vector<LogEntry> ReadLogEntries(std::string_view content) {
    std::vector<std::string_view> lines;
    for (std::size_t start = 0; start < content.size();) {
        const std::size_t end = content.find('\n', start);
        // A last line without a line break is kept; a file that ends in a break gets no extra
        // empty line.
        if (end == std::string_view::npos) {
            lines.push_back(content.substr(start));
            break;
        }
        lines.push_back(content.substr(start, end - start));
        start = end + 1;
    }
    std::vector<LogEntry> entries;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view first = WithoutCr(lines[i]);
        if (first.empty()) continue;
        std::string text(first);
        // Only a stamp that does not close on its own line is joined with what follows, so other
        // entries stay one line each.
        if (first.substr(0, kTextStampStart.size()) == kTextStampStart && !TextStampClosed(first)) {
            // The text's own line breaks: join the following lines, each
            // break as the file holds it, until the stamp closes.
            std::string joined(lines[i]);
            std::size_t j = i + 1;
            for (; j < lines.size(); ++j) {
                joined += '\n';
                joined += lines[j];
                // The CR is removed only for the test. Those inside `joined` stay, because they
                // belong to the line breaks of the stamp's text.
                if (TextStampClosed(WithoutCr(joined))) break;
            }
            // Reaching the end of the file without a close leaves `j` at `lines.size()`. The
            // stamp's first line then stands alone and the lines after it are read as entries of
            // their own.
            if (j < lines.size()) {
                text = std::string(WithoutCr(joined));
                entries.push_back({static_cast<int>(i) + 1, std::move(text)});
                // The loop's own increment then steps past the closing line, so none of the joined
                // lines is read twice.
                i = j;
                continue;
            }
        }
        entries.push_back({static_cast<int>(i) + 1, std::move(text)});
    }
    return entries;
}

bool ReadLogFile(const std::string& path, std::vector<LogEntry>& entries, std::string* error) {
    std::vector<std::uint8_t> bytes;
    if (!ReadWholeFile(path, bytes, error)) return false;
    // The bytes are viewed as characters without a conversion, and `bytes` must live until the
    // entries have been built from them.
    entries = ReadLogEntries(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    return true;
}

// --- The replay's host -----------------------------------------------------------------

void ReplayHost::ShowError(std::string_view text) {
    // The flag is what makes a command fail in ReplayPlan even if it returns true or has no
    // result; the text still goes to the outer host.
    failed_ = true;
    outer_.ShowError(text);
}

// Takes back the answers meant for one line, so that a later dialog cannot receive them. The
// clipboard picture is left alone, because lines further down may paste it.
void ReplayHost::ClearAnswers() {
    colour.reset();
    kernel.reset();
    size.reset();
    textureSource.reset();
    gradient.reset();
    multiGradient = nullptr;
    // 2 means that no choice was made; the select line replaces it with the code of the recorded
    // choice.
    selectResult = 2;
    text = nullptr;
    fileName.reset();
}

std::optional<TColor> ReplayHost::ChooseColour(TColor initial) {
    // A recorded answer wins; without one the question goes to the outer host. The other dialogs
    // below follow the same rule.
    if (colour) return colour;
    return outer_.ChooseColour(initial);
}

bool ReplayHost::RunFilterDialog(FilterModel& model) {
    if (!kernel) return outer_.RunFilterDialog(model);
    model.texts = *kernel;
    return true;
}

bool ReplayHost::RunSizeDialog(SizerModel& model) {
    if (!size) return outer_.RunSizeDialog(model);
    model.SetCustomResult({size->first, size->second});
    return true;
}

bool ReplayHost::RunTextureDialog(TextureModel& model) {
    if (!textureSource) return outer_.RunTextureDialog(model);
    const std::string& source = *textureSource;
    // The model already holds the current texture, so accepting the dialog unchanged is enough.
    if (source == "Use Current Texture") return true;
    if (source == "Use Buffer") {
        if (model.UseBuffer()) return true;
        ShowError("The texture came from the buffer, which holds no picture.");
        return false;
    }
    std::string error;
    // Any other source is a nine-character prefix followed by the file name, so the text must have
    // at least nine characters.
    if (model.LoadFile(source.substr(9), &error)) return true;
    ShowError(error);
    return false;
}

namespace {

// Sets the designer as the line records it: each field as typed.
bool SetDesigner(GradientDesigner& designer, const GradientLogTexts& g, bool sizes, Host& host) {
    std::string error;
    // The log start line passes false for `sizes`: its width and height describe the displayed
    // picture, and the designer's own size must stay as it is.
    if (sizes && (!designer.EditWide(g.width, &error) || !designer.EditHigh(g.height, &error))) {
        host.ShowError(error);
        return false;
    }
    // The style is looked up by its exact text, and the index found is what SelectStyle takes. An
    // unknown name stops here, before the style, colours or angle are touched.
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

}  // namespace

bool ReplayHost::RunGradientDialog(GradientDesigner& designer, const std::function<void()>& paste) {
    if (!gradient) return outer_.RunGradientDialog(designer, paste);
    // `paste` is not called for a recorded gradient, because pastes made from the designer have
    // log lines of their own.
    return SetDesigner(designer, *gradient, true, *this);
}

bool ReplayHost::RunMultiGradientDialog(MultiGradientModel& model) {
    if (!multiGradient) return outer_.RunMultiGradientDialog(model);
    // The line's own function fills the model, and its false result, for instance after a refused
    // size, is passed on as the dialog's result.
    return multiGradient(model);
}

bool ReplayHost::RunTextDialog(TextDialogModel& model) {
    if (!text) return outer_.RunTextDialog(model);
    text(model);
    return true;
}

bool ReplayHost::ClipboardPicture(TFastDIB& picture) {
    // The outer host is not asked: only a picture held by this host counts, so the result does not
    // depend on what the system clipboard holds at the time.
    if (!clipboard) return false;
    picture = *clipboard;
    return true;
}

// --- The lines that are not effects' ----------------------------------------------------------

namespace {

// What a line's function may use while one plan runs. All but the last member are references, so
// the objects must outlive the loop in ReplayPlan.
struct Ctx {
    Session& doc;
    ReplayHost& host;
    DrawingTools& tools;
    TextTool& textTool;
    const ReplayOptions& options;
    bool changed = false;  // a line has changed the picture
};

using Texts = std::vector<std::string>;
using Run = bool (*)(Ctx&, const Texts&);

// Slots marked `i:` were checked to be whole numbers within 32 bits when the plan was made, so the
// fallback 0 and the narrowing can only matter for slots of another kind.
std::int32_t Int(const std::string& t) { return static_cast<std::int32_t>(LogInteger(t).value_or(0)); }
TColor Colour(const std::string& t) { return LogColour(t).value_or(0); }

// Returns false so that a line's function can report and give up in one statement.
bool Fail(Ctx& c, const std::string& message) {
    c.host.ShowError(message);
    return false;
}

// Called first by the lines that paste from the clipboard, so the message names the missing copy
// before the paste command starts.
bool NeedClipboard(Ctx& c) {
    if (c.host.clipboard) return true;
    return Fail(c, "The clipboard's picture is not in the log (no copy to the clipboard came before).");
}

// A drag of a drawing tool from the press point to the release point.
void Drag(Ctx& c, DrawingTool tool, int x1, int y1, int x2, int y2) {
    // The tool is selected before the press, and the pointer moves to the end point before the
    // release, so the tool sees the same sequence of events as in a drag by hand. Pen, colours and
    // fill must be set before this call.
    c.tools.SelectTool(tool);
    c.tools.MouseDown(MouseButton::Left, x1, y1);
    c.tools.MouseMove(x2, y2);
    c.tools.MouseUp(MouseButton::Left, x2, y2);
}

// Ellipse and rectangle: corners, pen size, pen, brush, "Filled" or not.
bool Shape(Ctx& c, const Texts& v, DrawingTool tool) {
    // The word is checked before any setting changes, so a bad line leaves pen and brush as they
    // were.
    if (v[7] != "Filled" && v[7] != "Not Filled") return Fail(c, "\"" + v[7] + "\" is neither Filled nor Not Filled.");
    c.tools.PenSize = v[4];
    c.doc.PenColor = Colour(v[5]);
    c.doc.BrushColor = Colour(v[6]);
    c.tools.Filled = v[7] == "Filled";
    Drag(c, tool, Int(v[0]), Int(v[1]), Int(v[2]), Int(v[3]));
    return true;
}

// One kind of log line: the pattern that recognises it and the function that runs it. The name is
// also a key, used by FormNamed and LogLineOf, so renaming a row means changing its callers. `run`
// may be null only for rows that are not commands, since ReplayPlan skips those before calling it.
struct Form {
    std::string_view name;
    std::string_view pattern;
    LineKind kind;
    std::string_view reason;  // for the unreplayable forms
    Run run;
    bool changesPicture;
};

// Rows are tried from the top and the first one that fits wins, so a general pattern must stand
// below the special ones it would also match. The texts reach `run` in the order of the pattern's
// slots: in the log start row v[0] is the width and v[5] the angle.
const Form kForms[] = {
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
         // Nothing is returned by the command, so true is reported here; an error it shows still
         // fails the line through the host's flag.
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
         // Nine kernel texts and the divisor, v[9], are handed over as typed. They must be in the
         // host before the command runs, because they answer its filter dialog.
         std::array<std::string, 10> k;
         std::copy(v.begin(), v.begin() + 10, k.begin());
         c.host.kernel = k;
         return DesignYourOwnCommand(c.doc, c.doc.CustomFilter);
     },
     true},
    {"resize fast", "Resize Fast, Width {i:w}, Height {i:h}", LineKind::Command, {},
     [](Ctx& c, const Texts& v) {
         // The recorded size answers the size dialog that the resize would otherwise show.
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
         // The log holds offsets around zero while Scroll takes positions with the middle at 255:
         // an offset of 20 becomes 275 and -20 becomes 235. Sliders logged as 0 are not moved.
         for (std::size_t i = 0; i < 6; ++i)
             if (Int(v[i]) != 0) sliders.Scroll(c.doc, order[i], Int(v[i]) + 255);
         // With no slider moved there is nothing to accept, and the line counts as done.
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
    {"scroll right", "Scroll Right {i:a}", LineKind::Command, {},
     [](Ctx& c, const Texts& v) {
         // The amount must be stored before the step is made. It stays in the parameters
         // afterwards, as it does for the other three directions, and goes back to the document
         // with them.
         c.doc.Params.EffectVals[45] = Int(v[0]);
         ScrollStep(c.doc, ScrollDirection::Right);
         return true;
     },
     true},
    {"scroll left", "Scroll Left {i:a}", LineKind::Command, {},
     [](Ctx& c, const Texts& v) {
         c.doc.Params.EffectVals[45] = Int(v[0]);
         ScrollStep(c.doc, ScrollDirection::Left);
         return true;
     },
     true},
    {"scroll down", "Scroll Down {i:a}", LineKind::Command, {},
     [](Ctx& c, const Texts& v) {
         c.doc.Params.EffectVals[45] = Int(v[0]);
         ScrollStep(c.doc, ScrollDirection::Down);
         return true;
     },
     true},
    {"scroll up", "Scroll Up {i:a}", LineKind::Command, {},
     [](Ctx& c, const Texts& v) {
         c.doc.Params.EffectVals[45] = Int(v[0]);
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
             // Both edits are made before either message is looked at; the first message found
             // fails the line. Colours and handles are set only when both sizes were accepted.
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
         // Only the designer is set by this line. A paste made from it is logged separately, which
         // is why the row is marked as not changing the picture.
         c.host.gradient = GradientLogTexts{v[0], v[1], v[2], Colour(v[3]), Colour(v[4]), v[5]};
         return DesignGradient(c.doc, c.doc.Gradient);
     },
     false},
    {"paste gradient", "Paste Gradient to Image", LineKind::Command, {},
     [](Ctx& c, const Texts&) { return PasteGradientToImage(c.doc, c.doc.Gradient); }, true},
    {"new image", kNewImageLogLine, LineKind::Command, {},
     [](Ctx& c, const Texts& v) {
         // The line records the colour of the new picture, which NewImage takes from the brush, so
         // the brush has to be set first.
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
         // Answers the file question that the command asks, and is cleared after the line.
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
         // The choice must be known before the drag, because the release brings up the question it
         // answers. A text outside the table leaves 2 and fails the line before the mouse is
         // moved.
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
         // The order matters: Start creates the floating picture from the clipboard, MoveTo puts
         // it at the logged place, and only Stamp makes it part of the image.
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
         // The log names the pen mode in words, and its index in kPenModes is the value the
         // document keeps. An unknown name fails before pen or mode change.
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
         // The fill uses the brush, so its colour is set before the press.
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
         // The line does not record the alignment, so it comes from the options and is the same
         // for all stamps of a replay.
         const int alignment = c.options.textAlignment;
         // `v` is captured by reference, so the function must not outlive the plan; ReplayPlan
         // clears it as soon as the line has run. It sets both the chosen values and the sample
         // ones, so the two sets agree.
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
         // The press reaches TextTool::Start through the callback set in ReplayPlan, and the text
         // dialog is then answered by the function above.
         c.tools.MouseDown(MouseButton::Left, x, y);
         c.tools.MouseUp(MouseButton::Left, x, y);
         // Without a pending text there is nothing to stamp, so the line fails here rather than
         // passing with an unchanged picture.
         if (!c.textTool.Pending()) return Fail(c, "The text could not be placed.");
         c.textTool.Stamp(c.tools);
         return true;
     },
     true},
    {"replay log", "Replay Log {*:file}", LineKind::Command, {},
     [](Ctx& c, const Texts& v) {
         // Stops a log that replays itself. Each nested replay runs one level deeper, so starting
         // at 0 the levels 1 to 4 may run and a Replay Log line met at level 4 fails.
         if (c.options.depth >= 4) return Fail(c, "Replay Log lines nest too deep.");
         ReplayOptions inner = c.options;
         inner.depth += 1;
         // Consent to skip lines covers the outer log only. A nested log with lines that cannot be
         // replayed fails instead of losing them unnoticed.
         inner.skipUnreplayable = false;
         return ReplayLogOntoDocument(c.doc, v[0], inner);
     },
     true},
};

// A slot's text is of its kind: "i:" a whole number, "c:" a colour text.
bool SlotTextFits(std::string_view slot, std::string_view text) {
    // A slot without a kind letter and colon accepts any text, and so do kinds not listed below.
    if (slot.size() < 2 || slot[1] != ':') return true;
    switch (slot[0]) {
        case 'i': {
            const auto v = LogInteger(text);
            // The range is checked because Int narrows to 32 bits: 3000000000 is a whole number,
            // but the line does not fit the form.
            return v && *v >= INT32_MIN && *v <= INT32_MAX;
        }
        case 'c': return LogColour(text).has_value();
        case 'b': return LogBool(text).has_value();
        default: return true;
    }
}

}  // namespace

std::vector<LogLineForm> ReplayLineForms() {
    std::vector<LogLineForm> forms;
    for (const Form& f : kForms) forms.push_back({f.name, f.pattern});
    return forms;
}

std::string FormatLogLine(std::string_view pattern, const std::vector<std::string>& texts) {
    return FillLogTemplate(pattern, texts);
}

std::string LogLineOf(std::string_view name, const std::vector<std::string>& texts) {
    // The name must match a row exactly; an unknown one gives an empty string.
    for (const Form& f : kForms)
        if (f.name == name) return FillLogTemplate(f.pattern, texts);
    return {};
}

// Gives one planned line for each entry, in the same order, and runs none of them.
// DesignerBeforePaste relies on that order to look ahead.
std::vector<PlannedLine> PlanReplay(const std::vector<LogEntry>& entries) {
    std::vector<PlannedLine> plan;
    for (const LogEntry& e : entries) {
        PlannedLine p;
        p.entry = e;
        // The search ends as soon as a form is set. A pattern that matches with texts of the wrong
        // kind does not end it, so a later row can still take the line.
        for (std::size_t i = 0; i < std::size(kForms) && p.form < 0; ++i) {
            const Form& f = kForms[i];
            auto texts = MatchLogTemplate(f.pattern, e.text);
            if (!texts) continue;
            const auto slots = LogTemplateSlots(f.pattern);
            bool fits = true;
            // Slots and texts run in parallel, the k-th text belonging to the k-th slot.
            for (std::size_t k = 0; k < slots.size() && fits; ++k) fits = SlotTextFits(slots[k], (*texts)[k]);
            if (!fits) continue;
            p.form = static_cast<int>(i);
            p.kind = f.kind;
            p.reason = std::string(f.reason);
            p.texts = std::move(*texts);
        }
        if (p.form < 0) {
            // Effect lines are tried only when no row of the table took the entry, so the table
            // has the first say.
            if (auto m = MatchEffectLogLine(e.text)) {
                // Design Your Own and the resizes, applied from the tree, log
                // their name after their own line: nothing more to run.
                const bool echo = m->n == 14 || m->n == 38 || m->n == 39;
                p.kind = echo ? LineKind::Passed : LineKind::Command;
                p.effect = std::move(m);
            } else {
                // An unknown line is kept in the plan with a reason rather than dropped, so the
                // user can be told of it.
                p.kind = LineKind::Unreplayable;
                p.reason = "no command logs a line of this form";
            }
        }
        plan.push_back(std::move(p));
    }
    return plan;
}

std::vector<std::string> UnreplayableLines(const std::vector<PlannedLine>& plan) {
    std::vector<std::string> lines;
    for (const PlannedLine& p : plan)
        if (p.kind == LineKind::Unreplayable)
            lines.push_back("line " + std::to_string(p.entry.line) + ": " + p.entry.text + " (" + p.reason + ")");
    return lines;
}

namespace {

bool FormNamed(const PlannedLine& p, std::string_view name) {
    // Lines without a form, such as effects, have a negative index and must be ruled out before
    // the table is read.
    return p.form >= 0 && kForms[static_cast<std::size_t>(p.form)].name == name;
}

// The designer's Paste button logs its paste before the designer's own line,
// which is written when the designer closes: a paste followed by that line
// (with only pastes between) pastes the gradient the line describes.
void DesignerBeforePaste(Ctx& c, const std::vector<PlannedLine>& plan, std::size_t i) {
    // For two pastes followed by the designer's line, both pastes find that line and use its
    // settings. If another command comes first, the designer stays as earlier lines left it.
    std::size_t j = i + 1;
    while (j < plan.size() && (plan[j].kind == LineKind::Passed || FormNamed(plan[j], "paste gradient"))) ++j;
    if (j >= plan.size() || !FormNamed(plan[j], "design gradient")) return;
    const Texts& v = plan[j].texts;
    // The result is not needed here: SetDesigner reports a failure to the host, and ReplayPlan
    // sees it after the paste.
    SetDesigner(c.doc.Gradient, GradientLogTexts{v[0], v[1], v[2], Colour(v[3]), Colour(v[4]), v[5]}, true, c.host);
}

bool RunEffect(Ctx& c, const EffectLogMatch& match) {
    EffectLogTarget target{c.doc};
    ApplyEffectLogMatch(match, target);
    // The answers must be in place before the routine runs, since it may ask for a colour, a
    // texture or a gradient.
    c.host.colour = target.colourAnswer;
    c.host.textureSource = target.textureSource;
    c.host.gradient = target.gradient;
    const EffectRoutine routine = EffectRoutineOf(match.n);
    if (!routine) return Fail(c, NotAvailableMessage(match.n));
    // The log line is written only after the routine succeeded, so a refused effect leaves no
    // entry.
    if (!routine(c.doc)) return false;
    WriteEffectLogLine(c.doc);
    return true;
}

}  // namespace

ReplayResult ReplayPlan(Session& doc, ReplayHost& host, const std::vector<PlannedLine>& plan,
                        const ReplayOptions& options) {
    ReplayResult result;
    const std::vector<std::string> unreplayable = UnreplayableLines(plan);
    // Refuses before the first command, so the session is untouched when the caller did not agree
    // to skip lines.
    if (!unreplayable.empty() && !options.skipUnreplayable) {
        result.error = "cannot replay " + unreplayable.front();
        return result;
    }
    result.skipped = unreplayable;
    // The tools last for the whole plan, so a setting made by one line is still there for the
    // next, as in the window.
    DrawingTools tools(doc);
    TextTool textTool(doc);
    // The callbacks hold references to the locals here, so `tools` must not be kept beyond this
    // call.
    tools.onTextPress = [&](int x, int y) { textTool.Start(tools, x, y); };
    tools.onSelectRelease = [&](int x1, int y1, int x2, int y2) { SelectRelease(doc, tools, x1, y1, x2, y2); };
    // The option can only switch wrapping on; false keeps the session's own setting.
    if (options.wrapTools) doc.WrapTools = true;
    Ctx c{doc, host, tools, textTool, options};
    // Drops a failure left from before, which would otherwise be blamed on the first line.
    host.TakeFailure();
    for (std::size_t i = 0; i < plan.size(); ++i) {
        const PlannedLine& p = plan[i];
        if (p.kind != LineKind::Command) continue;
        host.ClearAnswers();
        // This has to come before the line runs, because the paste uses whatever the designer
        // holds at that moment.
        if (!p.effect && FormNamed(p, "paste gradient")) DesignerBeforePaste(c, plan, i);
        bool ok = false;
        bool changes = true;
        if (p.effect) {
            ok = RunEffect(c, *p.effect);
        } else {
            const Form& f = kForms[static_cast<std::size_t>(p.form)];
            ok = f.run(c, p.texts);
            changes = f.changesPicture;
        }
        // Cleared at once, also when the line failed, because the answers may refer to the texts
        // of this planned line.
        host.ClearAnswers();
        // TakeFailure stands first so that it is called even when `ok` is false, and the flag does
        // not carry over.
        if (host.TakeFailure() || !ok) {
            result.error = "line " + std::to_string(p.entry.line) + ": " + p.entry.text + ": the command failed";
            // Changes made by earlier lines stay in the session. A caller that wants all or
            // nothing has to pass a copy.
            return result;
        }
        // Once set, this stays set for the rest of the plan, and an open file line then really
        // opens its file instead of being passed over.
        if (changes) c.changed = true;
    }
    result.ok = true;
    return result;
}

// --- The window's command --------------------------------------------------------------

namespace {

// Collects the messages of a replay inside the window, to show as one.
class QuietHost : public Host {
public:
    void Inform(std::string_view text) override { messages.emplace_back(text); }
    void ShowError(std::string_view text) override { messages.emplace_back(text); }
    // Nobody can answer while the plan runs, so each question is taken as agreed.
    bool Confirm(std::string_view) override { return true; }
    std::vector<std::string> messages;
};

}  // namespace

bool ReplayLogOntoDocument(Session& doc, const std::string& path, const ReplayOptions& options) {
    std::vector<LogEntry> entries;
    std::string error;
    if (!ReadLogFile(path, entries, &error)) {
        doc.host().ShowError(error);
        return false;
    }
    const std::vector<PlannedLine> plan = PlanReplay(entries);
    ReplayOptions o = options;
    const std::vector<std::string> unreplayable = UnreplayableLines(plan);
    if (!unreplayable.empty() && !o.skipUnreplayable) {
        std::string text = std::to_string(unreplayable.size()) + " line(s) of the log cannot be replayed:\n" +
                           unreplayable.front() + "\n\nReplay the rest?";
        // Only the outermost replay asks. A nested one reports the first such line as an error,
        // which also fails the Replay Log line that started it.
        if (o.depth > 0 || !doc.host().Confirm(text)) {
            if (o.depth > 0) doc.host().ShowError("Cannot replay " + unreplayable.front());
            return false;
        }
        o.skipUnreplayable = true;
    }

    // Declared before the copy because the copy uses the host and the host uses `quiet`; they are
    // destroyed in the reverse order.
    QuietHost quiet;
    ReplayHost host(quiet);
    Session copy(host);
    // The picture is copied, so the document's own image stays as it is while the lines run. The
    // state that commands read is copied below; a new setting that affects them has to be added
    // there too.
    copy.TakeNewPicture(TFastDIB(doc.WorkImage));
    copy.LoadedImage = doc.LoadedImage;
    copy.BufferImage = doc.BufferImage;
    copy.BufferFilled = doc.BufferFilled;
    copy.Params = doc.Params;
    copy.PenColor = doc.PenColor;
    copy.BrushColor = doc.BrushColor;
    copy.PenMode = doc.PenMode;
    copy.WrapTools = doc.WrapTools;
    copy.UsePeaks = doc.UsePeaks;
    copy.WrapAround = doc.WrapAround;
    copy.CustomFilter = doc.CustomFilter;
    copy.TintColour = doc.TintColour;
    copy.Texture = doc.Texture;
    copy.Gradient = doc.Gradient;
    // With the same seed, random effects start from the same point as they would on the document
    // itself.
    copy.Random.SetSeed(doc.Random.Seed());
    copy.ProgramFolder = doc.ProgramFolder;
    copy.Files.LastFolder = doc.Files.LastFolder;

    const ReplayResult r = ReplayPlan(copy, host, plan, o);
    if (!r.ok) {
        std::string text = "The log was not replayed: " + r.error;
        // The collected messages follow the failed line, so the user sees one message with the
        // cause instead of several in a row.
        for (const std::string& m : quiet.messages) text += "\n" + m;
        doc.host().ShowError(text);
        return false;
    }
    // Taken before the picture is replaced, so a single undo takes back the whole replay.
    doc.PushSnapshot();
    doc.WorkImage = std::move(copy.WorkImage);
    doc.BufferImage = std::move(copy.BufferImage);
    // True when the buffer was filled before or is filled now. Only a buffer empty both times
    // skips the notice, since there is nothing new to show.
    if (copy.BufferFilled != doc.BufferFilled || copy.BufferFilled) {
        doc.BufferFilled = copy.BufferFilled;
        doc.host().BufferChanged();
    }
    // Only part of the copied state comes back. Pen mode, the wrap settings and the current
    // texture stay as the document had them.
    doc.Params = copy.Params;
    doc.PenColor = copy.PenColor;
    doc.BrushColor = copy.BrushColor;
    // Later random effects go on from where the replay stopped instead of repeating its numbers.
    doc.Random.SetSeed(copy.Random.Seed());
    doc.TintColour = copy.TintColour;
    doc.CustomFilter = copy.CustomFilter;
    // The designer as the recipe left it, and its thumbnail.
    doc.Gradient = copy.Gradient;
    if (doc.Gradient.ThumbnailVisible) doc.host().GradientReady(doc.Gradient.Thumbnail, doc.Gradient.ThumbnailHint);
    doc.RefreshDisplay(doc.WorkImage);
    // The document's log gets one line for the whole replay, in the form that the table's Replay
    // Log row reads, so this log can be replayed in turn.
    doc.WriteLogLine("Replay Log " + FullFileName(path));
    return true;
}

bool ReplayLogCommand(Session& doc, const ReplayOptions& options) {
    const auto name = doc.host().AskOpenFileName("Replay Log", doc.ProgramFolder, "Log files (*.txt)|*.txt|All files|*");
    // A cancelled dialog and an empty name both end the command without a message.
    if (!name || name->empty()) return false;
    return ReplayLogOntoDocument(doc, *name, options);
}
