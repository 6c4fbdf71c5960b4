#pragma once
// Recipes: an activity log run again.  Each line of the log names a command
// and the values it ran with; the replay runs those commands, in order, on
// another document.  The effects' lines are read back through the effects'
// own log templates (commands/effect_log.h); every other command's line has
// its template in its command row (`CommandRow::log`), and the replay runs
// the row's routine on it; the drawing tools' lines have theirs in
// replay_forms.cpp.  The replay reads the rows through the command table's
// types and lookups (command_table.h), never the rows' own file, so the
// Replay Log row's routine can run a replay in turn.
//
// A line that cannot be replayed (a free-hand stroke, whose path the log
// does not hold; a transparent paste, whose settings it does not hold; a
// line of no known form) stops the replay before it starts, unless the
// caller chose to skip such lines.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/picture_limits.h"
#include "commands/effect_log.h"
#include "commands/replay_context.h"
#include "commands/replay_host.h"

class Session;

// One entry of a log file: a text stamp whose text holds line breaks spans
// several lines of the file; it is one entry, up to its closing
// `" , Location X x Y y`, with its line breaks as the file has them.
struct LogEntry {
    int line = 0;  // the number of its first line in the file, from 1
    std::string text;
};
std::vector<LogEntry> ReadLogEntries(std::string_view content);

// A log line (a text stamp's entry too) is at most this long.
inline constexpr std::size_t kMaxLogLineBytes = std::size_t(1) << 20;
// The farthest a place a log line gives (a press, a corner) may lie from
// the picture's origin: the largest picture's tiled view and more.
inline constexpr long long kMaxLogCoordinate = 4LL * kMaxPictureSide;
// The lines one replay reads, the lines of the logs it replays included.
inline constexpr std::size_t kReplayLineBudget = 100'000;

// The templates of the log lines that are not effects' (the table the
// replay reads them with), for tests and for the help.
struct LogLineForm {
    std::string_view name;     // what the line records, e.g. "edge merge"
    std::string_view pattern;  // the template
};
std::vector<LogLineForm> ReplayLineForms();

// Fills a line form's slots with texts (the writing direction of the table).
std::string FormatLogLine(std::string_view pattern, const std::vector<std::string>& texts);
// The line of the form named `name` (e.g. "flood fill") with its slots
// filled, in order: the commands whose lines have values write them through
// the same table the replay reads them with.
std::string LogLineOf(std::string_view name, const std::vector<std::string>& texts);

struct PlannedLine {
    LogEntry entry;
    LineKind kind = LineKind::Unreplayable;
    std::string reason;                    // why it cannot be replayed
    int form = -1;                         // index into the line forms, or -1
    std::optional<EffectLogMatch> effect;  // an effect's line
    std::vector<std::string> texts;        // the form's slot texts
    std::string refusal;                   // a value it holds outside its range: the message
};
std::vector<PlannedLine> PlanReplay(const std::vector<LogEntry>& entries);

struct ReplayResult {
    bool ok = false;
    std::string error;                 // why it stopped, naming the line
    std::vector<std::string> skipped;  // "line N: TEXT" of each line passed over as unreplayable
    int replayed = 0;                  // the commands run
};

// Every unreplayable entry as "line N: TEXT (reason)".
std::vector<std::string> UnreplayableLines(const std::vector<PlannedLine>& plan);

// Runs the planned lines on `doc`, whose host must be `host`.  Refuses to
// start when a line is unreplayable and the options do not skip them.
ReplayResult ReplayPlan(Session& doc, ReplayHost& host, const std::vector<PlannedLine>& plan,
                        const ReplayOptions& options);

// Reads a log file's entries as a stream, line by line; false with `error`
// set when it cannot be read, when a line is longer than kMaxLogLineBytes
// (naming the line) or when it has more lines than kReplayLineBudget.
bool ReadLogFile(const std::string& path, std::vector<LogEntry>& entries, std::string* error);

// A file a planned log opens when it runs: the picture of an "Open File"
// line once a command has changed the picture (before that the input stands
// for it), the file of a "Load Buffer from File" line, a texture's "Use
// File", and a log a "Replay Log" line replays.
struct ReplayFile {
    int line = 0;
    std::string text;  // the line
    std::string path;  // as the line names it
    bool log = false;  // a log to replay
};
std::vector<ReplayFile> FilesOpened(const std::vector<PlannedLine>& plan);

// Checks a planned log before anything runs or is written, and reads and
// plans the logs its "Replay Log" lines replay (kept in `options`).  A file
// a line opens must lie in the log's own folder (`logPath`'s) or below it,
// or in one of options.allowedFolders or below; with `ask` (the window) the
// user is asked before each file instead, shown its path, and No stops.  A
// log that is replayed may replay no other, every line of a replayed log
// must be replayable, and all the lines together are within
// kReplayLineBudget.  A file none of whose lines is a log line is no log,
// and its content is never quoted.  Empty when the plan may run, else why
// not, naming the line and the path.
std::string PrepareReplay(const std::string& logPath, const std::vector<PlannedLine>& plan, ReplayOptions& options,
                          Host* ask = nullptr);

// The window's Log > Replay Log...: the log at `path` checked by
// PrepareReplay (the host is asked before each file a line opens) and run
// on a copy of the document (its picture, buffer, stored values and
// colours); a "Replay Log" line runs the plan prepared for it.  On success the
// result becomes the picture as one undo step and "Replay Log " + the full
// file name is logged.  When lines cannot be replayed the host is asked
// whether to replay the rest.  False (nothing changed) when it did not run;
// the reason went to the host.
bool ReplayLogOntoDocument(Session& doc, const std::string& path, const ReplayOptions& options);
// What the window's status says after a replay: "Replayed 12 commands".
std::string ReplayedText(int commands);

// Log > Replay Log...: asks for a log file (starting in the program folder)
// and replays it onto the document as one undo step.  False when cancelled
// or when it did not run.
bool ReplayLogCommand(Session& doc, const ReplayOptions& options = {});
