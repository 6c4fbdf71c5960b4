#include "commands/log_replay.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <utility>

#include <sys/stat.h>

#include "commands/session.h"
#include "core/number_format.h"
#include "core/picture_limits.h"
#include "effects/colour_sliders.h"
#include "commands/dispatch.h"
#include "effects/filter_commands.h"
#include "effects/geometry_commands.h"
#include "effects/make_seamless_commands.h"
#include "effects/seamless_commands.h"
#include "gradients/generator_commands.h"
#include "gradients/gradient_designer.h"
#include "gradients/multi_gradient_model.h"
#include "io/file_commands.h"
#include "io/image_files.h"
#include "io/new_image.h"
#include "commands/replay_forms.h"
#include "commands/command_table.h"
#include "commands/panel_model.h"
#include "log/log_template.h"
#include "log/log_text.h"
#include "tools/drawing_tools.h"
#include "tools/selection.h"
#include "tools/text_tool.h"

// --- Reading the file ------------------------------------------------------------

namespace {

constexpr std::string_view kTextStampStart = "Text Tool, Font ";
constexpr std::string_view kTextStampClose = "\" , Location X ";

// Drops a single trailing CR, so a file with CR LF line ends gives the same entries as one with LF
// alone.
std::string_view WithoutCr(std::string_view s) {
    if (!s.empty() && s.back() == '\r') s.remove_suffix(1);
    return s;
}

// Whether a text stamp's entry is complete: it ends in `" , Location X x Y y`.
bool TextStampClosed(std::string_view entry) {
    // The last marker counts, since the stamped text may itself contain one. For an entry ending
    // in `" , Location X 12 Y 40` the part matched below is `12 Y 40`, and both slots must be
    // whole numbers.
    const std::size_t at = entry.rfind(kTextStampClose);
    if (at == std::string_view::npos) return false;
    const auto m = MatchLogTemplate("{x} Y {y}", entry.substr(at + kTextStampClose.size()));
    return m && LogInteger((*m)[0]) && LogInteger((*m)[1]);
}

}  // namespace

namespace {

// Splits a log's lines (LF-separated, each with the CR the file gives it)
// into entries as they come: a text stamp whose text holds line breaks runs
// on, each break as the file holds it, until it closes; one that never
// closes is an entry of its own line, and the lines after it are read again
// as entries of their own.  Since a close is a line ending in the stamp's
// closing, once a stamp failed to close before the end no later one can.
class EntrySplitter {
public:
    explicit EntrySplitter(std::vector<LogEntry>& entries) : entries_(entries) {}

    // False with `error` set when an entry grows beyond the line limit.
    bool Line(std::string raw, int number, std::string* error) {
        if (!pending_.empty()) {
            pendingBytes_ += raw.size() + 1;
            pending_.push_back(std::move(raw));
            if (!TextStampClosed(WithoutCr(pending_.back()))) return true;
            if (pendingBytes_ > kMaxLogLineBytes) return TooLong(pendingStart_, error);
            std::string joined = std::move(pending_.front());
            for (std::size_t i = 1; i < pending_.size(); ++i) {
                joined += '\n';
                joined += pending_[i];
            }
            pending_.clear();
            entries_.push_back({pendingStart_, std::string(WithoutCr(joined))});
            return true;
        }
        const std::string_view first = WithoutCr(raw);
        if (first.empty()) return true;
        if (!noCloseAhead_ && first.substr(0, kTextStampStart.size()) == kTextStampStart && !TextStampClosed(first)) {
            pendingStart_ = number;
            pendingBytes_ = raw.size();
            pending_.push_back(std::move(raw));
            return true;
        }
        entries_.push_back({number, std::string(first)});
        return true;
    }

    // The end of the file: an open text stamp stands alone, and the lines
    // after it are entries of their own.
    void Finish() {
        if (pending_.empty()) return;
        noCloseAhead_ = true;
        std::vector<std::string> lines = std::move(pending_);
        pending_.clear();
        const int start = pendingStart_;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const std::string_view text = WithoutCr(lines[i]);
            if (!text.empty()) entries_.push_back({start + static_cast<int>(i), std::string(text)});
        }
    }

private:
    static bool TooLong(int line, std::string* error) {
        if (error)
            *error = "line " + std::to_string(line) + " is longer than " + std::to_string(kMaxLogLineBytes) +
                     " bytes, which no log line is";
        return false;
    }

