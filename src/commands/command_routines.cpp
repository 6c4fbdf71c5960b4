#include "commands/command_routines.h"

#include <cstdint>
#include <limits>
#include <ostream>
#include <vector>

#include "core/colour.h"
#include "commands/session_commands.h"
#include "core/number_format.h"
#include "effects/colour_sliders.h"
#include "commands/dispatch.h"
#include "effects/effect_numbers.h"
#include "effects/make_seamless_commands.h"
#include "effects/quilt_seamless_commands.h"
#include "effects/synthesize_commands.h"
#include "effects/seamless_commands.h"
#include "gradients/generator_commands.h"
#include "gradients/gradient_designer.h"
#include "gradients/multi_gradient_model.h"
#include "io/file_commands.h"
#include "io/new_image.h"
#include "io/print_layout.h"
#include "io/wallpaper.h"
#include "log/log_commands.h"
#include "commands/log_replay.h"
#include "commands/replay_context.h"
#include "commands/replay_host.h"
#include "commands/scroll_bar_event.h"
#include "log/log_template.h"
#include "tools/selection.h"

bool AcceptColourSliders(WorkingDocument& doc, ColourSliders& sliders) {
    const SliderPositions positions = sliders.Positions();
    if (!sliders.Accept(doc)) return false;
    WriteRowLine(doc, "colour-balance", SliderLogTexts(positions));
    return true;
}

namespace routines {

namespace {

// The value of a command-line option, nullptr when it was not given (and
// always in the window).
const std::string* Option(const CommandCall& call, const char* name) {
    // A null map and a missing key give the same answer, so callers need one test for both. The
    // pointer leads into the map itself and holds as long as that entry does.
    if (!call.options) return nullptr;
    const auto it = call.options->find(name);
    return it == call.options->end() ? nullptr : &it->second;
}

// Empty parts are kept, so the result has one part more than the text has commas: "a,,b" gives
// "a", "" and "b", and an empty text gives one empty part. MultiGradient counts on this when it
// checks for five parts.
std::vector<std::string> SplitCommas(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const auto comma = text.find(',', start);
        parts.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) return parts;
        start = comma + 1;
    }
}

}  // namespace

// The open dialog, or the file the call's line names (a file dropped on
// the window, a replayed line); the row's line names the file in full.
bool Open(CommandCall& call) {
    if (call.line && !call.line->empty()) {
        const std::string& name = call.line->front();
        if (!OpenFileCommand(call.doc, name)) return false;
        WriteRowLine(call, {FullFileName(name)});
        return true;
    }
    const auto name = OpenCommand(call.doc);
    if (name) WriteRowLine(call, {*name});
    return name.has_value();
}

bool NewImage(CommandCall& call) {
    ::NewImage(call.doc);
    WriteRowLine(call, {ColourText(call.doc.BrushColor)});
    return true;
}

bool SaveAs(CommandCall& call) { return SaveAsCommand(call.doc); }

bool Print(CommandCall& call) { return PrintCommand(call.doc); }

// True here means the handler was called; it does not tell whether a log is now open.
bool LogThisSession(CommandCall& call) {
    LogthisSession1Click(call.doc);
    return true;
}

bool CloseLog(CommandCall& call) {
    CloseLog1Click(call.doc);
    return true;
}

bool AppendToLog(CommandCall& call) {
    AppendtoLog1Click(call.doc);
    return true;
}

