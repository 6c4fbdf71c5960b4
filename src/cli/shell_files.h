#pragma once
// The files an installed command line brings, made from the program's own
// tables so that they cannot drift from it: the man pages tessellor.1 and
// tessellor99.1 and the bash, zsh and fish completion.  The command lists
// come from the command table (named commands) and the effects' table, the
// options from the usage text and the rows' options, the sub-commands from
// kSubcommands.  `tessellor __shell-file KIND` prints one (the build runs it;
// it is left out of --help).

#include <span>
#include <string>
#include <string_view>
#include <vector>

struct Subcommand {
    std::string_view name;
    std::string_view synopsis;  // the arguments after the name
};
// Every first word RunCommandLine takes, in --help's order.
std::span<const Subcommand> Subcommands();

// Every "--option" the usage text and the named commands' rows name, sorted,
// without repeats.
std::vector<std::string> CommandLineOptionNames();
// The extensions of the picture files the program reads.
std::span<const std::string_view> PictureExtensions();

// KIND: "man" (tessellor.1), "man-window" (tessellor99.1), "bash", "zsh",
// "fish".  Empty for any other kind.
std::string ShellFile(std::string_view kind);

// The hidden sub-command's name.
inline constexpr std::string_view kShellFileCommand = "__shell-file";