    std::vector<LogEntry>& entries_;
    std::vector<std::string> pending_;  // an open text stamp's lines
    std::size_t pendingBytes_ = 0;
    int pendingStart_ = 0;
    bool noCloseAhead_ = false;
};

}  // namespace

std::vector<LogEntry> ReadLogEntries(std::string_view content) {
    std::vector<LogEntry> entries;
    EntrySplitter splitter(entries);
    int number = 0;
    for (std::string& line : LinesFromText(content)) splitter.Line(std::move(line), ++number, nullptr);
    splitter.Finish();
    return entries;
}

bool ReadLogFile(const std::string& path, std::vector<LogEntry>& entries, std::string* error) {
    entries.clear();
    auto fail = [&](const std::string& why) {
        if (error) *error = "Cannot replay \"" + path + "\": " + why + ".";
        entries.clear();
        return false;
    };
    std::FILE* file = std::fopen(path.c_str(), "rbe");
    if (!file) {
        if (error) *error = "Cannot open file \"" + path + "\". " + std::strerror(errno) + ".";
        return false;
    }
    struct Closer {
        std::FILE* f;
        ~Closer() { std::fclose(f); }
    } closer{file};
    struct stat st {};
    if (::fstat(::fileno(file), &st) == 0 && S_ISDIR(st.st_mode)) return fail(std::strerror(EISDIR));
    // Read as a stream, a block at a time: only the line being read is held
    // beside the entries, and a line is refused once it passes the limit.
    EntrySplitter splitter(entries);
    std::string line, why;
    std::vector<char> block(64 * 1024);
    int number = 1;
    for (;;) {
        const std::size_t got = std::fread(block.data(), 1, block.size(), file);
        if (got == 0) {
            if (std::ferror(file)) return fail(std::strerror(errno ? errno : EIO));
            break;
        }
        std::size_t start = 0;
        while (start < got) {
            const char* lf = static_cast<const char*>(std::memchr(block.data() + start, '\n', got - start));
            const std::size_t end = lf ? static_cast<std::size_t>(lf - block.data()) : got;
            line.append(block.data() + start, end - start);
            if (line.size() > kMaxLogLineBytes) {
                return fail("line " + std::to_string(number) + " is longer than " + std::to_string(kMaxLogLineBytes) +
                            " bytes, which no log line is");
            }
            start = end;
            if (!lf) break;
            ++start;
            if (!splitter.Line(std::exchange(line, {}), number, &why)) return fail(why);
            if (static_cast<std::size_t>(number) >= kReplayLineBudget)
                return fail("it has more than " + std::to_string(kReplayLineBudget) +
                            " lines, more than a replay runs");
            ++number;
        }
    }
    if (!line.empty() && !splitter.Line(std::move(line), number, &why)) return fail(why);
    splitter.Finish();
    return true;
}

namespace {

// A slot's text is of its kind: "i:" a whole number, "c:" a colour text.
bool SlotTextFits(std::string_view slot, std::string_view text) {
    // A slot without a kind prefix accepts whatever text the template matched.
    if (slot.size() < 2 || slot[1] != ':') return true;
    switch (slot[0]) {
        case 'i': {
            const auto v = LogInteger(text);
            // LogInteger can return values beyond 32 bits: 3000000000 is a whole number but is
            // refused here, so PlanReplay goes on to the next form.
            return v && *v >= INT32_MIN && *v <= INT32_MAX;
        }
        case 'c': return LogColour(text).has_value();
        case 'b': return LogBool(text).has_value();
        default: return true;
    }
}

}  // namespace

