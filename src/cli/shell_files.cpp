#include "cli/shell_files.h"

#include <algorithm>
#include <array>
#include <set>
#include <sstream>

#include "cli/file_tools.h"
#include "cli/named_commands.h"
#include "cli/usage_text.h"
#include "commands/catalogue.h"
#include "commands/effect_table.h"

namespace {

constexpr std::array kSubcommandTable = {
    Subcommand{"effects", "[--params | --ranges]"},
    Subcommand{"commands", ""},
    Subcommand{"apply", "[options] INPUT OUTPUT [COMMAND...]"},
    Subcommand{"replay", "[options] LOG INPUT OUTPUT | LOG --out-dir DIR INPUT..."},
    Subcommand{"seam", "FILE [--map OUT] [--json]"},
    Subcommand{"preview", "[--layout grid|brick|half-drop] [--tiles CxR] [--format F] INPUT OUTPUT"},
    Subcommand{"info", "[--json] FILE"},
    Subcommand{"print",
               "INPUT OUTPUT.pdf [--mode N] [--width IN] [--height IN] [--scale S] [--landscape] "
               "[--center] [--paper a4|letter]"},
};

constexpr std::array<std::string_view, 9> kExtensions = {"bmp",  "jpg", "jpeg", "gif", "png",
                                                         "webp", "tif", "tiff", "tga"};

// roff: a backslash doubled, a line starting with a dot or an apostrophe
// protected, hyphens of options kept as minus signs.
std::string Roff(std::string_view text) {
    std::string out;
    bool lineStart = true;
    for (const char c : text) {
        if (lineStart && (c == '.' || c == '\'')) out += "\\&";
        if (c == '\\') out += "\\e";
        else if (c == '-') out += "\\-";
        else out += c;
        lineStart = c == '\n';
    }
    return out;
}

std::string ManHeader(std::string_view name, std::string_view what) {
    std::string out = ".\\\" Made by `tessellor __shell-file`; do not edit.\n";
    out += ".TH " + std::string(name) + " 1 \"\" \"Tessellor 99 " + TESSELLOR_VERSION + "\" \"User Commands\"\n";
    out += ".SH NAME\n" + Roff(AsciiLowered(name)) + " \\- " + std::string(what) + "\n";
    return out;
}

std::string FilesSection() {
    return ".SH FILES\n"
           ".TP\n.I $XDG_CONFIG_HOME/tessellor99/VornTile.ini\n"
           "The settings (default \\fI~/.config/tessellor99/\\fR).\n"
           ".TP\n.I $XDG_STATE_HOME/tessellor99/VornLog.txt\n"
           "The activity log of the window's Log menu, and the recovery copy beside it (default "
           "\\fI~/.local/state/tessellor99/\\fR).\n"
           ".TP\n.I $XDG_DATA_HOME/tessellor99/VornTile.bmp\n"
           "The picture Set as Wallpaper writes (default \\fI~/.local/share/tessellor99/\\fR).\n"
           ".PP\nWhen a \\fIVornTile.ini\\fR stands beside the executable (a portable install, not an installed "
           "tree's \\fIbin\\fR folder), all three live there.  Files an earlier version left beside an installed "
           "executable, or a log beside the settings, are carried over once.\n"
           ".SH ENVIRONMENT\n"
           ".TP\n.B TESSELLOR_HOME\nWhen set and not empty, the one folder for all of the files above.\n"
           ".TP\n.B XDG_CONFIG_HOME, XDG_STATE_HOME, XDG_DATA_HOME\nThe bases of the folders above, when absolute.\n";
}

std::string CommandLineManPage() {
    std::ostringstream out;
    out << ManHeader("TESSELLOR", "make seamless tile images from the command line");
    out << ".SH SYNOPSIS\n";
    for (const Subcommand& s : Subcommands())
        out << ".B tessellor " << s.name << "\n" << (s.synopsis.empty() ? "" : Roff(s.synopsis) + "\n") << ".br\n";
    out << ".SH DESCRIPTION\n"
           "\\fBtessellor\\fR runs the effects and commands of Tessellor 99 without a window: it applies them to "
           "picture files, replays activity logs, measures seams and lays out tile sheets.  \"\\-\" as INPUT reads "
           "standard input and as OUTPUT writes standard output (with \\fB\\-\\-format\\fR).\n";
    out << ".SH USAGE\n.nf\n" << Roff(UsageText()) << ".fi\n";
    out << ".SH NAMED COMMANDS\n";
    for (const NamedCommand& c : NamedCommands()) out << ".TP\n.B " << Roff(c.name) << "\n" << Roff(c.help) << "\n";
    out << ".SH EFFECTS\nEvery effect may be given by its number or its name (letter case ignored).\n";
    for (const EffectInfo& e : EffectTable())
        out << ".TP\n.B " << e.number << "\n" << Roff(e.name) << " (" << Roff(GroupInfo(e.group).name) << ")\n";
    out << ".SH EXIT STATUS\n0 success, 1 a command failed (OUTPUT is not written), 2 a usage error, 130 or 143 "
           "stopped by SIGINT or SIGTERM (OUTPUT is written whole or not at all).  Every line "
           "on standard error begins with \"tessellor: \".\n";
    out << FilesSection();
    out << ".SH SEE ALSO\n.BR tessellor99 (1)\n";
    return out.str();
}

std::string WindowManPage() {
    std::ostringstream out;
    out << ManHeader("TESSELLOR99", "make seamless tile images");
    out << ".SH SYNOPSIS\n.B tessellor99\n[\\fB\\-\\-no\\-splash\\fR] [\\fIFILE\\fR]\n";
    out << ".SH DESCRIPTION\n"
           "\\fBtessellor99\\fR is the window of Tessellor 99: start from a black picture, a gradient, a file or "
           "the clipboard, change it with "
        << EffectTable().size()
        << " numbered effects, the seamless commands, colour sliders and paint tools, check it in the tile "
           "preview and save, print or set it as the desktop wallpaper (Image > Set as Wallpaper (Tiled) also "
           "sets the desktop's tiled style).  It needs a display (X11 or Wayland).\n"
           ".SH OPTIONS\n"
           ".TP\n.B \\-\\-no\\-splash\nStart without the two-second splash window.\n"
           ".TP\n.I FILE\nA picture to open at start (";
    for (std::size_t i = 0; i < kExtensions.size(); ++i) out << (i ? ", " : "") << "." << kExtensions[i];
    out << ").\n";
    out << ".SH SIGNALS\nSIGTERM or SIGINT ends the window as Exit does, without asking: a running command is "
           "stopped as Cancel stops it, an open dialog is left unanswered, the picture is kept in the recovery "
           "copy, which the next start offers back, and the settings are written; the exit status is 143 or 130.  "
           "A second signal meanwhile ends the program at once.  No file is ever left half written.\n";
    out << FilesSection();
    out << ".SH SEE ALSO\n.BR tessellor (1)\n";
    return out.str();
}

std::string Joined(const std::vector<std::string>& words, const char* separator = " ") {
    std::string out;
    for (const std::string& w : words) out += (out.empty() ? "" : separator) + w;
    return out;
}

std::vector<std::string> SubcommandNames() {
    std::vector<std::string> names;
    for (const Subcommand& s : Subcommands()) names.emplace_back(s.name);
    return names;
}

// The words a COMMAND may be: named commands and effect names, with spaces.
std::vector<std::string> CommandWords() {
    std::vector<std::string> words;
    for (const NamedCommand& c : NamedCommands()) words.emplace_back(c.name);
    for (const EffectInfo& e : EffectTable()) words.emplace_back(e.name);
    return words;
}

// A text in single quotes for sh, bash and zsh, and for fish.
std::string Quoted(std::string_view text) {
    std::string out = "'";
    for (const char c : text) {
        if (c == '\'') out += "'\\''";
        else out += c;
    }
    return out + "'";
}

std::string ExtensionPattern() {
    std::string out;
    for (const std::string_view e : kExtensions) {
        std::string upper(e);
        for (char& c : upper) c = static_cast<char>(c - 'a' + 'A');
        out += (out.empty() ? "" : "|") + std::string(e) + "|" + upper;
    }
    return out;
}

std::string Bash() {
    std::ostringstream out;
    out << "# bash completion for tessellor (made by `tessellor __shell-file bash`; do not edit)\n";
    out << "_tessellor() {\n"
           "    local cur prev restore\n"
           "    restore=$(shopt -p extglob)\n"
           "    shopt -s extglob\n"
           "    cur=${COMP_WORDS[COMP_CWORD]}\n"
           "    prev=${COMP_WORDS[COMP_CWORD-1]}\n"
           "    local subcommands="
        << Quoted(Joined(SubcommandNames()))
        << "\n"
           "    local options="
        << Quoted(Joined(CommandLineOptionNames()))
        << "\n"
           "    if [ \"$COMP_CWORD\" -eq 1 ]; then\n"
           "        COMPREPLY=($(compgen -W \"$subcommands --help --version\" -- \"$cur\"))\n"
           "        eval \"$restore\"; return\n"
           "    fi\n"
           "    eval \"$restore\"\n"
           "    case $prev in\n"
           "        --format) COMPREPLY=($(compgen -W 'bmp png jpg gif webp' -- \"$cur\")); return ;;\n"
           "        --layout) COMPREPLY=($(compgen -W 'grid brick half-drop' -- \"$cur\")); return ;;\n"
           "        --paper) COMPREPLY=($(compgen -W 'a4 letter' -- \"$cur\")); return ;;\n"
           "        --peaks|--wrap) COMPREPLY=($(compgen -W 'on off' -- \"$cur\")); return ;;\n"
           "        --out-dir) COMPREPLY=($(compgen -d -- \"$cur\")); return ;;\n"
           "        --log|--settings|--map) COMPREPLY=($(compgen -f -- \"$cur\")); return ;;\n"
           "    esac\n"
           "    if [[ $cur == -* && $cur != - ]]; then\n"
           "        COMPREPLY=($(compgen -W \"$options\" -- \"$cur\"))\n"
           "        eval \"$restore\"; return\n"
           "    fi\n"
           "    shopt -s extglob\n"
           "    local IFS=$'\\n'\n"
           "    local commands="
        << Quoted(Joined(CommandWords(), "\n"))
        << "\n"
           "    COMPREPLY=($(compgen -W \"$commands\" -- \"$cur\") $(compgen -f -X '!*.@("
        << ExtensionPattern()
        << ")' -- \"$cur\") $(compgen -d -- \"$cur\"))\n"
           "    [[ black: == \"$cur\"* ]] && COMPREPLY+=(black:256x256)\n"
           "    eval \"$restore\"\n"
           "}\n"
           "complete -o filenames -F _tessellor tessellor\n";
    return out.str();
}

std::string Zsh() {
    std::ostringstream out;
    out << "#compdef tessellor\n# zsh completion for tessellor (made by `tessellor __shell-file zsh`; do not "
           "edit)\n";
    out << "_tessellor() {\n"
           "    local -a subcommands options commands\n"
           "    subcommands=(";
    for (const Subcommand& s : Subcommands()) out << ' ' << Quoted(s.name);
    out << " )\n    options=(";
    for (const std::string& o : CommandLineOptionNames()) out << ' ' << Quoted(o);
    out << " )\n    commands=(";
    for (const std::string& c : CommandWords()) out << ' ' << Quoted(c);
    out << " )\n"
           "    if (( CURRENT == 2 )); then\n"
           "        compadd -a subcommands\n"
           "        compadd -- --help --version\n"
           "        return\n"
           "    fi\n"
           "    case ${words[CURRENT-1]} in\n"
           "        --format) compadd bmp png jpg gif webp; return ;;\n"
           "        --layout) compadd grid brick half-drop; return ;;\n"
           "        --paper) compadd a4 letter; return ;;\n"
           "        --peaks|--wrap) compadd on off; return ;;\n"
           "        --out-dir) _files -/; return ;;\n"
           "    esac\n"
           "    if [[ ${words[CURRENT]} == --* ]]; then\n"
           "        compadd -a options\n"
           "        return\n"
           "    fi\n"
           "    compadd -a commands\n"
           "    compadd black:256x256\n"
           "    _files -g '*.(#i)("
        << "bmp|jpg|jpeg|gif|png|webp|tif|tiff|tga"
        << ")'\n"
           "}\n"
           "_tessellor \"$@\"\n";
    return out.str();
}

std::string Fish() {
    std::ostringstream out;
    out << "# fish completion for tessellor (made by `tessellor __shell-file fish`; do not edit)\n";
    out << "complete -c tessellor -f\n";
    for (const Subcommand& s : Subcommands())
        out << "complete -c tessellor -n __fish_use_subcommand -a " << Quoted(s.name) << " -d "
            << Quoted(s.synopsis.empty() ? s.name : s.synopsis) << "\n";
    for (const std::string& o : CommandLineOptionNames())
        out << "complete -c tessellor -n 'not __fish_use_subcommand' -l " << Quoted(o.substr(2)) << "\n";
    for (const NamedCommand& c : NamedCommands())
        out << "complete -c tessellor -n 'not __fish_use_subcommand' -a " << Quoted(c.name) << " -d "
            << Quoted(c.help.substr(0, c.help.find(':'))) << "\n";
    for (const EffectInfo& e : EffectTable())
        out << "complete -c tessellor -n 'not __fish_use_subcommand' -a " << Quoted(e.name) << " -d "
            << Quoted("effect " + std::to_string(e.number)) << "\n";
    out << "complete -c tessellor -n 'not __fish_use_subcommand' -a '(__fish_complete_suffix .bmp .jpg .jpeg .gif "
           ".png .webp .tif .tiff .tga)'\n";
    out << "complete -c tessellor -n 'not __fish_use_subcommand' -a 'black:256x256' -d 'a new black picture'\n";
    out << "complete -c tessellor -l format -x -a 'bmp png jpg gif webp'\n";
    out << "complete -c tessellor -l layout -x -a 'grid brick half-drop'\n";
    return out.str();
}

}  // namespace

