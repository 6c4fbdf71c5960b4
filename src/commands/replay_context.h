#pragma once
// What the replay of a log and the routines that run its lines share: how a
// line is taken, the replay's options, and the context a line runs in (the
// document, the replay's host, the drawing tools).  The replay itself
// (log_replay.h) runs the lines; the command rows' routines and the drawing
// tools' forms (replay_forms.h) are what it runs, and they include this, not
// the replay.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "commands/replay_host.h"

class DrawingTools;
class Session;
class TextTool;
struct PlannedLine;

// What the replay makes of one entry.
enum class LineKind {
    Command,       // a command is run
    Passed,        // the line records nothing to run (the log's first line, a copy)
    Unreplayable,  // the log does not hold what the command needs
};

struct ReplayOptions {
    bool skipUnreplayable = false;
    // The text dialog's alignment, which the text tool's line does not hold:
    // 0 left, 1 centre, 2 right.
    int textAlignment = 0;
    // Pen > Wrap Tools, which the drawing tools' lines do not hold.
    bool wrapTools = false;
    // How deep "Replay Log" lines nest: 0 for the log itself, 1 inside a
    // log it replays (which may replay none).
    int depth = 0;
    // Folders besides the log's own (and those below them) from which its
    // lines may open files (the command line's --allow-dir).
    std::vector<std::string> allowedFolders;
    // The logs the "Replay Log" lines replay, read and planned by
    // PrepareReplay before the run, by the name the line gives.
    std::shared_ptr<const std::map<std::string, std::vector<PlannedLine>>> nestedPlans;
};

// What a line's routine works with.
struct ReplayContext {
    Session& doc;
    ReplayHost& host;
    DrawingTools& tools;
    TextTool& textTool;
    const ReplayOptions& options;
    bool changed = false;  // a line has changed the picture
};

using ReplayTexts = std::vector<std::string>;

// A slot's colour text as a colour (0 when it is none).
TColor ReplayColour(const std::string& text);
// Shows `message` as the step's failure; false.
bool ReplayFail(ReplayContext& c, const std::string& message);
