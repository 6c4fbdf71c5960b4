#pragma once
// The commands that are not numbered effects, one row each: every item of
// the File, Edit, Gradient, Buffer, Image, Pen, View, Options and Help menus,
// the display's pop-up menu, the tool bar's buttons and the command line's
// named commands (`tessellor commands`).  The window builds its menus, tool
// bar and pop-up menu from these rows, the command line finds its commands,
// options and `--help` list in them, and the help page's key list is made
// from them.  The numbered effects have a table of their own (the Effects
// menu); the Pen menu's modes come from the pen modes' table.
//
// This header holds the rows' types, the lookups and the check of a table;
// the rows themselves stand in command_rows.cpp, which includes this and the
// routines' headers.  Readers (the window, the command line, the replay, the
// routines) include this header only, so nothing the rows name includes the
// rows back.

#include <iosfwd>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class Session;
class PanelModel;
class WorkingDocument;
struct ReplayContext;

// What a routine works on.  `options` are the command line's options; the
// window passes none (nullptr), and its host's dialogs answer instead.  A
// line of the log run again gives its slot texts (`line`, in the order of
// the row's template) and the replay's tools and answers (`replay`).
struct CommandCall {
    Session& doc;
    PanelModel& panel;
    const std::map<std::string, std::string>* options;
    std::ostream& err;
    int argument;  // the row's argument
    const std::vector<std::string>* line = nullptr;
    ReplayContext* replay = nullptr;
    const struct CommandRow* row = nullptr;  // the row being run
};
// Runs the command; false when it failed or was cancelled (the message went
// through the host or to `err`).
using CommandRoutine = bool (*)(CommandCall& call);

// A menu of the menu bar, one of their sub-menus, or the pop-up menu.
enum class MenuContents : unsigned char {
    Commands,  // the rows placed in it
    Effects,   // the effect table's groups (and nothing else)
    PenModes,  // the pen modes, then the rows placed in it
};
struct MenuRow {
    std::string_view name = {};     // the menu's object name; rows name it as their menu
    std::string_view caption = {};  // "&File"; empty for the pop-up menu
    std::string_view parent = {};   // the menu it sits in; empty: the menu bar, or none for the pop-up
    int place = 0;                  // its place among the parent's items (shared with the parent's rows)
    bool separatorBefore = false;
    MenuContents contents = MenuContents::Commands;
    bool popup = false;  // the display's context menu, opened by the right mouse button
};

// How the menu item behaves.
enum class ItemKind : unsigned char {
    Action,  // runs when chosen
    Check,   // a check mark the choice inverts, then runs
    Switch,  // a check mark; runs whenever the mark changes
    Radio,   // one of the radio items of its menu, which form one group
};

// What the window does after the command ran.
enum class AfterCommand : unsigned char {
    Nothing,
    Panels,         // the tool box and the buffer's thumbnail and items are brought up to date
    TreeAndPanels,  // as Panels, and the tree selects the effect that ran
};

// What the replay makes of a line of the row's template.
enum class ReplayLine : unsigned char {
    Run,           // the row's routine runs again (`replay`, else `run`)
    Passed,        // nothing to run (the log's own lines)
    Unreplayable,  // the log does not hold what the command needs (`replayReason`)
};

// Whether a tool bar button follows its menu item's enabled state.
enum class ButtonState : unsigned char {
    FollowsItem,  // enabled while the item is
    Own,          // set by the window (Undo: while there is something to undo)
};