std::span<const Subcommand> Subcommands() { return kSubcommandTable; }
std::span<const std::string_view> PictureExtensions() { return kExtensions; }

std::vector<std::string> CommandLineOptionNames() {
    std::set<std::string> names;
    const std::string usage = UsageText();
    for (std::size_t at = usage.find("--"); at != std::string::npos; at = usage.find("--", at + 2)) {
        std::size_t end = at + 2;
        while (end < usage.size() && ((usage[end] >= 'a' && usage[end] <= 'z') || usage[end] == '-')) ++end;
        if (end > at + 2 && (at == 0 || usage[at - 1] == ' ' || usage[at - 1] == '[' || usage[at - 1] == '|'))
            names.insert(usage.substr(at, end - at));
    }
    for (const NamedCommand& c : NamedCommands()) {
        std::string_view opts = c.row->cliOptions;
        while (!opts.empty()) {
            const auto space = opts.find(' ');
            const std::string_view word = opts.substr(0, space);
            if (!word.empty()) names.insert(std::string(word));
            if (space == std::string_view::npos) break;
            opts.remove_prefix(space + 1);
        }
    }
    names.erase("--help");
    names.erase("--version");
    return {names.begin(), names.end()};
}

std::string ShellFile(std::string_view kind) {
    if (kind == "man") return CommandLineManPage();
    if (kind == "man-window") return WindowManPage();
    if (kind == "bash") return Bash();
    if (kind == "zsh") return Zsh();
    if (kind == "fish") return Fish();
    return {};
}