namespace {

// The row's line when the command did something.
bool Logged(CommandCall& call, bool done) {
    if (done) WriteRowLine(call);
    return done;
}

// Quilt Seamless's line, with its seed when that is not 0 (a row of its own).
void WriteQuiltSeamlessLine(WorkingDocument& doc, const QuiltSeamlessRun& ran) {
    if (ran.seed == 0) WriteRowLine(doc, "QuiltSeamless1", {std::to_string(ran.band)});
    else WriteRowLine(doc, "QuiltSeamlessSeed", {std::to_string(ran.band), std::to_string(ran.seed)});
}

void WriteSynthesizeLine(WorkingDocument& doc, const SynthesizeRun& ran) {
    const std::string w = std::to_string(ran.width), h = std::to_string(ran.height);
    if (ran.seed == 0) WriteRowLine(doc, "Synthesize1", {w, h});
    else WriteRowLine(doc, "SynthesizeSeed", {w, h, std::to_string(ran.seed)});
}

// The multi-gradient's line holds the designer's fields as it closed.
bool MultiGradientLogged(CommandCall& call, bool done) {
    if (done) WriteRowLine(call, call.doc.MultiGradient.LogTexts());
    return done;
}

}  // namespace

// Undo and Redo with nothing to take back log nothing, and are no failure.
bool Undo(CommandCall& call) {
    Logged(call, call.doc.UndoCommand());
    return true;
}

bool Redo(CommandCall& call) {
    Logged(call, call.doc.RedoCommand());
    return true;
}

bool Copy(CommandCall& call) {
    CopyCommand(call.doc);
    return Logged(call, true);
}

bool ReplaceImage(CommandCall& call) { return Logged(call, ReplaceImageCommand(call.doc)); }

bool PasteTransparent(CommandCall& call) { return Logged(call, PasteTransparentCommand(call.doc)); }

bool Reset(CommandCall& call) {
    call.doc.ResetImage();
    return Logged(call, true);
}

// The floating paste stamped in at the place the line gives (the window's
// overlay gives where the paste lies), logged at the picture pixel it
// starts on.  False when nothing floats.
bool PasteAsSelection(CommandCall& call) {
    FloatingPaste& paste = call.doc.Floating;
    if (!paste.Floating()) return false;
    if (call.line && call.line->size() == 2) {
        const auto left = LogInteger((*call.line)[0]), top = LogInteger((*call.line)[1]);
        if (!left || !top || *left < INT32_MIN || *left > INT32_MAX || *top < INT32_MIN || *top > INT32_MAX)
            return false;
        paste.MoveTo(static_cast<int>(*left), static_cast<int>(*top));
    }
    paste.Stamp(call.doc);
    WriteRowLine(call, {std::to_string(paste.Left()), std::to_string(paste.Top())});
    return true;
}

namespace {

// The designer's Paste button runs the Paste to Image row, which logs.
void PasteFromDesigner(CommandCall& call) {
    if (const CommandRow* paste = FindCommandRow("PasteToImage1")) {
        CommandCall inner{call.doc, call.panel, call.options, call.err, paste->argument, nullptr, call.replay, paste};
        PasteGradient(inner);
    }
}

}  // namespace

namespace {

// The designer, its Paste button running the Paste to Image row; closed with
// OK, the row's line with the designer's settings as the line records them.
bool DesignAndLog(CommandCall& call) {
    if (!::DesignGradient(call.doc, [&call] { PasteFromDesigner(call); })) return false;
    const GradientLogTexts t = GradientLogTextsOf(call.doc);
    WriteRowLine(call, {t.width, t.height, t.style, ColourText(t.beginColour), ColourText(t.endColour), t.angle});
    return true;
}

}  // namespace

bool DesignGradient(CommandCall& call) {
    DesignAndLog(call);
    return true;
}

bool PasteGradient(CommandCall& call) { return Logged(call, PasteGradientToImage(call.doc)); }

// An outcome other than Done, whatever its reason, is reported as false.
bool MergeGradient(CommandCall& call) { return MergeGradientWithImage(call.doc, call.panel) == EffectOutcome::Done; }

bool CopyImageToBuffer(CommandCall& call) {
    CopyImageToBufferCommand(call.doc);
    return Logged(call, true);
}

// Like its menu item, which is disabled until then, it needs a filled buffer.
bool PasteBufferToImage(CommandCall& call) {
    if (!call.doc.BufferFilled) {
        call.err << "paste-buffer: the buffer is empty; fill it with copy-to-buffer or --buffer FILE.\n";
        return false;
    }
    PasteBufferToImageCommand(call.doc);
    return Logged(call, true);
}

