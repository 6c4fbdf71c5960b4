#include "commands/command_table.h"

#include <algorithm>
#include <ostream>
#include <set>
#include <utility>

#include "commands/session.h"
#include "core/text_case.h"
#include "log/log_template.h"

namespace {

constexpr int kGlyphCount = 13;

// The words of `text` separated by spaces.
std::vector<std::string_view> Words(std::string_view text) {
    // Runs of spaces and spaces at either end give no empty words. The words are views into
    // `text`, so they must not outlive its characters; the tables' texts are literals and last as
    // long as the program.
    std::vector<std::string_view> words;
    std::size_t start = 0;
    while (start < text.size()) {
        // min turns "not found" into the end of the text. In "--multi --multi-size" the first
        // space is at 7, which gives "--multi"; from 8 no space follows, so end is 20, the second
        // word is taken, and start becomes 21, which ends the loop.
        const std::size_t end = std::min(text.find(' ', start), text.size());
        if (end > start) words.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return words;
}

// With the quotes an empty name still shows in a message.
std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

}  // namespace

const CommandRow* FindCommandRow(std::string_view name) {
    for (const CommandRow& r : CommandRows())
        if (r.name == name) return &r;
    return nullptr;
}

std::vector<std::string> CommandTableProblems(std::span<const CommandRow> rows, std::span<const MenuRow> menus,
                                              std::span<const std::string_view> otherShortcuts) {
    std::vector<std::string> problems;
    auto problem = [&](std::string_view name, const std::string& what) {
        problems.push_back(Quoted(name) + ": " + what);
    };
    std::set<std::string_view> menuNames;
    std::set<std::pair<std::string_view, int>> places;  // (menu, place), for menus and rows alike
    for (const MenuRow& m : menus) {
        if (m.name.empty()) problems.push_back("a menu without a name");
        else if (!menuNames.insert(m.name).second) problem(m.name, "a second menu of that name");
        if (!m.popup && m.caption.empty()) problem(m.name, "a menu without a caption");
    }
    for (const MenuRow& m : menus) {
        if (!m.parent.empty() && !menuNames.count(m.parent))
            problem(m.name, "its menu " + Quoted(m.parent) + " is not there");
        if (!m.popup && !places.insert({m.parent, m.place}).second)
            problem(m.name, "place " + std::to_string(m.place) + " of its menu is taken");
    }
    std::set<std::string_view> names, buttons, cliNames;
    std::vector<std::string_view> keys(otherShortcuts.begin(), otherShortcuts.end());
    auto keyTaken = [&](std::string_view key) {
        for (std::string_view k : keys)
            if (SameTextNoCase(k, key)) return true;
        keys.push_back(key);
        return false;
    };
    std::set<int> buttonPlaces, cliPlaces;
    for (const CommandRow& r : rows) {
        if (r.name.empty()) {
            problems.push_back("a row without a name");
            continue;
        }
        if (!names.insert(r.name).second) problem(r.name, "a second row of that name");
        const bool inMenu = !r.menu.empty();
        if (inMenu) {
            if (!menuNames.count(r.menu)) problem(r.name, "its menu " + Quoted(r.menu) + " is not there");
            if (r.caption.empty()) problem(r.name, "a menu item without a caption");
            if (!places.insert({r.menu, r.place}).second)
                problem(r.name, "place " + std::to_string(r.place) + " of " + Quoted(r.menu) + " is taken");
        }
        for (std::string_view key : {r.shortcut, r.otherShortcut}) {
            if (key.empty()) continue;
            if (!inMenu) problem(r.name, "a shortcut without a menu item");
            if (keyTaken(key)) problem(r.name, "the shortcut " + std::string(key) + " is taken");
        }
        if (!r.otherShortcut.empty() && r.shortcut.empty()) problem(r.name, "a second shortcut without a first");
        const bool hasButton = !r.button.empty();
        if (hasButton) {
            if (!buttons.insert(r.button).second) problem(r.name, "the button " + Quoted(r.button) + " is taken");
            if (!buttonPlaces.insert(r.buttonPlace).second)
                problem(r.name, "tool bar place " + std::to_string(r.buttonPlace) + " is taken");
            if (r.hint.empty()) problem(r.name, "a button without a hint");
            if (r.glyph < 0 || r.glyph >= kGlyphCount) problem(r.name, "a button without a glyph");
        }
        const bool hasCli = !r.cliName.empty();
        if (hasCli) {
            if (!cliNames.insert(r.cliName).second) problem(r.name, "the command-line name is taken");
            if (!cliPlaces.insert(r.cliPlace).second)
                problem(r.name, "command-line place " + std::to_string(r.cliPlace) + " is taken");
            if (r.cliHelp.empty()) problem(r.name, "a command-line command without help");
            if (!r.run) problem(r.name, "a command-line command without a routine");
        }
        if (!r.cliRequired.empty()) {
            const auto words = Words(r.cliRequired);
            const auto options = Words(r.cliOptions);
            if (words.empty() || std::find(options.begin(), options.end(), words.front()) == options.end())
                problem(r.name, "the option it needs is not among its options");
        }
        // A line of the log reaches a row too (the scroll bars' lines).
        if (!inMenu && !hasButton && !hasCli && r.log.empty()) problem(r.name, "reached from nowhere");
        if (r.replay && r.log.empty()) problem(r.name, "a replay without a log line");
        if (!r.log.empty() && r.replayLine == ReplayLine::Run && !r.run && !r.replay)
            problem(r.name, "a log line that nothing replays");
        // A check mark may be all a row is; anything else runs something.
        const bool markOnly = inMenu && r.kind == ItemKind::Check;
        if (!r.run && !r.windowHook && !markOnly) problem(r.name, "neither a routine nor a window handler");
    }
    return problems;
}

void WriteRowLine(const CommandCall& call, const std::vector<std::string>& texts) {
    if (call.row && !call.row->log.empty()) call.doc.WriteLogLine(FillLogTemplate(call.row->log, texts));
}

void WriteRowLine(WorkingDocument& doc, std::string_view name, const std::vector<std::string>& texts) {
    if (const CommandRow* row = FindCommandRow(name); row && !row->log.empty())
        doc.WriteLogLine(FillLogTemplate(row->log, texts));
}

std::vector<const CommandRow*> LoggedCommandRows() {
    std::vector<const CommandRow*> rows;
    for (const CommandRow& r : CommandRows())
        if (!r.log.empty()) rows.push_back(&r);
    return rows;
}

std::vector<const CommandRow*> CommandLineRows() {
    std::vector<const CommandRow*> rows;
    for (const CommandRow& r : CommandRows())
        if (!r.cliName.empty()) rows.push_back(&r);
    std::sort(rows.begin(), rows.end(),
              [](const CommandRow* a, const CommandRow* b) { return a->cliPlace < b->cliPlace; });
    return rows;
}

const CommandRow* FindCommandLineRow(std::string_view name) {
    for (const CommandRow& r : CommandRows())
        if (!r.cliName.empty() && SameTextNoCase(r.cliName, name)) return &r;
    return nullptr;
}

bool IsCommandLineOption(std::string_view option) {
    for (const CommandRow& r : CommandRows())
        for (std::string_view o : Words(r.cliOptions))
            if (o == option) return true;
    return false;
}

bool RunCommandRow(const CommandRow& row, Session& doc, PanelModel& panel,
                   const std::map<std::string, std::string>* options, std::ostream& err,
                   const std::vector<std::string>* line) {
    if (!row.run) return false;
    CommandCall call{doc, panel, options, err, row.argument, line, nullptr, &row};
    return row.run(call);
}

std::vector<std::string> ShortcutKeyTexts() {
    auto plain = [](std::string_view caption) {
        std::string text(caption);
        text.erase(std::remove(text.begin(), text.end(), '&'), text.end());
        return text;
    };
    // The top menu each menu sits under.
    const std::span<const MenuRow> menus = CommandMenus();
    auto topOf = [menus](std::string_view name) {
        for (;;) {
            const auto m = std::find_if(menus.begin(), menus.end(), [&](const MenuRow& r) { return r.name == name; });
            if (m == menus.end() || m->parent.empty()) return name;
            name = m->parent;
        }
    };
    // Items in menu order: by top menu, then as the menus nest.
    std::vector<std::string> texts;
    std::vector<const MenuRow*> tops;
    for (const MenuRow& m : CommandMenus())
        if (m.parent.empty() && !m.popup) tops.push_back(&m);
    std::sort(tops.begin(), tops.end(), [](const MenuRow* a, const MenuRow* b) { return a->place < b->place; });
    for (const MenuRow* top : tops) {
        std::vector<std::pair<std::vector<int>, const CommandRow*>> items;
        for (const CommandRow& r : CommandRows()) {
            if (r.shortcut.empty() || r.menu.empty() || topOf(r.menu) != top->name) continue;
            // The item's places from the top menu down.
            std::vector<int> path{r.place};
            for (std::string_view m = r.menu; m != top->name;) {
                const auto row =
                    std::find_if(menus.begin(), menus.end(), [&](const MenuRow& x) { return x.name == m; });
                path.insert(path.begin(), row->place);
                m = row->parent;
            }
            items.emplace_back(std::move(path), &r);
        }
        if (items.empty()) continue;
        std::sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::string text = plain(top->caption) + ":";
        for (std::size_t i = 0; i < items.size(); ++i)
            text += (i ? ", " : " ") + std::string(items[i].second->shortcut) + " " + plain(items[i].second->caption);
        texts.push_back(text + ".");
    }
    return texts;
}
