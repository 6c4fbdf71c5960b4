#include "cli/named_commands.h"

#include <cstdint>
#include <limits>
#include <ostream>
#include <vector>

#include "commands/session.h"
#include "core/number_format.h"
#include "effects/catalogue.h"
#include "effects/colour_sliders.h"
#include "effects/make_seamless_commands.h"
#include "effects/seamless_commands.h"
#include "io/file_commands.h"
#include "io/new_image.h"
#include "gradients/gradient_designer.h"
#include "gradients/generator_commands.h"
#include "gradients/multi_gradient_model.h"

namespace {

bool ResetImageCommand(Session& doc, PanelModel&, const std::map<std::string, std::string>&, std::ostream&) {
    doc.ResetImage();
    return true;
}

bool NewImageCommand(Session& doc, PanelModel&, const std::map<std::string, std::string>&, std::ostream&) {
    NewImage(doc);
    return true;
}

bool UndoCommand(Session& doc, PanelModel&, const std::map<std::string, std::string>&, std::ostream&) {
    doc.UndoCommand();
    return true;
}

bool RedoCommand(Session& doc, PanelModel&, const std::map<std::string, std::string>&, std::ostream&) {
    doc.RedoCommand();
    return true;
}

// The tool box sliders at the given positions, previewed and accepted.
bool ColourBalanceCommand(Session& doc, PanelModel&, const std::map<std::string, std::string>& options,
                          std::ostream& err) {
    SliderPositions positions{255, 255, 255, 255, 255, 255};
    if (const auto it = options.find("--sliders"); it != options.end()) {
        std::size_t i = 0, start = 0;
        const std::string& text = it->second;
        for (;;) {
            const auto comma = text.find(',', start);
            const std::string part = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
            const auto v = ParseInt32(part);
            if (i >= positions.size() || !v || *v < 0 || *v > 510) {
                err << "--sliders takes six positions from 0 to 510: lightness, contrast, saturation, red, "
                       "green, blue (255 leaves a slider neutral).\n";
                return false;
            }
            positions[i++] = *v;
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
        if (i != positions.size()) {
            err << "--sliders takes six positions, not " << i << ".\n";
            return false;
        }
    }
    ColourSliders sliders;
    const ColourSlider order[] = {ColourSlider::Lightness, ColourSlider::Contrast, ColourSlider::Saturation,
                                  ColourSlider::Red,       ColourSlider::Green,    ColourSlider::Blue};
    for (std::size_t i = 0; i < positions.size(); ++i)
        if (positions[i] != 255) sliders.Scroll(doc, order[i], positions[i]);
    if (!sliders.Pending()) return true;  // every slider neutral: nothing to accept
    return sliders.Accept(doc);
}

template <int Divisor>
bool EdgeMergeNamed(Session& doc, PanelModel&, const std::map<std::string, std::string>&, std::ostream&) {
    return EdgeMergeCommand(doc, Divisor);
}

bool MakeSeamlessNamed(Session& doc, PanelModel&, const std::map<std::string, std::string>&, std::ostream&) {
    return MakeSeamlessCommand(doc);
}

bool FourWayFlipNamed(Session& doc, PanelModel&, const std::map<std::string, std::string>&, std::ostream&) {
    return FourWayFlipCommand(doc);
}

// --scroll DX,DY: DX columns to the right (negative: left), then DY rows
// down (negative: up), each as one scroll of the tool box's bars with the
// amount typed in the field.
bool ScrollNamed(Session& doc, PanelModel&, const std::map<std::string, std::string>& options,
                 std::ostream& err) {
    const char* const usage =
        "scroll needs --scroll DX,DY: whole numbers of columns to the right and rows down "
        "(negative: left and up; 0 skips that direction).\n";
    const auto it = options.find("--scroll");
    if (it == options.end()) {
        err << usage;
        return false;
    }
    const std::string& text = it->second;
    const auto comma = text.find(',');
    if (comma == std::string::npos) {
        err << usage;
        return false;
    }
    const auto dx = ParseInt32(text.substr(0, comma)), dy = ParseInt32(text.substr(comma + 1));
    // The smallest 32-bit number has no opposite to show as the amount.
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    if (!dx || !dy || *dx == kMin || *dy == kMin) {
        err << usage;
        return false;
    }
    if (*dx != 0) {
        doc.Params.EffectVals[45] = *dx > 0 ? *dx : -*dx;
        ScrollStep(doc, *dx > 0 ? ScrollDirection::Right : ScrollDirection::Left);
    }
    if (*dy != 0) {
        doc.Params.EffectVals[45] = *dy > 0 ? *dy : -*dy;
        ScrollStep(doc, *dy > 0 ? ScrollDirection::Down : ScrollDirection::Up);
    }
    return true;
}

bool DesignGradientCommand(Session& doc, PanelModel&, const std::map<std::string, std::string>&,
                           std::ostream&) {
    DesignGradient(doc, doc.Gradient);
    return true;
}

bool PasteGradientCommand(Session& doc, PanelModel&, const std::map<std::string, std::string>&,
                          std::ostream&) {
    return PasteGradientToImage(doc, doc.Gradient);
}

bool ColorWheelNamed(Session& doc, PanelModel&, const std::map<std::string, std::string>&, std::ostream&) {
    return ColorWheelCommand(doc);
}

bool RainbowNamed(Session& doc, PanelModel&, const std::map<std::string, std::string>&, std::ostream&) {
    return RainbowCommand(doc);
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

// The designer answered from the options: --multi-size types the two
// fields, --multi picks the colours and places the handles, then OK.
bool MultiGradientNamed(Session& doc, PanelModel&, const std::map<std::string, std::string>& options,
                        std::ostream& err) {
    return MultiGradientCommand(doc, doc.MultiGradient, [&](MultiGradientModel& model) {
        if (const auto it = options.find("--multi-size"); it != options.end()) {
            const auto x = it->second.find_first_of("xX");
            if (x == std::string::npos) {
                err << "--multi-size needs WxH, e.g. 512x128.\n";
                return false;
            }
            for (const auto& message :
                 {model.EditWide(it->second.substr(0, x)), model.EditHigh(it->second.substr(x + 1))})
                if (message) {
                    err << *message << '\n';
                    return false;
                }
        }
        if (const auto it = options.find("--multi"); it != options.end()) {
            const char* const usage =
                "--multi takes SIDE,LEFT,RIGHT,LPOS,RPOS: three colours RRGGBB and the left and right "
                "positions, 0 <= LPOS <= RPOS <= the width.\n";
            const auto parts = SplitCommas(it->second);
            TColor colours[3]{};
            if (parts.size() != 5 || !ParseHexColour(parts[0], colours[0]) || !ParseHexColour(parts[1], colours[1]) ||
                !ParseHexColour(parts[2], colours[2])) {
                err << usage;
                return false;
            }
            const auto l = ParseInt32(parts[3]), r = ParseInt32(parts[4]);
            if (!l || !r || *l < 0 || *l > *r || *r > model.PreviewWidth()) {
                err << usage;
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

// The Buffer menu's Copy Image to Buffer and Paste Buffer to Image.  The
// paste, like its menu item, needs a filled buffer.
bool CopyToBufferNamed(Session& doc, PanelModel&, const std::map<std::string, std::string>&, std::ostream&) {
    CopyImageToBufferCommand(doc);
    return true;
}

bool PasteBufferNamed(Session& doc, PanelModel&, const std::map<std::string, std::string>&,
                      std::ostream& err) {
    if (!doc.BufferFilled) {
        err << "paste-buffer: the buffer is empty; fill it with copy-to-buffer or --buffer FILE.\n";
        return false;
    }
    PasteBufferToImageCommand(doc);
    return true;
}

const NamedCommand kCommands[] = {
    {"colour-balance", "the tool box colour sliders at --sliders L,C,S,R,G,B (0-510, 255 neutral), accepted",
     ColourBalanceCommand},
    {"new-image", "the picture, at its size, cleared to the brush colour (--brush)", NewImageCommand},
    {"undo", "take back the last command", UndoCommand},
    {"redo", "take back the last undo", RedoCommand},
    {"reset", "back to the picture as loaded", ResetImageCommand},
    {"edge-merge-16", "Edge Merge 1/16: blend the right and bottom strips into the opposite edges", EdgeMergeNamed<16>},
    {"edge-merge-8", "Edge Merge 1/8", EdgeMergeNamed<8>},
    {"edge-merge-4", "Edge Merge 1/4", EdgeMergeNamed<4>},
    {"four-way-flip", "4 Way Flip: the picture and three mirrors, 2W x 2H", FourWayFlipNamed},
    {"make-seamless",
     "Make Seamless: keep the picture, take out its seams (periodic-plus-smooth split); a gradient "
     "loses its ramp, so use edge-merge for gradients",
     MakeSeamlessNamed},
    {"scroll", "scroll with wrap-around by --scroll DX,DY (right and down; negative left and up)", ScrollNamed},
    {"design-gradient",
     "the gradient designer at the picture's size, closed with OK (settings from --gradient)",
     DesignGradientCommand},
    {"paste-gradient", "the designer's gradient as the whole new picture (256x256 until design-gradient or 48)",
     PasteGradientCommand},
    {"color-wheel", "Color Wheel: the picture becomes the 256 x 256 hue wheel", ColorWheelNamed},
    {"multi-gradient",
     "MultiGradient: a horizontal ramp side-left-right-side at the picture's size or --multi-size WxH; "
     "--multi SIDE,LEFT,RIGHT,LPOS,RPOS sets the colours (RRGGBB) and positions (default 000000,FF00FF,"
     "00FFFF,85,170, the handles pulled onto a narrower picture)",
     MultiGradientNamed},
    {"rainbow", "Rainbow: the four-corner gradient over the whole picture", RainbowNamed},
    {"copy-to-buffer", "Copy Image to Buffer: the displayed picture into the buffer", CopyToBufferNamed},
    {"paste-buffer", "Paste Buffer to Image: the buffer as the picture (after copy-to-buffer or --buffer)",
     PasteBufferNamed},
};

const std::string_view kOptions[] = {"--sliders", "--scroll", "--multi", "--multi-size"};

}  // namespace

std::span<const NamedCommand> NamedCommands() { return kCommands; }

const NamedCommand* FindNamedCommand(std::string_view name) {
    for (const NamedCommand& c : kCommands)
        if (SameTextNoCase(c.name, name)) return &c;
    return nullptr;
}

bool IsNamedCommandOption(std::string_view option) {
    for (std::string_view o : kOptions)
        if (o == option) return true;
    return false;
}