namespace {

// The template of the command row named `name`.
std::string_view RowLog(std::string_view name) {
    const CommandRow* row = FindCommandRow(name);
    return row ? row->log : std::string_view();
}

// Why a line's coordinates cannot be replayed, or empty.  A press, a
// shape's corner, a paste's or a text's place lies on the picture or on the
// tiled view's copies around it, so within kMaxLogCoordinate of the origin
// for any picture; the multi-gradient's handles lie on its preview, as the
// command line's --multi takes them (0 <= left <= right <= the width).
// Checked before anything runs, so no arithmetic on them can overflow.
std::string CoordinatesOutOfReach(std::string_view pattern, const std::vector<std::string_view>& slots,
                                  const std::vector<std::string>& texts) {
    static const std::string_view kPlaced[] = {kEllipseLogLine,   kRectangleLogLine,     kLineLogLine,
                                               kSelectLogLine,    kFloodFillLogLine,     kEyedropperLogLine,
                                               kTextStampLogLine, RowLog("AsSelection1")};
    static constexpr std::string_view kCoordinates[] = {"i:x", "i:y", "i:x1", "i:y1", "i:x2", "i:y2", "i:l", "i:t"};
    if (std::find(std::begin(kPlaced), std::end(kPlaced), pattern) != std::end(kPlaced)) {
        for (std::size_t k = 0; k < slots.size(); ++k) {
            if (std::find(std::begin(kCoordinates), std::end(kCoordinates), slots[k]) == std::end(kCoordinates))
                continue;
            const auto v = LogInteger(texts[k]);
            if (v && (*v < -kMaxLogCoordinate || *v > kMaxLogCoordinate))
                return "the place " + texts[k] + " lies outside any picture (places run from " +
                       std::to_string(-kMaxLogCoordinate) + " to " + std::to_string(kMaxLogCoordinate) + ")";
        }
    }
    if (pattern == RowLog("MultiGradient1") && texts.size() == 7) {
        const auto width = LogInteger(TrimBlanks(texts[0]));
        const long long widest = width && *width > MultiGradientModel::kNarrowestPreview && *width <= kMaxPictureSide
                                     ? *width
                                     : kMaxPictureSide;
        const auto l = LogInteger(texts[5]), r = LogInteger(texts[6]);
        if (!l || !r || *l < 0 || *l > *r || *r > widest)
            return "the handles' positions " + texts[5] + " and " + texts[6] +
                   " do not lie on the preview (0 <= left <= right <= the width)";
    }
    return {};
}

// A line form the replay knows: a command row's template, an effect's own
// line (the custom filter, the resizes) or a drawing tool's line.
struct Form {
    std::string_view name;
    std::string_view pattern;
    LineKind kind = LineKind::Command;
    std::string_view reason;
    bool changesPicture = true;
    const CommandRow* row = nullptr;
    const EffectRow* effect = nullptr;
    const ReplayForm* tool = nullptr;
};

LineKind KindOf(ReplayLine line) {
    switch (line) {
        case ReplayLine::Run: return LineKind::Command;
        case ReplayLine::Passed: return LineKind::Passed;
        case ReplayLine::Unreplayable: return LineKind::Unreplayable;
    }
    return LineKind::Unreplayable;
}

const std::vector<Form>& Forms() {
    static const std::vector<Form> forms = [] {
        std::vector<Form> f;
        for (const CommandRow* r : LoggedCommandRows())
            f.push_back(
                {r->name, r->log, KindOf(r->replayLine), r->replayReason, !r->keepsPicture, r, nullptr, nullptr});
        for (const EffectRow& e : EffectTable())
            if (!e.ownLine.empty()) f.push_back({e.name, e.ownLine, LineKind::Command, {}, true, nullptr, &e, nullptr});
        for (const ReplayForm& t : ReplayForms())
            f.push_back({t.name, t.pattern, t.kind, t.reason, t.changesPicture, nullptr, nullptr, &t});
        return f;
    }();
    return forms;
}

}  // namespace

std::vector<LogLineForm> ReplayLineForms() {
    std::vector<LogLineForm> forms;
    for (const Form& f : Forms()) forms.push_back({f.name, f.pattern});
    return forms;
}

std::string FormatLogLine(std::string_view pattern, const std::vector<std::string>& texts) {
    return FillLogTemplate(pattern, texts);
}

std::string LogLineOf(std::string_view name, const std::vector<std::string>& texts) {
    for (const Form& f : Forms())
        if (f.name == name) return FillLogTemplate(f.pattern, texts);
    return {};
}