struct CommandRow {
    // Component name: the menu item's ("Open1"), or the button's when there
    // is no item, or the command line's name for its own commands.
    std::string_view name = {};
    // The menu item: its menu (a MenuRow's name; empty: none), its place in
    // that menu, caption and shortcuts (portable text).
    std::string_view menu = {};
    int place = 0;
    bool separatorBefore = false;
    std::string_view caption = {};
    std::string_view shortcut = {};
    std::string_view otherShortcut = {};  // a second key for the same item
    ItemKind kind = ItemKind::Action;
    bool disabledAtStart = false;
    bool checkedAtStart = false;
    // The tool bar button: its name (empty: none), place on the tool bar,
    // glyph (the tool bar glyphs' order) and hint.
    std::string_view button = {};
    int buttonPlace = 0;
    bool separatorBeforeButton = false;
    int glyph = 0;
    std::string_view hint = {};
    ButtonState buttonState = ButtonState::FollowsItem;
    // The routine and its argument; `windowHook`: the window runs its own
    // handler of this name (a window-only dialog or view) for the menu item,
    // and `run` is then for the command line, the replay or the window's
    // later step (the floating paste's stamp), if for anything.
    CommandRoutine run = nullptr;
    int argument = 0;
    bool windowHook = false;
    AfterCommand after = AfterCommand::Nothing;
    // The log line the command writes, as a template (log/log_template.h):
    // literal text and typed slots ("Scroll Right {i:amount}"); empty: none
    // (a row that runs an effect writes the effect's line).  The replay reads
    // a line with this template and runs the row again: `replay` when the
    // line needs more than `run` (the dialogs' answers taken from the line,
    // the input picture standing for the first Open), else `run` itself.
    std::string_view log = {};
    CommandRoutine replay = nullptr;
    ReplayLine replayLine = ReplayLine::Run;
    std::string_view replayReason = {};  // why an Unreplayable line cannot run
    bool keepsPicture = false;           // its line leaves the picture as it was
    // The command line: name (empty: not there), place in its lists, what
    // it does, the options it reads (separated by spaces), and the option
    // that has no default (given as "--option VALUE").
    std::string_view cliName = {};
    int cliPlace = 0;
    std::string_view cliHelp = {};
    std::string_view cliOptions = {};
    std::string_view cliRequired = {};
};

std::span<const MenuRow> CommandMenus();
std::span<const CommandRow> CommandRows();
const CommandRow* FindCommandRow(std::string_view name);

// Every fault of a table, one text each (none: the table is sound): a row
// without a name, a menu item without a caption or a menu that exists, a
// command with neither routine nor window handler, a button without glyph
// or hint, a command-line command without help; a duplicate name, shortcut,
// button or command-line name; a place in a menu, on the tool bar or in the
// command line's list used twice.  `otherShortcuts` are keys taken elsewhere
// (the effects').
std::vector<std::string> CommandTableProblems(std::span<const CommandRow> rows, std::span<const MenuRow> menus,
                                              std::span<const std::string_view> otherShortcuts = {});

// The rows of the command line, in the order it lists them.
std::vector<const CommandRow*> CommandLineRows();
const CommandRow* FindCommandLineRow(std::string_view name);  // letter case ignored
// Whether `option` ("--sliders") is read by a command-line command.
bool IsCommandLineOption(std::string_view option);
// Runs a row's routine (false when it has none).  `line`: the texts of the
// row's template's slots, for a routine that takes them from its caller
// (the file dropped on the window, the place a floating paste is stamped).
bool RunCommandRow(const CommandRow& row, Session& doc, PanelModel& panel,
                   const std::map<std::string, std::string>* options, std::ostream& err,
                   const std::vector<std::string>* line = nullptr);
// Writes the line of the row being run: its template filled with `texts`
// (nothing when logging is off).  The families write no line of their own
// for the rows' commands; the routines write the row's line this way.
void WriteRowLine(const CommandCall& call, const std::vector<std::string>& texts = {});
// The same for the row named `name` (the scroll bars write the scroll rows').
void WriteRowLine(WorkingDocument& doc, std::string_view name, const std::vector<std::string>& texts = {});
// The rows whose template the log can hold, in table order.
std::vector<const CommandRow*> LoggedCommandRows();

// The menu items with a shortcut, by menu bar menu in menu order:
// "Edit: Ctrl+Z Undo, Ctrl+Shift+Z Redo, ..." (the captions without their
// '&'), one text per menu that has any, each ending in a full stop.
std::vector<std::string> ShortcutKeyTexts();
