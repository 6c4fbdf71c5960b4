#pragma once
// Commands of the program that are not numbered effects, by their command-line
// names ("colour-balance", "edge-merge-16", ...).  Each family adds its rows.

#include <iosfwd>
#include <map>
#include <span>
#include <string>
#include <string_view>

class Session;
class PanelModel;

struct NamedCommand {
    std::string_view name;
    std::string_view help;
    // Runs the command; false when it failed or was cancelled (the message
    // went through the host or to `err`).
    bool (*run)(Session& doc, PanelModel& panel, const std::map<std::string, std::string>& options,
                std::ostream& err);
};

std::span<const NamedCommand> NamedCommands();
const NamedCommand* FindNamedCommand(std::string_view name);
// Whether `option` (e.g. "--sliders") is an option of a named command.
bool IsNamedCommandOption(std::string_view option);
