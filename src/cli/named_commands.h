#pragma once
// The command line's named commands ("colour-balance", "edge-merge-16", ...):
// the command table's rows that have a command-line name, in the order
// `tessellor commands` lists them.

#include <span>
#include <string_view>

#include "commands/command_table.h"

struct NamedCommand {
    std::string_view name;
    std::string_view help;
    const CommandRow* row;
};

std::span<const NamedCommand> NamedCommands();
const NamedCommand* FindNamedCommand(std::string_view name);
// Whether `option` (e.g. "--sliders") is an option of a named command.
bool IsNamedCommandOption(std::string_view option);
