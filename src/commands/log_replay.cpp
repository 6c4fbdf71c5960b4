#include "commands/log_replay.h"

#include <algorithm>
#include <sstream>
#include <utility>

#include "commands/session.h"
#include "effects/colour_sliders.h"
#include "effects/convolution.h"
#include "commands/dispatch.h"
#include "effects/filter_commands.h"
#include "effects/geometry_commands.h"
#include "effects/make_seamless_commands.h"
#include "effects/seamless_commands.h"
#include "effects/texture_model.h"
#include "gradients/generator_commands.h"
#include "gradients/gradient_designer.h"
#include "gradients/multi_gradient_model.h"
#include "io/file_commands.h"
#include "io/image_files.h"
#include "io/new_image.h"
#include "io/sizer_model.h"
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

std::string_view WithoutCr(std::string_view s) {
    if (!s.empty() && s.back() == '\r') s.remove_suffix(1);
    return s;
}

// Whether a text stamp's entry is complete: it ends in `" , Location X x Y y`.
bool TextStampClosed(std::string_view entry) {
    const std::size_t at = entry.rfind(kTextStampClose);
    if (at == std::string_view::npos) return false;
    const auto m = MatchLogTemplate("{x} Y {y}", entry.substr(at + kTextStampClose.size()));
    return m && LogInteger((*m)[0]) && LogInteger((*m)[1]);
}

}  // namespace

std::vector<LogEntry> ReadLogEntries(std::string_view content) {
    // Split at LF only: a text stamp's own breaks stay as the file has them.
    const std::vector<std::string> lines = LinesFromText(content);
    std::vector<LogEntry> entries;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view first = WithoutCr(lines[i]);
        if (first.empty()) continue;
        std::string text(first);
        if (first.substr(0, kTextStampStart.size()) == kTextStampStart && !TextStampClosed(first)) {
            // The text's own line breaks: join the following lines, each
            // break as the file holds it, until the stamp closes.
            std::string joined(lines[i]);
            std::size_t j = i + 1;
            for (; j < lines.size(); ++j) {
                joined += '\n';
                joined += lines[j];
                if (TextStampClosed(WithoutCr(joined))) break;
            }
            if (j < lines.size()) {
                text = std::string(WithoutCr(joined));
                entries.push_back({static_cast<int>(i) + 1, std::move(text)});
                i = j;
                continue;
            }
        }
        entries.push_back({static_cast<int>(i) + 1, std::move(text)});
    }
    return entries;
}

bool ReadLogFile(const std::string& path, std::vector<LogEntry>& entries, std::string* error) {
    std::vector<std::uint8_t> bytes;
    if (!ReadWholeFile(path, bytes, error)) return false;
    entries = ReadLogEntries(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    return true;
}

// --- The replay's host -----------------------------------------------------------------

void ReplayHost::ShowError(std::string_view text) {
    failed_ = true;
    outer_.ShowError(text);
}

void ReplayHost::ClearAnswers() {
    colour.reset();
    kernel.reset();
    size.reset();
    textureSource.reset();
    gradient.reset();
    multiGradient = nullptr;
    selectResult = 2;
    text = nullptr;
    fileName.reset();
}

std::optional<TColor> ReplayHost::ChooseColour(TColor initial) {
    if (colour) return colour;
    return outer_.ChooseColour(initial);
}

bool ReplayHost::RunFilterDialog(FilterModel& model) {
    if (!kernel) return outer_.RunFilterDialog(model);
    model.texts = *kernel;
    return true;
}

bool ReplayHost::RunSizeDialog(SizerModel& model) {
    if (!size) return outer_.RunSizeDialog(model);
    model.SetCustomResult({size->first, size->second});
    return true;
}

bool ReplayHost::RunTextureDialog(TextureModel& model) {
    if (!textureSource) return outer_.RunTextureDialog(model);
    const std::string& source = *textureSource;
    if (source == "Use Current Texture") return true;
    if (source == "Use Buffer") {
        if (model.UseBuffer()) return true;
        ShowError("The texture came from the buffer, which holds no picture.");
        return false;
    }
    std::string error;
    if (model.LoadFile(source.substr(9), &error)) return true;
    ShowError(error);
    return false;
}

bool ReplayHost::RunGradientDialog(GradientDesigner& designer, const std::function<void()>& paste) {
    if (!gradient) return outer_.RunGradientDialog(designer, paste);
    return SetDesigner(designer, *gradient, true, *this);
}

bool ReplayHost::RunMultiGradientDialog(MultiGradientModel& model) {
    if (!multiGradient) return outer_.RunMultiGradientDialog(model);
    return multiGradient(model);
}

bool ReplayHost::RunTextDialog(TextDialogModel& model) {
    if (!text) return outer_.RunTextDialog(model);
    text(model);
    return true;
}

bool ReplayHost::ClipboardPicture(TFastDIB& picture) {
    if (!clipboard) return false;
    picture = *clipboard;
    return true;
}

namespace {

// A slot's text is of its kind: "i:" a whole number, "c:" a colour text.
bool SlotTextFits(std::string_view slot, std::string_view text) {
    if (slot.size() < 2 || slot[1] != ':') return true;
    switch (slot[0]) {
        case 'i': {
            const auto v = LogInteger(text);
            return v && *v >= INT32_MIN && *v <= INT32_MAX;
        }
        case 'c': return LogColour(text).has_value();
        case 'b': return LogBool(text).has_value();
        default: return true;
    }
}

}  // namespace

namespace {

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
    const EffectRoutine routine = EffectRoutineOf(match.n);
    if (!routine) return ReplayFail(c, NotAvailableMessage(match.n));
    if (!routine(c.doc)) return false;
    WriteEffectLogLine(c.doc);
    return true;
}

// Runs a line of form `f`: the row's routine with the line's texts, the
// effect's routine with its dialog answered from the line, or the tool.
bool RunForm(ReplayContext& c, PanelModel& panel, const Form& f, const ReplayTexts& texts) {
    if (f.tool) return f.tool->run(c, texts);
    if (f.effect) {
        f.effect->ownLineAnswers(c.host, texts);
        const EffectRoutine routine = EffectRoutineOf(f.effect->number);
        return routine ? routine(c.doc) : ReplayFail(c, NotAvailableMessage(f.effect->number));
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

bool ReplayLogOntoDocument(Session& doc, const std::string& path, const ReplayOptions& options) {
    std::vector<LogEntry> entries;
    std::string error;
    if (!ReadLogFile(path, entries, &error)) {
        doc.host().ShowError(error);
        return false;
    }
    const std::vector<PlannedLine> plan = PlanReplay(entries);
    ReplayOptions o = options;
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
    return true;
}

bool ReplayLogCommand(Session& doc, const ReplayOptions& options) {
    const auto name =
        doc.host().AskOpenFileName("Replay Log", doc.ProgramFolder, "Log files (*.txt)|*.txt|All files|*");
    if (!name || name->empty()) return false;
    return ReplayLogOntoDocument(doc, *name, options);
}