std::vector<PlannedLine> PlanReplay(const std::vector<LogEntry>& entries) {
    std::vector<PlannedLine> plan;
    for (const LogEntry& e : entries) {
        PlannedLine p;
        p.entry = e;
        const std::vector<Form>& forms = Forms();
        for (std::size_t i = 0; i < forms.size() && p.form < 0; ++i) {
            const Form& f = forms[i];
            auto texts = MatchLogTemplate(f.pattern, e.text);
            if (!texts) continue;
            const auto slots = LogTemplateSlots(f.pattern);
            bool fits = true;
            for (std::size_t k = 0; k < slots.size() && fits; ++k) fits = SlotTextFits(slots[k], (*texts)[k]);
            if (!fits) continue;
            p.form = static_cast<int>(i);
            p.kind = f.kind;
            p.reason = std::string(f.reason);
            p.texts = std::move(*texts);
            if (p.kind == LineKind::Command)
                if (std::string why = CoordinatesOutOfReach(f.pattern, slots, p.texts); !why.empty()) {
                    p.kind = LineKind::Unreplayable;
                    p.reason = std::move(why);
                }
        }
        if (p.form < 0) {
            if (auto m = MatchEffectLogLine(e.text)) {
                // Design Your Own and the resizes, applied from the tree, log
                // their name after their own line: nothing more to run.
                const bool echo = EffectRowOf(m->n)->Has(kOwnLogLine);
                p.kind = echo ? LineKind::Passed : LineKind::Command;
                if (auto refusal = EffectLogMatchRefusal(*m)) p.refusal = std::move(*refusal);
                p.effect = std::move(m);
            } else {
                p.kind = LineKind::Unreplayable;
                p.reason = "no command logs a line of this form";
            }
        }
        plan.push_back(std::move(p));
    }
    return plan;
}

std::vector<std::string> UnreplayableLines(const std::vector<PlannedLine>& plan) {
    std::vector<std::string> lines;
    for (const PlannedLine& p : plan)
        if (p.kind == LineKind::Unreplayable)
            lines.push_back("line " + std::to_string(p.entry.line) + ": " + p.entry.text + " (" + p.reason + ")");
    return lines;
}

namespace {

// The template of a planned line's form ("" for an effect's line).
std::string_view PatternOf(const PlannedLine& p) {
    static const std::vector<LogLineForm> forms = ReplayLineForms();
    return p.form >= 0 ? forms[static_cast<std::size_t>(p.form)].pattern : std::string_view();
}

// Whether running the line changes the picture, as the replay counts it.
bool ChangesPicture(const PlannedLine& p) {
    return p.effect || Forms()[static_cast<std::size_t>(p.form)].changesPicture;
}

// Whether `path` (made absolute and its links resolved) lies in `folder`
// (resolved too) or below it.
bool LiesWithin(const std::filesystem::path& path, const std::string& folder) {
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::weakly_canonical(std::filesystem::absolute(folder, ec), ec);
    if (ec || base.empty()) return false;
    auto b = base.begin();
    auto p = path.begin();
    for (; b != base.end(); ++b, ++p) {
        if (b->empty() && std::next(b) == base.end()) break;  // a trailing separator
        if (p == path.end() || *p != *b) return false;
    }
    return true;
}

std::string LineName(const ReplayFile& f) { return "line " + std::to_string(f.line) + ": " + f.text; }

// Why the plan cannot be a log: a file none of whose lines is one a command
// logs (its lines are not quoted), or empty.
std::string NotALog(const std::string& path, const std::vector<PlannedLine>& plan) {
    for (const PlannedLine& p : plan)
        if (p.form >= 0 || p.effect) return {};
    if (plan.empty()) return {};
    return "\"" + path + "\" is not a log: none of its lines is one a command logs";
}

}  // namespace

std::vector<ReplayFile> FilesOpened(const std::vector<PlannedLine>& plan) {
    std::vector<ReplayFile> files;
    bool changed = false;  // as the replay's "Open File" sees it
    for (const PlannedLine& p : plan) {
        if (p.kind != LineKind::Command) continue;
        auto add = [&](const std::string& path, bool log) { files.push_back({p.entry.line, p.entry.text, path, log}); };
        if (p.effect) {
            for (const std::string& t : p.effect->texts)
                if (t.size() > 9 && t.compare(0, 9, "Use File ") == 0) add(t.substr(9), false);
        } else if (PatternOf(p) == RowLog("Open1")) {
            if (changed) add(p.texts[0], false);
        } else if (PatternOf(p) == RowLog("LoadBufferfromFile1")) {
            add(p.texts[0], false);
        } else if (PatternOf(p) == RowLog("ReplayLog1")) {
            add(p.texts[0], true);
        }
        if (ChangesPicture(p)) changed = true;
    }
    return files;
}

