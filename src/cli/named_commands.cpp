#include "cli/named_commands.h"

#include <ostream>

#include "document/working_document.h"
#include "core/number_format.h"
#include "effects/catalogue.h"
#include "effects/colour_sliders.h"
#include "gradients/gradient_designer.h"

namespace {

bool ResetImageCommand(WorkingDocument& doc, PanelModel&, const std::map<std::string, std::string>&, std::ostream&) {
    doc.ResetImage();
    return true;
}

bool UndoCommand(WorkingDocument& doc, PanelModel&, const std::map<std::string, std::string>&, std::ostream&) {
    doc.UndoCommand();
    return true;
}

// The tool box sliders at the given positions, previewed and accepted.
bool ColourBalanceCommand(WorkingDocument& doc, PanelModel&, const std::map<std::string, std::string>& options,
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

bool DesignGradientCommand(WorkingDocument& doc, PanelModel&, const std::map<std::string, std::string>&,
                           std::ostream&) {
    DesignGradient(doc);
    return true;
}

bool PasteGradientCommand(WorkingDocument& doc, PanelModel&, const std::map<std::string, std::string>&,
                          std::ostream&) {
    return PasteGradientToImage(doc);
}

const NamedCommand kCommands[] = {
    {"colour-balance", "the tool box colour sliders at --sliders L,C,S,R,G,B (0-510, 255 neutral), accepted",
     ColourBalanceCommand},
    {"undo", "take back the last command", UndoCommand},
    {"reset", "back to the picture as loaded", ResetImageCommand},
    {"design-gradient",
     "the gradient designer at the picture's size, closed with OK (settings from --gradient)",
     DesignGradientCommand},
    {"paste-gradient", "the designer's gradient as the whole new picture (256x256 until design-gradient or 48)",
     PasteGradientCommand},
};

const std::string_view kOptions[] = {"--sliders"};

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
