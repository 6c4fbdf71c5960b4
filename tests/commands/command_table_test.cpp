// The command table: its check refuses broken tables, the table itself
// passes it, and each row's log line is the line its routine writes.

#include <algorithm>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <filesystem>

#include "commands/command_table.h"
#include "commands/catalogue.h"
#include "commands/dispatch.h"
#include "commands/log_replay.h"
#include "support/logged_document.h"

namespace {

// Gives a row a routine so it counts as having something to run. In this file it goes into small
// tables that are checked as data.
bool Runs(CommandCall&) { return true; }

// A small sound table: a menu with a sub-menu, two items, a button and a
// command-line command.
struct SmallTable {
    // An empty parent marks a top-level menu. Sub-menus and items share one numbering within a
    // menu: Log1 holds place 3 of File1 and Open1 place 1, so moving Open1 to 3 or Log1 to 1 must
    // be reported as a clash.
    std::vector<MenuRow> menus = {
        {.name = "File1", .caption = "&File", .parent = "", .place = 1},
        {.name = "Log1", .caption = "&Log", .parent = "File1", .place = 3},
    };
    // The broken cases pick rows by index, so their order matters: 0 is an item with a button, 1
    // an item with windowHook in place of a routine, 2 a command-line command with no menu.
    // Members left out keep their defaults.
    std::vector<CommandRow> rows = {
        {.name = "Open1", .menu = "File1", .place = 1, .caption = "&Open...", .shortcut = "Ctrl+O",
         .button = "bOpen", .buttonPlace = 1, .glyph = 0, .hint = "Open a picture", .run = Runs},
        {.name = "CloseLog1", .menu = "Log1", .place = 1, .caption = "&Close Log", .windowHook = true},
        {.name = "undo", .run = Runs, .cliName = "undo", .cliPlace = 1, .cliHelp = "take back",
         .cliOptions = "--steps", .cliRequired = "--steps N"},
    };
};

// Looks for a fragment inside the messages, so a case passes as soon as one problem contains it,
// whatever else the same break causes to be reported.
bool Mentions(const std::vector<std::string>& problems, const std::string& phrase) {
    return std::any_of(problems.begin(), problems.end(),
                       [&](const std::string& p) { return p.find(phrase) != std::string::npos; });
}

// Puts one problem on each line, for the text shown when an expectation fails.
std::string Joined(const std::vector<std::string>& problems) {
    std::string text;
    for (const std::string& p : problems) text += p + "\n";
    return text;
}

}  // namespace

// The broken cases rest on this one: if the unbroken table already had problems, a phrase could be
// found there without the break having caused it.
TEST(CommandTable, TheSmallTableIsSound) {
    const SmallTable t;
    const auto problems = CommandTableProblems(t.rows, t.menus);
    EXPECT_TRUE(problems.empty()) << Joined(problems);
}