std::string PrepareReplay(const std::string& logPath, const std::vector<PlannedLine>& plan, ReplayOptions& options,
                          Host* ask) {
    if (std::string why = NotALog(logPath, plan); !why.empty()) return why;
    std::error_code ec;
    const std::filesystem::path logFile = std::filesystem::absolute(logPath, ec);
    std::vector<std::string> folders = {logFile.parent_path().string()};
    folders.insert(folders.end(), options.allowedFolders.begin(), options.allowedFolders.end());
    // A file may be opened when it lies in one of the folders, or, in the
    // window, when the user says so.
    auto mayOpen = [&](const ReplayFile& f, const std::string& logName) -> std::string {
        std::error_code e;
        const std::filesystem::path resolved =
            std::filesystem::weakly_canonical(std::filesystem::absolute(f.path, e), e);
        if (ask) {
            const std::string question = "Line " + std::to_string(f.line) + " of the log " + logName +
                                         " opens the file\n" + f.path + "\n\nOpen it?";
            if (ask->Confirm(question)) return {};
            return LineName(f) + ": the file \"" + f.path + "\" was not to be opened";
        }
        if (!e)
            for (const std::string& folder : folders)
                if (LiesWithin(resolved, folder)) return {};
        return LineName(f) + ": \"" + f.path +
               "\" lies outside the log's folder (a recipe opens files only in its own folder, below it, or in a "
               "folder given with --allow-dir)";
    };

    auto nested = std::make_shared<std::map<std::string, std::vector<PlannedLine>>>();
    std::size_t lines = plan.size();
    for (const ReplayFile& f : FilesOpened(plan)) {
        if (std::string why = mayOpen(f, "\"" + logPath + "\""); !why.empty()) return why;
        if (!f.log) continue;
        if (options.depth > 0) return LineName(f) + ": a log that is replayed may not replay another";
        auto found = nested->find(f.path);
        if (found == nested->end()) {
            std::vector<LogEntry> entries;
            std::string error;
            if (!ReadLogFile(f.path, entries, &error)) return LineName(f) + ": " + error;
            std::vector<PlannedLine> inner = PlanReplay(entries);
            if (std::string why = NotALog(f.path, inner); !why.empty()) return LineName(f) + ": " + why;
            for (const PlannedLine& p : inner)
                if (PatternOf(p) == RowLog("ReplayLog1"))
                    return LineName(f) + ": that log replays another at its line " + std::to_string(p.entry.line) +
                           "; a log that is replayed may not replay another";
            if (const auto bad = UnreplayableLines(inner); !bad.empty())
                return LineName(f) + ": cannot replay its " + bad.front();
            for (const ReplayFile& g : FilesOpened(inner))
                if (std::string why = mayOpen(g, "\"" + f.path + "\""); !why.empty()) return LineName(f) + ": " + why;
            found = nested->emplace(f.path, std::move(inner)).first;
        }
        lines += found->second.size();
        if (lines > kReplayLineBudget)
            return LineName(f) + ": the log with the logs it replays runs more than " +
                   std::to_string(kReplayLineBudget) + " lines";
    }
    options.nestedPlans = std::move(nested);
    return {};
}

