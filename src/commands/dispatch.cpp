#include "commands/dispatch.h"

#include <array>
#include <vector>
#include <string>
#include <utility>

#include "core/row_progress.h"
#include "commands/session.h"
#include "commands/catalogue.h"
#include "commands/effect_log.h"
#include "commands/panel_model.h"
#include "commands/value_ranges.h"

namespace {

std::vector<EffectRoutine>& Routines() {
    static std::vector<EffectRoutine> table = [] {
        std::vector<EffectRoutine> t(EffectTable().size());
        for (const EffectRow& e : EffectTable()) t[static_cast<std::size_t>(e.number)] = e.routine;
        return t;
    }();
    return table;
}

bool InCatalogue(int n) { return n >= 0 && n < EffectCount(); }

}  // namespace

// The effects flagged kStoppable can take more than a moment on a large
// picture and report no progress of their own (StretchBlur, Split Gauss and
// Concentric Rects do): their row loops report and stop through a RowProgress.
bool StoppableEffect(int n) {
    const EffectRow* e = EffectRowOf(n);
    return e && e->Has(kStoppable);
}

namespace {

// Runs effect n's routine; a stoppable effect stopped in the window (Esc,
// Cancel) changes nothing: not the picture, the undo ring, what can be
// redone, the random generator or the log, and counts as cancelled.
bool RunRoutine(Session& doc, int n) {
    if (!StoppableEffect(n)) return CallEffectRoutine(doc, n);
    const std::string_view name = EffectTable()[static_cast<std::size_t>(n)].name;
    const std::uint32_t seed = doc.Random.Seed();
    bool done = false, stopped = false;
    doc.HoldChanges();
    try {
        RowProgress progress([&](int percent) { return doc.host().Progress(name, percent); },
                             doc.host().ProgressFromAnyThread());
        done = CallEffectRoutine(doc, n);
        stopped = progress.Stopped();
    } catch (...) {
        doc.host().ProgressDone();
        doc.ReleaseHeldChanges(true);
        doc.Random.SetSeed(seed);
        throw;
    }
    doc.host().ProgressDone();
    doc.ReleaseHeldChanges(stopped);
    if (stopped) doc.Random.SetSeed(seed);
    return done && !stopped;
}

}  // namespace

EffectRoutine EffectRoutineOf(int n) { return InCatalogue(n) ? Routines()[static_cast<std::size_t>(n)] : nullptr; }

bool EffectAvailable(int n) {
    const EffectRow* e = EffectRowOf(n);
    return e && (e->Has(kPanelOnly) || EffectRoutineOf(n) != nullptr);
}

bool CallEffectRoutine(Session& session, int n) {
    const EffectRoutine routine = EffectRoutineOf(n);
    if (!routine) return false;
    const auto values = ValuesRead(EffectTable()[static_cast<std::size_t>(n)], session.Params);
    return routine(session, EffectArgs(values.data(), EffectTable()[static_cast<std::size_t>(n)].readCount));
}

EffectRoutine ReplaceEffectRoutine(int n, EffectRoutine routine) {
    if (!InCatalogue(n)) return nullptr;
    return std::exchange(Routines()[static_cast<std::size_t>(n)], routine);
}

std::string NotAvailableMessage(int n) {
    const std::string name =
        InCatalogue(n) ? std::string(EffectTable()[static_cast<std::size_t>(n)].name) : "Effect " + std::to_string(n);
    return "\"" + name + "\" is not available yet.";
}

