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
#include "tools/selection.h"

namespace routines {

namespace {

// The value of a command-line option, nullptr when it was not given (and
// always in the window).
const std::string* Option(const CommandCall& call, const char* name) {
    if (!call.options) return nullptr;
    const auto it = call.options->find(name);
    return it == call.options->end() ? nullptr : &it->second;
}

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

bool Open(CommandCall& call) { return OpenCommand(call.doc); }

bool NewImage(CommandCall& call) {
    ::NewImage(call.doc);
    return true;
}

bool SaveAs(CommandCall& call) { return SaveAsCommand(call.doc); }

bool Print(CommandCall& call) { return PrintCommand(call.doc); }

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

bool Undo(CommandCall& call) {
    call.doc.UndoCommand();
    return true;
}

bool Redo(CommandCall& call) {
    call.doc.RedoCommand();
    return true;
}

bool Copy(CommandCall& call) {
    CopyCommand(call.doc);
    return true;
}

bool ReplaceImage(CommandCall& call) { return ReplaceImageCommand(call.doc); }

bool PasteTransparent(CommandCall& call) { return PasteTransparentCommand(call.doc); }

bool Reset(CommandCall& call) {
    call.doc.ResetImage();
    return true;
}

bool DesignGradient(CommandCall& call) {
    ::DesignGradient(call.doc);
    return true;
}

bool PasteGradient(CommandCall& call) { return PasteGradientToImage(call.doc); }

bool MergeGradient(CommandCall& call) { return MergeGradientWithImage(call.doc, call.panel) == EffectOutcome::Done; }

bool CopyImageToBuffer(CommandCall& call) {
    CopyImageToBufferCommand(call.doc);
    return true;
}

// Like its menu item, which is disabled until then, it needs a filled buffer.
bool PasteBufferToImage(CommandCall& call) {
    if (!call.doc.BufferFilled) {
        call.err << "paste-buffer: the buffer is empty; fill it with copy-to-buffer or --buffer FILE.\n";
        return false;
    }
    PasteBufferToImageCommand(call.doc);
    return true;
}

bool MergeBuffer(CommandCall& call) {
    if (!call.doc.BufferFilled || !EffectAvailable(kEffectMergeBuffer)) return false;
    return RunMenuCommand(call.doc, call.panel, kEffectMergeBuffer) == EffectOutcome::Done;
}

bool LoadBufferFromFile(CommandCall& call) { return LoadBufferFromFileCommand(call.doc); }

bool CopyBufferToClipboard(CommandCall& call) { return CopyBufferToClipboardCommand(call.doc); }

bool PasteClipboardToBuffer(CommandCall& call) { return PasteClipboardToBufferCommand(call.doc); }

bool EdgeMerge(CommandCall& call) { return EdgeMergeCommand(call.doc, call.argument); }

bool MakeSeamless(CommandCall& call) { return MakeSeamlessCommand(call.doc); }

// --band N (the default band when not given); the seed is the generator's
// state (apply's --seed).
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
    return QuiltSeamlessCommand(call.doc, band);
}

// The size dialog (--size WxH on the command line); the seed is the
// generator's state (apply's --seed).
bool Synthesize(CommandCall& call) { return SynthesizeCommand(call.doc, call.doc.Sizer); }

bool FourWayFlip(CommandCall& call) { return FourWayFlipCommand(call.doc); }

bool SetAsWallpaper(CommandCall& call) { return ::SetAsWallpaper(call.doc); }

bool SetJpegCompression(CommandCall& call) { return SetJpegCompressionCommand(call.doc); }

bool ShowGifDialog(CommandCall& call) {
    call.doc.Files.ShowGifDialog = call.argument != 0;
    return true;
}

bool ChangeUndoQuantity(CommandCall& call) {
    call.doc.ChangeUndoQuantity();
    return true;
}

bool ColorWheel(CommandCall& call) { return ColorWheelCommand(call.doc); }

// In the window the designer is the host's dialog.  On the command line it
// is answered from the options: --multi-size types the two fields, --multi
// picks the colours and places the handles, then OK.
bool MultiGradient(CommandCall& call) {
    if (!call.options) return MultiGradientCommand(call.doc);
    return MultiGradientCommand(call.doc, [&](MultiGradientModel& model) {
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
                "positions, 0 <= LPOS <= RPOS <= the width.\n";
            const auto parts = SplitCommas(*multi);
            TColor colours[3]{};
            if (parts.size() != 5 || !ParseHexColour(parts[0], colours[0]) || !ParseHexColour(parts[1], colours[1]) ||
                !ParseHexColour(parts[2], colours[2])) {
                call.err << usage;
                return false;
            }
            const auto l = ParseInt32(parts[3]), r = ParseInt32(parts[4]);
            if (!l || !r || *l < 0 || *l > *r || *r > model.PreviewWidth()) {
                call.err << usage;
                return false;
            }
            model.SetColour(MultiHandle::Side, colours[0]);
            model.SetColour(MultiHandle::Left, colours[1]);
            model.SetColour(MultiHandle::Right, colours[2]);
            model.PlaceHandles(*l, *r);
        }
        return true;
    });
}

bool Rainbow(CommandCall& call) { return RainbowCommand(call.doc); }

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
    return sliders.Accept(call.doc);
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
        ScrollStep(call.doc, *dx > 0 ? ScrollDirection::Right : ScrollDirection::Left);
    }
    if (*dy != 0) {
        call.doc.Params.EffectVals[kEffectScroll] = *dy > 0 ? *dy : -*dy;
        ScrollStep(call.doc, *dy > 0 ? ScrollDirection::Down : ScrollDirection::Up);
    }
    return true;
}

}  // namespace routines