TEST(CommandTable, BrokenTablesAreRefused) {
    // breakIt spoils one thing in a table that was sound, and phrase is a fragment of the message
    // it must lead to. The lower-case ctrl+o case shows that shortcuts are compared without regard
    // to case, while the message keeps the spelling of the row that clashes.
    const struct {
        const char* what;
        std::function<void(SmallTable&)> breakIt;
        const char* phrase;
    } cases[] = {
        {"a row without a name", [](SmallTable& t) { t.rows[1].name = ""; }, "a row without a name"},
        {"an item without a caption", [](SmallTable& t) { t.rows[0].caption = ""; }, "without a caption"},
        {"an item in a menu that is not there", [](SmallTable& t) { t.rows[1].menu = "Lg1"; }, "is not there"},
        {"a sub-menu of a menu that is not there", [](SmallTable& t) { t.menus[1].parent = "Fle1"; },
         "is not there"},
        {"a menu without a caption", [](SmallTable& t) { t.menus[0].caption = ""; }, "a menu without a caption"},
        {"a second menu of a name", [](SmallTable& t) { t.menus[1].name = "File1"; }, "a second menu"},
        {"nothing to run", [](SmallTable& t) { t.rows[0].run = nullptr; }, "neither a routine"},
        {"a duplicate name", [](SmallTable& t) { t.rows[1].name = "Open1"; }, "a second row of that name"},
        {"a duplicate shortcut", [](SmallTable& t) { t.rows[1].shortcut = "ctrl+o"; }, "shortcut ctrl+o is taken"},
        {"a duplicate second shortcut",
         [](SmallTable& t) {
             // The row gets a free first shortcut, because a second one alone is refused for
             // another reason. That leaves Ctrl+O, held by Open1, as the clash.
             t.rows[1].shortcut = "Ctrl+L";
             t.rows[1].otherShortcut = "Ctrl+O";
         },
         "shortcut Ctrl+O is taken"},
        {"a second shortcut alone", [](SmallTable& t) { t.rows[1].otherShortcut = "Ctrl+L"; }, "without a first"},
        {"a shortcut without an item", [](SmallTable& t) { t.rows[2].shortcut = "Ctrl+U"; }, "without a menu item"},
        {"a menu place used twice", [](SmallTable& t) { t.rows[0].place = 3; }, "place 3 of \"File1\" is taken"},
        {"a sub-menu's place used twice", [](SmallTable& t) { t.menus[1].place = 1; }, "is taken"},
        {"a tool bar place used twice",
         [](SmallTable& t) {
             // Name and hint are new and filled in, so the clash under test is the place that
             // bOpen already has.
             t.rows[1].button = "bClose";
             t.rows[1].buttonPlace = 1;
             t.rows[1].hint = "Close";
         },
         "tool bar place 1 is taken"},
        {"a duplicate button", [](SmallTable& t) {
             // The reverse of the case before: place 2 is free and the button's name is the
             // repeated part.
             t.rows[1].button = "bOpen";
             t.rows[1].buttonPlace = 2;
             t.rows[1].hint = "Close";
         },
         "the button \"bOpen\" is taken"},
        {"a button without a hint", [](SmallTable& t) { t.rows[0].hint = ""; }, "without a hint"},
        {"a button without a glyph", [](SmallTable& t) { t.rows[0].glyph = 13; }, "without a glyph"},
        {"a duplicate command-line name",
         [](SmallTable& t) {
             // Place 2 is free and help is given, which leaves the name, already used by the third
             // row, as the fault.
             t.rows[0].cliName = "undo";
             t.rows[0].cliPlace = 2;
             t.rows[0].cliHelp = "open";
         },
         "the command-line name is taken"},
        {"a command-line place used twice",
         [](SmallTable& t) {
             // Here the name is new and the place is the one undo holds.
             t.rows[0].cliName = "open";
             t.rows[0].cliPlace = 1;
             t.rows[0].cliHelp = "open";
         },
         "command-line place 1 is taken"},
        {"a command-line command without help", [](SmallTable& t) { t.rows[2].cliHelp = ""; }, "without help"},
        {"a command-line command without a routine",
         [](SmallTable& t) {
             // This row has windowHook and no routine. That is enough for a menu item, as the
             // sound table shows, but not for a command-line command.
             t.rows[1].cliName = "close-log";
             t.rows[1].cliPlace = 2;
             t.rows[1].cliHelp = "close";
         },
         "without a routine"},
        {"a needed option it does not read", [](SmallTable& t) { t.rows[2].cliRequired = "--count N"; },
         "not among its options"},
        {"a row reached from nowhere", [](SmallTable& t) { t.rows[2].cliName = ""; }, "reached from nowhere"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SmallTable t;
        // The table is built anew for each case, so one break cannot hide or cause the problem
        // expected of the next.
        c.breakIt(t);
        const auto problems = CommandTableProblems(t.rows, t.menus);
        EXPECT_TRUE(Mentions(problems, c.phrase)) << Joined(problems);
    }
}

// Keys passed as the third argument count as taken before the rows are looked at. Ctrl+O clashes
// with Open1, while Ctrl+B is used by no row.
TEST(CommandTable, AShortcutTakenByAnEffectIsRefused) {
    const SmallTable t;
    const std::string_view effectKeys[] = {"Ctrl+B", "Ctrl+O"};
    EXPECT_TRUE(Mentions(CommandTableProblems(t.rows, t.menus, effectKeys), "shortcut Ctrl+O is taken"));
}

TEST(CommandTable, TheProgramsTableIsSound) {
    std::vector<std::string_view> effectKeys;
    for (const EffectInfo& e : EffectTable())
        if (!e.shortcut.empty()) effectKeys.push_back(e.shortcut);
    const auto problems = CommandTableProblems(CommandRows(), CommandMenus(), effectKeys);
    EXPECT_TRUE(problems.empty()) << Joined(problems);
}

TEST(CommandTable, TemplateNamesInTheLogColumnAreTheLogsTemplates) {
    std::set<std::string_view> forms;
    for (const LogLineForm& f : ReplayLineForms()) forms.insert(f.name);
    for (const CommandRow& r : CommandRows()) {
        // The length test comes first because front and back may not be called on an empty text. A
        // column that is one braced name loses its first and last character: seven characters such
        // as {Paste} give the five from index 1.
        if (r.log.size() < 2 || r.log.front() != '{' || r.log.back() != '}') continue;
        SCOPED_TRACE(std::string(r.name));
        EXPECT_TRUE(forms.count(r.log.substr(1, r.log.size() - 2)));
    }
}

// Every row whose routine writes a fixed line writes exactly that line, on a
// 16 x 16 picture (Edge Merge 1/16 needs one); undo, redo and reset run after
// a change, and the buffer and the clipboard hold pictures.
TEST(CommandTable, EachFixedLogLineIsTheLineItsRoutineWrites) {
    int checked = 0;
    for (const CommandRow& r : CommandRows()) {
        if (!r.run || r.log.empty() || r.log.find('{') != std::string_view::npos) continue;
        SCOPED_TRACE(std::string(r.name));
        LoggedDocument d(Gradient(16, 16));
        d.host.clipboard = Gradient(16, 16, 90, 60, 30);
        d.doc.BufferImage = Gradient(16, 16, 40, 50, 60);
        d.doc.BufferFilled = true;
        if (r.name == "UnDo1" || r.name == "Redo1" || r.name == "Reset1") {
            ASSERT_EQ(RunMenuCommand(d.doc, d.panel, 31), EffectOutcome::Done);  // Negative
            if (r.name == "Redo1") d.doc.UndoCommand();
        }
        if (r.name == "Transparent1") d.host.transparentAnswers.push_back([](TransparentPasteModel&) { return true; });
        std::string error;
        ASSERT_TRUE(d.doc.Log.StartNew(d.logPath, &error)) << error;
        if (r.name == "AppendtoLog1") {  // it appends to the program folder's closed log
            d.doc.Log.Close();
            d.doc.ProgramFolder = std::filesystem::path(d.logPath).parent_path().string();
        }
        std::ostringstream err;
        EXPECT_TRUE(RunCommandRow(r, d.doc, d.panel, nullptr, err)) << err.str();
        EXPECT_EQ(d.Log(), std::string(r.log) + "\r\n");
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

TEST(CommandTable, ShortcutKeyTextsListTheMenusKeysInMenuOrder) {
    const std::vector<std::string> expected = {
        "Edit: Ctrl+Z Undo, Ctrl+Shift+Z Redo, Ctrl+C Copy, Ctrl+V Replace Image.",
        "Pen: Ctrl+Shift+W Wrap Tools.",
        "View: Ctrl++ Zoom In, Ctrl+- Zoom Out, Ctrl+0 Actual Size, Ctrl+9 Fit in Window, Ctrl+Shift+T Tiled View, "
        "F6 Tool Box Focus.",
        "Help: F1 Contents.",
    };
    EXPECT_EQ(ShortcutKeyTexts(), expected);
}

TEST(CommandTable, TheCommandLineFindsItsCommandsAndOptions) {
    ASSERT_NE(FindCommandLineRow("Edge-Merge-8"), nullptr);
    EXPECT_EQ(FindCommandLineRow("Edge-Merge-8")->name, "N181");
    EXPECT_EQ(FindCommandLineRow("Open1"), nullptr);  // a window command only
    for (const char* option : {"--sliders", "--scroll", "--multi", "--multi-size", "--band"})
        EXPECT_TRUE(IsCommandLineOption(option)) << option;
    EXPECT_FALSE(IsCommandLineOption("--multi-"));
    std::vector<std::string_view> names;
    for (const CommandRow* r : CommandLineRows()) names.push_back(r->cliName);
    ASSERT_GE(names.size(), 3u);
    EXPECT_EQ(names[0], "colour-balance");
    EXPECT_EQ(names[1], "new-image");
    // The rest in the order of their places (tests/cli/command_names_test.cpp
    // pins the whole list).
    const std::vector<const CommandRow*> rows = CommandLineRows();
    for (std::size_t i = 1; i < rows.size(); ++i) EXPECT_LT(rows[i - 1]->cliPlace, rows[i]->cliPlace) << rows[i]->cliName;
}