namespace {


bool FormNamed(const PlannedLine& p, std::string_view name) {
    return p.form >= 0 && Forms()[static_cast<std::size_t>(p.form)].name == name;
}

// The designer's Paste button logs its paste before the designer's own line,
// which is written when the designer closes: a paste followed by that line
// (with only pastes between) pastes the gradient the line describes.
void DesignerBeforePaste(ReplayContext& c, const std::vector<PlannedLine>& plan, std::size_t i) {
    std::size_t j = i + 1;
    while (j < plan.size() && (plan[j].kind == LineKind::Passed || FormNamed(plan[j], "PasteToImage1"))) ++j;
    if (j >= plan.size() || !FormNamed(plan[j], "Design1")) return;
    const ReplayTexts& v = plan[j].texts;
    const GradientLogTexts g{v[0], v[1], v[2], ReplayColour(v[3]), ReplayColour(v[4]), v[5]};
    SetDesigner(c.doc.Gradient, g, true, c.host);
}

bool RunEffect(ReplayContext& c, const EffectLogMatch& match) {
    EffectLogTarget target{c.doc};
    ApplyEffectLogMatch(match, target);
    c.host.colour = target.colourAnswer;
    c.host.textureSource = target.textureSource;
    c.host.gradient = target.gradient;
    if (!EffectRoutineOf(match.n)) return ReplayFail(c, NotAvailableMessage(match.n));
    if (!CallEffectRoutine(c.doc, match.n)) return false;
    WriteEffectLogLine(c.doc);
    return true;
}

// Runs a line of form `f`: the row's routine with the line's texts, the
// effect's routine with its dialog answered from the line, or the tool.
bool RunForm(ReplayContext& c, PanelModel& panel, const Form& f, const ReplayTexts& texts) {
    if (f.tool) return f.tool->run(c, texts);
    if (f.effect) {
        OwnLineDialogAnswers answers;
        f.effect->ownLineAnswers(answers, texts);
        c.host.kernel = answers.kernel;
        c.host.size = answers.size;
        const int n = f.effect->number;
        return EffectRoutineOf(n) ? CallEffectRoutine(c.doc, n) : ReplayFail(c, NotAvailableMessage(n));
    }
    std::ostringstream err;
    CommandCall call{c.doc, panel, nullptr, err, f.row->argument, &texts, &c, f.row};
    const CommandRoutine routine = f.row->replay ? f.row->replay : f.row->run;
    const bool ok = routine && routine(call);
    if (!ok && !err.str().empty()) ReplayFail(c, err.str());
    return ok;
}

}  // namespace

ReplayResult ReplayPlan(Session& doc, ReplayHost& host, const std::vector<PlannedLine>& plan,
                        const ReplayOptions& options) {
    ReplayResult result;
    // A value outside its range stops the replay before anything runs.
    for (const PlannedLine& p : plan)
        if (!p.refusal.empty()) {
            result.error = "line " + std::to_string(p.entry.line) + ": " + p.entry.text + ": " + p.refusal;
            return result;
        }
    const std::vector<std::string> unreplayable = UnreplayableLines(plan);
    if (!unreplayable.empty() && !options.skipUnreplayable) {
        result.error = "cannot replay " + unreplayable.front();
        return result;
    }
    result.skipped = unreplayable;
    DrawingTools tools(doc);
    TextTool textTool(doc);
    tools.onTextPress = [&](int x, int y) { textTool.Start(tools, x, y); };
    tools.onSelectRelease = [&](int x1, int y1, int x2, int y2) { SelectRelease(doc, tools, x1, y1, x2, y2); };
    if (options.wrapTools) doc.WrapTools = true;
    ReplayContext c{doc, host, tools, textTool, options};
    PanelModel panel(doc);
    host.TakeFailure();
    for (std::size_t i = 0; i < plan.size(); ++i) {
        const PlannedLine& p = plan[i];
        if (p.kind != LineKind::Command) continue;
        host.ClearAnswers();
        if (!p.effect && FormNamed(p, "PasteToImage1")) DesignerBeforePaste(c, plan, i);
        bool ok = false;
        bool changes = true;
        if (p.effect) {
            ok = RunEffect(c, *p.effect);
        } else {
            const Form& f = Forms()[static_cast<std::size_t>(p.form)];
            ok = RunForm(c, panel, f, p.texts);
            changes = f.changesPicture;
        }
        host.ClearAnswers();
        if (host.TakeFailure() || !ok) {
            result.error = "line " + std::to_string(p.entry.line) + ": " + p.entry.text + ": the command failed";
            return result;
        }
        if (changes) c.changed = true;
        ++result.replayed;
    }
    result.ok = true;
    return result;
}

// --- The window's command --------------------------------------------------------------

namespace {

// Collects the messages of a replay inside the window, to show as one.
class QuietHost : public Host {
public:
    void Inform(std::string_view text) override { messages.emplace_back(text); }
    void ShowError(std::string_view text) override { messages.emplace_back(text); }
    bool Confirm(std::string_view) override { return true; }
    std::vector<std::string> messages;
};

}  // namespace

std::string ReplayedText(int commands) {
    return "Replayed " + std::to_string(commands) + (commands == 1 ? " command" : " commands");
}