bool MergeBuffer(CommandCall& call) {
    // Both conditions fail without a message. The merge then runs as an effect under its own
    // number, so it takes the panel along, unlike the plain paste above.
    if (!call.doc.BufferFilled || !EffectAvailable(kEffectMergeBuffer)) return false;
    return RunMenuCommand(call.doc, call.panel, kEffectMergeBuffer) == EffectOutcome::Done;
}

bool LoadBufferFromFile(CommandCall& call) {
    const auto name = LoadBufferFromFileCommand(call.doc);
    if (name) WriteRowLine(call, {*name});
    return name.has_value();
}

bool CopyBufferToClipboard(CommandCall& call) { return Logged(call, CopyBufferToClipboardCommand(call.doc)); }

bool PasteClipboardToBuffer(CommandCall& call) { return Logged(call, PasteClipboardToBufferCommand(call.doc)); }

bool EdgeMerge(CommandCall& call) { return Logged(call, EdgeMergeCommand(call.doc, call.argument)); }

bool MakeSeamless(CommandCall& call) { return Logged(call, MakeSeamlessCommand(call.doc)); }

// --band N (the default band when not given); the seed is the generator's
// state (apply's --seed).  The line names the seed when it is not 0.
bool QuiltSeamless(CommandCall& call) {
    std::optional<int> band;
    if (const std::string* given = Option(call, "--band")) {
        const auto v = ParseInt32(*given);
        if (!v) {
            call.err << "--band takes the band's width in pixels, a whole number, not '" << *given << "'.\n";
            return false;
        }
        band = *v;
    }
    QuiltSeamlessRun ran;
    if (!QuiltSeamlessCommand(call.doc, band, std::nullopt, &ran)) return false;
    WriteQuiltSeamlessLine(call.doc, ran);
    return true;
}

// The size dialog (--size WxH on the command line); the seed is the
// generator's state (apply's --seed).
bool Synthesize(CommandCall& call) {
    SynthesizeRun ran;
    if (!SynthesizeCommand(call.doc, call.doc.Sizer, std::nullopt, &ran)) return false;
    WriteSynthesizeLine(call.doc, ran);
    return true;
}

bool FourWayFlip(CommandCall& call) { return Logged(call, FourWayFlipCommand(call.doc)); }

bool SetAsWallpaper(CommandCall& call) { return ::SetAsWallpaper(call.doc); }
bool SetAsWallpaperTiled(CommandCall& call) { return ::SetAsWallpaperTiled(call.doc); }

bool SetJpegCompression(CommandCall& call) { return SetJpegCompressionCommand(call.doc); }

bool ShowGifDialog(CommandCall& call) {
    call.doc.Files.ShowGifDialog = call.argument != 0;
    return true;
}

bool ChangeUndoQuantity(CommandCall& call) {
    call.doc.ChangeUndoQuantity();
    return true;
}

bool ColorWheel(CommandCall& call) { return Logged(call, ColorWheelCommand(call.doc)); }