EffectOutcome Apply(Session& doc, PanelModel& panel) {
    const int n = doc.CurrentEffect;
    if (!InCatalogue(n)) {
        doc.host().Inform("First Select an Effect");
        return EffectOutcome::NoEffect;
    }
    if (!EffectAvailable(n)) {
        doc.host().Inform(NotAvailableMessage(n));
        return EffectOutcome::NotAvailable;
    }
    // Every field is read and corrected before the cycle begins, so a bad
    // field leaves neither an undo snapshot nor a busy cursor behind.
    const EffectRow& e = EffectTable()[static_cast<std::size_t>(n)];
    const EffectStore stored = doc.Params;
    if ((e.correctFields && !e.correctFields(doc, panel.eAmtMain.text)) || !panel.StoreFields(n))
        return EffectOutcome::BadField;
    if (e.correctValues) e.correctValues(doc.Params);
    // A value outside its range is refused with the store left as it was.
    if (const auto refusal = CheckEffectValues(doc.Params, n)) {
        doc.Params = stored;
        doc.host().ShowError(*refusal);
        return EffectOutcome::BadField;
    }
    if (e.Has(kPanelOnly)) return EffectOutcome::Done;
    if (!RunRoutine(doc, n)) return EffectOutcome::Cancelled;
    WriteEffectLogLine(doc);
    return EffectOutcome::Done;
}

EffectOutcome RunMenuCommand(Session& doc, PanelModel& panel, int n) {
    if (!InCatalogue(n)) return EffectOutcome::NoEffect;
    if (!EffectAvailable(n)) {
        doc.host().Inform(NotAvailableMessage(n));
        return EffectOutcome::NotAvailable;
    }
    const EffectInfo& e = EffectTable()[static_cast<std::size_t>(n)];
    // A stored value outside its range (from the settings, --set or a log
    // line) is refused before anything is done.
    if (const auto refusal = CheckEffectValues(doc.Params, n)) {
        doc.host().ShowError(*refusal);
        return EffectOutcome::Cancelled;
    }
    bool done = true;
    if (!e.Has(kPanelOnly)) done = RunRoutine(doc, n);
    // Design Your Own logs the dialog's own line and leaves the choice alone.
    if (e.Has(kMenuKeepsChoice)) return done ? EffectOutcome::Done : EffectOutcome::Cancelled;
    doc.CurrentEffect = n;
    doc.EffectLogName = std::string(e.menuLogName);
    panel.ConfigurePanel(n, doc.EffectLogName);
    // The resizes log their own line; Scroll changes nothing.
    const bool logs = !e.Has(kOwnLogLine) && !e.Has(kPanelOnly);
    if (done && logs) WriteEffectLogLine(doc);
    return done ? EffectOutcome::Done : EffectOutcome::Cancelled;
}

namespace {

// The first steps of a choice in the tree, shared by selection and
// double-click: the number, the log name and the effect label.
void SetTreeChoice(WorkingDocument& doc, PanelModel& panel, std::string_view text) {
    doc.CurrentEffect = EffectNumberOfName(text);
    doc.EffectLogName = std::string(text);
    if (doc.CurrentEffect == -1) {
        doc.EffectLogName.clear();
        doc.host().SetStatusText(4, "Idle...");
    }
    panel.lblEffect = doc.EffectLogName;
}

}  // namespace

void ChooseEffectFromTree(WorkingDocument& doc, PanelModel& panel, std::string_view text) {
    SetTreeChoice(doc, panel, text);
    if (doc.CurrentEffect >= 0) doc.host().SetStatusText(4, doc.EffectLogName);
    panel.ConfigurePanel(doc.CurrentEffect, doc.EffectLogName);
}

EffectOutcome DoubleClickTree(Session& doc, PanelModel& panel, std::string_view text) {
    SetTreeChoice(doc, panel, text);
    if (doc.CurrentEffect == -1) return EffectOutcome::NoEffect;
    const EffectOutcome outcome = Apply(doc, panel);
    doc.host().SetStatusText(4, doc.EffectLogName);
    return outcome;
}

EffectOutcome TreeEnterKey(Session& doc, PanelModel& panel) { return Apply(doc, panel); }

EffectOutcome MergeGradientWithImage(Session& session, PanelModel& panel) {
    if (!session.Gradient.GradientExists) return EffectOutcome::Cancelled;
    return RunMenuCommand(session, panel, kEffectMergeGradient);
}