bool ReplayLogOntoDocument(Session& doc, const std::string& path, const ReplayOptions& options) {
    ReplayOptions o = options;
    std::vector<PlannedLine> plan;
    if (o.depth > 0) {
        // A "Replay Log" line: the plan read and checked before the run.
        const std::vector<PlannedLine>* prepared = nullptr;
        if (o.nestedPlans)
            if (const auto found = o.nestedPlans->find(path); found != o.nestedPlans->end()) prepared = &found->second;
        if (!prepared) {
            doc.host().ShowError("The log \"" + path + "\" was not read before the replay began.");
            return false;
        }
        plan = *prepared;
    } else {
        std::vector<LogEntry> entries;
        std::string error;
        if (!ReadLogFile(path, entries, &error)) {
            doc.host().ShowError(error);
            return false;
        }
        plan = PlanReplay(entries);
        if (const std::string why = PrepareReplay(path, plan, o, &doc.host()); !why.empty()) {
            doc.host().ShowError("The log was not replayed: " + why);
            return false;
        }
    }
    const std::vector<std::string> unreplayable = UnreplayableLines(plan);
    if (!unreplayable.empty() && !o.skipUnreplayable) {
        std::string text = std::to_string(unreplayable.size()) + " line(s) of the log cannot be replayed:\n" +
                           unreplayable.front() + "\n\nReplay the rest?";
        if (o.depth > 0 || !doc.host().Confirm(text)) {
            if (o.depth > 0) doc.host().ShowError("Cannot replay " + unreplayable.front());
            return false;
        }
        o.skipUnreplayable = true;
    }

    QuietHost quiet;
    ReplayHost host(quiet);
    Session copy(host);
    copy.TakeNewPicture(TFastDIB(doc.WorkImage));
    copy.LoadedImage = doc.LoadedImage;
    copy.BufferImage = doc.BufferImage;
    copy.BufferFilled = doc.BufferFilled;
    copy.Params = doc.Params;
    copy.PenColor = doc.PenColor;
    copy.BrushColor = doc.BrushColor;
    copy.PenMode = doc.PenMode;
    copy.WrapTools = doc.WrapTools;
    copy.UsePeaks = doc.UsePeaks;
    copy.WrapAround = doc.WrapAround;
    copy.CustomFilter = doc.CustomFilter;
    copy.TintColour = doc.TintColour;
    copy.Texture = doc.Texture;
    copy.Gradient = doc.Gradient;
    copy.Random.SetSeed(doc.Random.Seed());
    copy.ProgramFolder = doc.ProgramFolder;
    copy.Files.LastFolder = doc.Files.LastFolder;

    const ReplayResult r = ReplayPlan(copy, host, plan, o);
    if (!r.ok) {
        std::string text = "The log was not replayed: " + r.error;
        for (const std::string& m : quiet.messages) text += "\n" + m;
        doc.host().ShowError(text);
        return false;
    }
    doc.PushSnapshot();
    doc.WorkImage = std::move(copy.WorkImage);
    doc.BufferImage = std::move(copy.BufferImage);
    if (copy.BufferFilled != doc.BufferFilled || copy.BufferFilled) {
        doc.BufferFilled = copy.BufferFilled;
        doc.host().BufferChanged();
    }
    doc.Params = copy.Params;
    doc.PenColor = copy.PenColor;
    doc.BrushColor = copy.BrushColor;
    doc.Random.SetSeed(copy.Random.Seed());
    doc.TintColour = copy.TintColour;
    doc.CustomFilter = copy.CustomFilter;
    // The designer as the recipe left it, and its thumbnail.
    doc.Gradient = copy.Gradient;
    if (doc.Gradient.ThumbnailVisible) doc.host().GradientReady(doc.Gradient.Thumbnail, doc.Gradient.ThumbnailHint);
    doc.RefreshDisplay(doc.WorkImage);
    WriteRowLine(doc, "ReplayLog1", {FullFileName(path)});
    doc.host().ReportOutcome(ReplayedText(r.replayed));
    return true;
}

bool ReplayLogCommand(Session& doc, const ReplayOptions& options) {
    const auto name =
        doc.host().AskOpenFileName("Replay Log", doc.ProgramFolder, "Log files (*.txt)|*.txt|All files|*");
    // An empty name is treated like a cancelled dialog: no message and no change.
    if (!name || name->empty()) return false;
    return ReplayLogOntoDocument(doc, *name, options);
}
