#include "cli/named_commands.h"

#include <ostream>

#include "document/working_document.h"
#include "effects/catalogue.h"

namespace {

bool ResetImageCommand(WorkingDocument& doc, PanelModel&, const std::map<std::string, std::string>&, std::ostream&) {
    doc.ResetImage();
    return true;
}

bool UndoCommand(WorkingDocument& doc, PanelModel&, const std::map<std::string, std::string>&, std::ostream&) {
    doc.UndoCommand();
    return true;
}

const NamedCommand kCommands[] = {
    {"undo", "take back the last command", UndoCommand},
    {"reset", "back to the picture as loaded", ResetImageCommand},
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

std::span<const std::string_view> ValuesOfEffect(int n) {
    static const std::map<int, std::vector<std::string_view>> kValues = {
        {15, {"UDPeakVal", "UDWavVal"}},
        {16, {"LRPeakVal", "LRWavVal"}},
        {17, {"UDPeakVal", "LRPeakVal"}},
        {19, {"FishVal"}},
        {29, {"ScaleVal", "TurbVal"}},
        {53, {"UDSBlurBuf", "SBlurReps"}},
        {54, {"UDSBlurSelf", "SBlurReps"}},
        {55, {"UDWatBuf"}},
        {56, {"UDWatSelf"}},
        {57, {"NovaSpok", "NovaHue", "NovaX", "NovaY"}},
        {58, {"HytEl", "HytDp", "HytBm"}},
        {61, {"TrColVal", "TrUseVal"}},
        {64, {"WvLenVal", "WvPhsVal", "WvRflVal"}},
        {65, {"WhPchVal", "WhRadVal"}},
    };
    const auto it = kValues.find(n);
    if (it == kValues.end()) return {};
    return it->second;
}