namespace {

// The designer answered from --multi-size and --multi, then OK.
bool MultiGradientFromOptions(CommandCall& call, MultiGradientModel& model) {
    if (const std::string* size = Option(call, "--multi-size")) {
        const auto x = size->find_first_of("xX");
        if (x == std::string::npos) {
            call.err << "--multi-size needs WxH, e.g. 512x128.\n";
            return false;
        }
        for (const auto& message : {model.EditWide(size->substr(0, x)), model.EditHigh(size->substr(x + 1))})
            if (message) {
                call.err << *message << '\n';
                return false;
            }
    }
    if (const std::string* multi = Option(call, "--multi")) {
        const char* const usage =
            "--multi takes SIDE,LEFT,RIGHT,LPOS,RPOS: three colours RRGGBB and the left and right "
            "positions, 0 <= LPOS <= RPOS <= the width less 6.\n";
        const auto parts = SplitCommas(*multi);
        TColor colours[3]{};
        if (parts.size() != 5 || !ParseHexColour(parts[0], colours[0]) || !ParseHexColour(parts[1], colours[1]) ||
            !ParseHexColour(parts[2], colours[2])) {
            call.err << usage;
            return false;
        }
        const auto l = ParseInt32(parts[3]), r = ParseInt32(parts[4]);
        if (!l || !r) {
            call.err << usage;
            return false;
        }
        // The positions are used as given or refused: the designer keeps a
        // handle's centre at least half a handle inside the bar's right end.
        const int last = MultiGradientModel::LastHandlePosition(model.PreviewWidth());
        if (*l < 0 || *l > *r || *r > last) {
            call.err << "--multi: the positions " << *l << " and " << *r
                     << " are outside the designer's range for a width of " << model.PreviewWidth()
                     << ": 0 <= LPOS <= RPOS <= " << last << ".\n";
            return false;
        }
        model.SetColour(MultiHandle::Side, colours[0]);
        model.SetColour(MultiHandle::Left, colours[1]);
        model.SetColour(MultiHandle::Right, colours[2]);
        model.PlaceHandles(*l, *r);
    }
    return true;
}

}  // namespace

// In the window the designer is the host's dialog.  On the command line it
// is answered from the options: --multi-size types the two fields, --multi
// picks the colours and places the handles, then OK.
bool MultiGradient(CommandCall& call) {
    const bool done =
        call.options
            ? MultiGradientCommand(call.doc,
                                   [&call](MultiGradientModel& model) { return MultiGradientFromOptions(call, model); })
            : MultiGradientCommand(call.doc);
    return MultiGradientLogged(call, done);
}

bool Rainbow(CommandCall& call) { return Logged(call, RainbowCommand(call.doc)); }

bool RunEffect(CommandCall& call) { return RunMenuCommand(call.doc, call.panel, call.argument) == EffectOutcome::Done; }

bool ApplyChosenEffect(CommandCall& call) { return Apply(call.doc, call.panel) == EffectOutcome::Done; }

