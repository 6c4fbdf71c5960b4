/*
 * Builds the named commands from the command table once, on first use, and finds them by name
 * without regard to case.
 */
#include "cli/named_commands.h"

#include <vector>

#include "commands/catalogue.h"

std::span<const NamedCommand> NamedCommands() {
    static const std::vector<NamedCommand> commands = [] {
        std::vector<NamedCommand> list;
        for (const CommandRow* r : CommandLineRows()) list.push_back({r->cliName, r->cliHelp, r});
        return list;
    }();
    return commands;
}

// The pointer stays valid, as the static list is not changed once built.
const NamedCommand* FindNamedCommand(std::string_view name) {
    for (const NamedCommand& c : NamedCommands())
        if (SameTextNoCase(c.name, name)) return &c;
    return nullptr;
}

bool IsNamedCommandOption(std::string_view option) { return IsCommandLineOption(option); }
