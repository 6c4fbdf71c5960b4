#pragma once
// The document fixture: a document over a scripted host with a panel, its
// picture, and a fresh log file; the usual setting for testing a routine's
// picture, undo and log line together.

#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "commands/command_table.h"
#include "commands/dispatch.h"
#include "commands/log_replay.h"
#include "commands/session_commands.h"
#include "commands/panel_model.h"
#include "support/test_support.h"

struct LoggedDocument {
    ScriptedHost host;
    Session doc{host};
    PanelModel panel{doc};
    std::string logPath;
    explicit LoggedDocument(TFastDIB picture) {
        doc.TakeNewPicture(std::move(picture));
        std::string error;
        logPath = TempFolder() + "/VornLog.txt";
        EXPECT_TRUE(doc.Log.StartNew(logPath, &error)) << error;
        host.busyCalls.clear();
    }
    std::string Log() const { return ReadFile(logPath); }
    // The log's text with the log closed: nothing more is written to it.
    std::string LogText() {
        doc.Log.Close();
        return ReadFile(logPath);
    }
};

// Runs the command row `name` as its menu item does: its routine, and its
// log line when the command did something (the families write none).
// `line`: the texts of the row's template's slots, as the window gives them
// (the dropped file, the place a floating paste is stamped).
inline bool RunRowNamed(Session& doc, std::string_view name, const std::vector<std::string>* line = nullptr) {
    const CommandRow* row = FindCommandRow(name);
    EXPECT_TRUE(row) << name;
    if (!row) return false;
    PanelModel panel(doc);
    std::ostringstream err;
    return RunCommandRow(*row, doc, panel, nullptr, err, line);
}
inline bool RunRowNamed(Session& doc, std::string_view name, const std::vector<std::string>& line) {
    return RunRowNamed(doc, name, &line);
}

// Runs the command table's row `name` on the fixture as the window does (no
// options) or as the command line does (with them), so the row writes its line.
inline bool RunRowNamed(LoggedDocument& f, std::string_view name,
                        const std::map<std::string, std::string>* options = nullptr) {
    const CommandRow* row = FindCommandRow(name);
    EXPECT_TRUE(row) << name;
    std::ostringstream err;
    return row && RunCommandRow(*row, f.doc, f.panel, options, err);
}

// Effect n's routine as its row runs it: with the values its row reads,
// taken from the document's store (no log line, no progress).
inline std::function<bool(Session&)> EffectRowRoutine(int n) {
    return [n](Session& doc) { return CallEffectRoutine(doc, n); };
}

// A log's text replayed on a fresh session over `start`, with no options: the
// session afterwards and what the replay answered.
struct ReplayedLog {
    ScriptedHost outer;
    ReplayHost host{outer};
    Session doc{host};
    ReplayResult result;
    ReplayedLog(TFastDIB start, const std::string& log) {
        doc.TakeNewPicture(std::move(start));
        result = ReplayPlan(doc, host, PlanReplay(ReadLogEntries(log)), {});
    }
};