// The tool box sliders at the positions of --sliders, previewed and accepted.
bool ColourBalance(CommandCall& call) {
    SliderPositions positions{255, 255, 255, 255, 255, 255};
    if (const std::string* given = Option(call, "--sliders")) {
        std::size_t i = 0, start = 0;
        const std::string& text = *given;
        for (;;) {
            const auto comma = text.find(',', start);
            const std::string part = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
            const auto v = ParseInt32(part);
            if (i >= positions.size() || !v || *v < 0 || *v > 510) {
                call.err << "--sliders takes six positions from 0 to 510: lightness, contrast, saturation, red, "
                            "green, blue (255 leaves a slider neutral).\n";
                return false;
            }
            positions[i++] = *v;
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
        if (i != positions.size()) {
            call.err << "--sliders takes six positions, not " << i << ".\n";
            return false;
        }
    }
    ColourSliders sliders;
    const ColourSlider order[] = {ColourSlider::Lightness, ColourSlider::Contrast, ColourSlider::Saturation,
                                  ColourSlider::Red,       ColourSlider::Green,    ColourSlider::Blue};
    for (std::size_t i = 0; i < positions.size(); ++i)
        if (positions[i] != 255) sliders.Scroll(call.doc, order[i], positions[i]);
    if (!sliders.Pending()) return true;  // every slider neutral: nothing to accept
    return AcceptColourSliders(call.doc, sliders);
}

// --scroll DX,DY: DX columns to the right (negative: left), then DY rows
// down (negative: up), each as one scroll of the tool box's bars with the
// amount typed in the field.
bool Scroll(CommandCall& call) {
    const char* const usage =
        "scroll needs --scroll DX,DY: whole numbers of columns to the right and rows down "
        "(negative: left and up; 0 skips that direction).\n";
    const std::string* given = Option(call, "--scroll");
    if (!given) {
        call.err << usage;
        return false;
    }
    const std::string& text = *given;
    const auto comma = text.find(',');
    if (comma == std::string::npos) {
        call.err << usage;
        return false;
    }
    const auto dx = ParseInt32(text.substr(0, comma)), dy = ParseInt32(text.substr(comma + 1));
    // The smallest 32-bit number has no opposite to show as the amount.
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    if (!dx || !dy || *dx == kMin || *dy == kMin) {
        call.err << usage;
        return false;
    }
    if (*dx != 0) {
        call.doc.Params.EffectVals[kEffectScroll] = *dx > 0 ? *dx : -*dx;
        ScrollAndLog(call.doc, *dx > 0 ? ScrollDirection::Right : ScrollDirection::Left);
    }
    if (*dy != 0) {
        call.doc.Params.EffectVals[kEffectScroll] = *dy > 0 ? *dy : -*dy;
        ScrollAndLog(call.doc, *dy > 0 ? ScrollDirection::Down : ScrollDirection::Up);
    }
    return true;
}

bool ScrollLine(CommandCall& call) {
    static constexpr ScrollDirection kDirections[] = {ScrollDirection::Right, ScrollDirection::Left,
                                                      ScrollDirection::Down, ScrollDirection::Up};
    if (!call.line || call.line->empty() || call.argument < 0 || call.argument > 3) return false;
    const auto amount = LogInteger((*call.line)[0]);
    if (!amount || *amount < INT32_MIN || *amount > INT32_MAX) return false;
    call.doc.Params.EffectVals[kEffectScroll] = static_cast<std::int32_t>(*amount);
    ScrollStep(call.doc, kDirections[call.argument]);
    WriteRowLine(call, {std::to_string(*amount)});
    return true;
}

// --- The replay of the rows' lines ----------------------------------------------

namespace {

const std::string& Slot(const CommandCall& call, std::size_t i) { return (*call.line)[i]; }
std::int32_t IntSlot(const CommandCall& call, std::size_t i) {
    return static_cast<std::int32_t>(LogInteger(Slot(call, i)).value_or(0));
}
TColor ColourSlot(const CommandCall& call, std::size_t i) { return ReplayColour(Slot(call, i)); }
// A seed's slot: a whole number from 0 to 4294967295, else the step fails.
bool SeedSlot(CommandCall& call, std::size_t i, std::uint32_t& seed) {
    const auto v = LogInteger(Slot(call, i));
    if (!v || *v < 0 || *v > 0xFFFFFFFFll)
        return ReplayFail(*call.replay,
                          "A seed is a whole number from 0 to 4294967295, not \"" + Slot(call, i) + "\".");
    seed = static_cast<std::uint32_t>(*v);
    return true;
}

bool NeedClipboard(CommandCall& call) {
    if (call.replay->host.clipboard) return true;
    return ReplayFail(*call.replay,
                      "The clipboard's picture is not in the log (no copy to the clipboard came before).");
}

}  // namespace

// The input picture stands for a file opened before anything changed.
bool OpenLine(CommandCall& call) {
    if (!call.replay->changed) return true;
    return Open(call);
}

bool NewImageLine(CommandCall& call) {
    call.doc.BrushColor = ColourSlot(call, 0);
    return NewImage(call);
}

// The log's first line: the designer as it was when the log started.
bool LogStartLine(CommandCall& call) {
    const GradientLogTexts g{Slot(call, 0),       Slot(call, 1),       Slot(call, 2),
                             ColourSlot(call, 3), ColourSlot(call, 4), Slot(call, 5)};
    return SetDesigner(call.doc.Gradient, g, false, call.replay->host);
}

bool ReplayLogLine(CommandCall& call) {
    ReplayContext& c = *call.replay;
    if (c.options.depth >= 4) return ReplayFail(c, "Replay Log lines nest too deep.");
    ReplayOptions inner = c.options;
    inner.depth += 1;
    inner.skipUnreplayable = false;
    return ReplayLogOntoDocument(call.doc, Slot(call, 0), inner);
}

// The clipboard's picture floated, then stamped where the line says.
bool PasteAsSelectionLine(CommandCall& call) {
    if (!NeedClipboard(call) || !call.doc.Floating.Start(call.doc)) return false;
    return PasteAsSelection(call);
}

bool PasteClipboardLine(CommandCall& call) { return NeedClipboard(call) && ReplaceImage(call); }

bool DesignGradientLine(CommandCall& call) {
    call.replay->host.gradient = GradientLogTexts{Slot(call, 0),       Slot(call, 1),       Slot(call, 2),
                                                  ColourSlot(call, 3), ColourSlot(call, 4), Slot(call, 5)};
    return DesignAndLog(call);
}

// The buffer as the log left it (empty or not) is pasted.
bool PasteBufferLine(CommandCall& call) {
    PasteBufferToImageCommand(call.doc);
    return Logged(call, true);
}

bool LoadBufferLine(CommandCall& call) {
    call.replay->host.fileName = Slot(call, 0);
    return LoadBufferFromFile(call);
}

bool PasteClipboardToBufferLine(CommandCall& call) { return NeedClipboard(call) && PasteClipboardToBuffer(call); }

bool MultiGradientLine(CommandCall& call) {
    ReplayContext& c = *call.replay;
    return MultiGradientLogged(
        call, MultiGradientCommand(call.doc, [&](MultiGradientModel& model) {
            for (const auto& message : {model.EditWide(Slot(call, 0)), model.EditHigh(Slot(call, 1))})
                if (message) return ReplayFail(c, *message);
            model.SetColour(MultiHandle::Side, ColourSlot(call, 2));
            model.SetColour(MultiHandle::Left, ColourSlot(call, 3));
            model.SetColour(MultiHandle::Right, ColourSlot(call, 4));
            model.PlaceHandles(IntSlot(call, 5), IntSlot(call, 6));
            return true;
        }));
}

// The line holds each slider's offset from neutral.
bool ColourBalanceLine(CommandCall& call) {
    ColourSliders sliders;
    const ColourSlider order[] = {ColourSlider::Lightness, ColourSlider::Contrast, ColourSlider::Saturation,
                                  ColourSlider::Red,       ColourSlider::Green,    ColourSlider::Blue};
    for (std::size_t i = 0; i < 6; ++i)
        if (IntSlot(call, i) != 0) sliders.Scroll(call.doc, order[i], IntSlot(call, i) + 255);
    if (!sliders.Pending()) return true;
    return AcceptColourSliders(call.doc, sliders);
}

// Quilt Seamless's and Synthesize's lines: the band or the size, and the
// seed when the line names one (0 otherwise).
bool QuiltSeamlessLine(CommandCall& call) {
    if (!call.line || call.line->empty() || !call.replay) return false;
    std::uint32_t seed = 0;
    if (call.line->size() > 1 && !SeedSlot(call, 1, seed)) return false;
    QuiltSeamlessRun ran;
    if (!QuiltSeamlessCommand(call.doc, IntSlot(call, 0), seed, &ran)) return false;
    WriteQuiltSeamlessLine(call.doc, ran);
    return true;
}

bool SynthesizeLine(CommandCall& call) {
    if (!call.line || call.line->size() < 2 || !call.replay) return false;
    std::uint32_t seed = 0;
    if (call.line->size() > 2 && !SeedSlot(call, 2, seed)) return false;
    call.replay->host.size = std::make_pair(IntSlot(call, 0), IntSlot(call, 1));
    SynthesizeRun ran;
    if (!SynthesizeCommand(call.doc, call.doc.Sizer, seed, &ran)) return false;
    WriteSynthesizeLine(call.doc, ran);
    return true;
}

}  // namespace routines
