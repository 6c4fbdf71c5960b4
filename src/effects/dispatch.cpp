/*
 * Maps effect numbers to routines and carries a choice made in the tree, by a menu or with the
 * Enter key through to a finished effect and its log line. Apply corrects and stores the panel's
 * fields before running the routine, while RunMenuCommand runs with the parameters already stored
 * and switches the panel afterwards. Both go through RunRoutine, which holds back the changes of
 * stoppable effects so that a stop or an exception can drop them. CurrentEffect and EffectLogName
 * in the document are shared state and must be set before WriteEffectLogLine reads them.
 */
#include "effects/dispatch.h"

#include <array>
#include <string>
#include <utility>

#include "core/number_format.h"
#include "core/row_progress.h"
#include "commands/session.h"
#include "effects/catalogue.h"
#include "effects/effect_log.h"
#include "effects/blur_commands.h"
#include "effects/colour_commands.h"
#include "effects/filter_commands.h"
#include "effects/geometry_commands.h"
#include "gradients/gradient_designer.h"
#include "effects/mosaic_commands.h"
#include "effects/seamless_commands.h"
#include "effects/relief_commands.h"
#include "effects/warp_commands.h"
#include "effects/panel_model.h"
#include "effects/texture_commands.h"

namespace {

// The routines that need only the document.
template <bool (*F)(WorkingDocument&)>
bool OnDocument(Session& session) {
    // The session converts to WorkingDocument& here, so a routine that takes only the document
    // fits the same table as one that needs more of the session.
    return F(session);
}

// Wiring an effect is one line here.
const std::pair<int, EffectRoutine> kRoutines[] = {
    {0, &OnDocument<&FixedFilterRoutine<0>>},
    {1, &OnDocument<&FixedFilterRoutine<1>>},
    {2, &OnDocument<&FixedFilterRoutine<2>>},
    {3, &OnDocument<&FixedFilterRoutine<3>>},
    {4, &OnDocument<&FixedFilterRoutine<4>>},
    {5, &OnDocument<&FixedFilterRoutine<5>>},
    {6, &OnDocument<&ClassicEmbossCommand>},
    {7, &OnDocument<&FixedFilterRoutine<7>>},
    {8, &OnDocument<&FixedFilterRoutine<8>>},
    {9, &OnDocument<&FixedFilterRoutine<9>>},
    {10, &OnDocument<&FixedFilterRoutine<10>>},
    {11, &OnDocument<&FixedFilterRoutine<11>>},
    {12, &OnDocument<&FixedFilterRoutine<12>>},
    {13, &OnDocument<&GaussianBlurRoutine>},
    {14, [](Session& s) { return DesignYourOwnCommand(s, s.CustomFilter); }},
    {15, &OnDocument<&SineWaveUDRoutine>},
    {16, &OnDocument<&SineWaveLRRoutine>},
    {17, &OnDocument<&SineWaveBothRoutine>},
    {18, &OnDocument<&TwistRoutine>},
    {19, &OnDocument<&FishEyeRoutine>},
    {20, &OnDocument<&CircularRoutine>},
    {21, &OnDocument<&AstroidRoutine>},
    {22, &OnDocument<&ConcentricRectsRoutine>},
    {23, &OnDocument<&MosaicRoutine>},
    {24, &OnDocument<&CircleMosaicRoutine>},
    {25, &OnDocument<&ColorNoiseRoutine>},
    {26, &OnDocument<&SprayRoutine>},
    {27, &OnDocument<&VornSwizzleRoutine>},
    {28, [](Session& s) { return MapTextureRoutine(s, s.Texture); }},
    {29, &OnDocument<&MarbleRoutine>},
    {30, &OnDocument<&ColorRotateRoutine>},
    {31, &OnDocument<&NegativeRoutine>},
    {32, &OnDocument<&BrightenRoutine>},
    {33, &OnDocument<&LightenRoutine>},
    {34, [](Session& s) { return TintRoutine(s, s.TintColour); }},
    {35, &OnDocument<&GrayScaleRoutine>},
    {36, &OnDocument<&ErasetoBlackRoutine>},
    {37, &OnDocument<&ExchangeColorRoutine>},
    {38, [](Session& s) { return ReSizeFastRoutine(s, s.Sizer); }},
    {39, [](Session& s) { return ReSizeSmoothRoutine(s, s.Sizer); }},
    {40, &OnDocument<&Rotate90Routine>},
    {41, &OnDocument<&MirrorLRRoutine>},
    {42, &OnDocument<&MirrorUDRoutine>},
    {43, &OnDocument<&RotateAngleRoutine>},
    {44, &OnDocument<&RotateSeamlessRoutine>},
    {48, [](Session& s) { return DrawGradientRoutine(s, s.Gradient); }},
    {46, &OnDocument<&CycloidMosaicRoutine>},
    {47, [](Session& s) { return GradientBarsRoutine(s, s.Gradient); }},
    {49, [](Session& s) { return MergeGradientRoutine(s, s.Gradient); }},
    {50, &OnDocument<&MergeBufferRoutine>},
    {51, &OnDocument<&ButtonizeRoutine>},
    {53, &OnDocument<&StretchBlurBufferRoutine>},
    {54, &OnDocument<&StretchBlurSelfRoutine>},
    {55, &OnDocument<&WaterBufferRoutine>},
    {56, &OnDocument<&WaterSelfRoutine>},
    {57, &OnDocument<&SuperNovaRoutine>},
    {58, &OnDocument<&HeightMapRoutine>},
    {59, &OnDocument<&SplitBlurRoutine>},
    {60, &OnDocument<&SplitGaussRoutine>},
    {61, &OnDocument<&TraceRoutine>},
    {52, &OnDocument<&PlasmaCloudRoutine>},
    {62, &OnDocument<&RippleToothRoutine>},
    {63, &OnDocument<&SeamlessEdgeRoutine>},
    {64, &OnDocument<&WavesRoutine>},
    {65, &OnDocument<&WhirlPinchRoutine>},
};

// Scroll has no row in kRoutines and its slot stays null, so code that runs effects has to test
// for this number before it calls a routine.
constexpr int kScroll = 45;

// Built on the first call and shared from then on. The reference is not const because
// ReplaceEffectRoutine swaps slots in this same table.
std::array<EffectRoutine, kEffectCount>& Routines() {
    static std::array<EffectRoutine, kEffectCount> table = [] {
        std::array<EffectRoutine, kEffectCount> t{};
        // The row's number alone picks the slot, so the order of the rows is free (48 stands
        // before 46). There is no bounds check, so each number must lie below kEffectCount.
        for (const auto& [n, routine] : kRoutines) t[static_cast<std::size_t>(n)] = routine;
        return t;
    }();
    return table;
}

bool InCatalogue(int n) { return n >= 0 && n < kEffectCount; }

// Gaussian Blur takes at most 5; a larger radius starts again from 1.
bool CorrectBeforeRead(WorkingDocument& doc, PanelModel& panel, int n) {
    if (n != 13) return true;
    // The panel's text itself is rewritten, so StoreFields then reads the corrected number: "8"
    // turns into "1", while "5" and "-2" pass unchanged.
    const auto v = ParseInt32(panel.eAmtMain.text);
    if (!v) {
        doc.host().ShowError(InvalidIntegerMessage(panel.eAmtMain.text));
        return false;
    }
    if (*v > 5) panel.eAmtMain.text.assign(1, '1');  // (assign: GCC 12 warns falsely on = "1" here)
    return true;
}

// Works on the stored values, not on the panel's texts, so it has to run after StoreFields.
void CorrectAfterRead(EffectStore& store, int n) {
    if (n == 21) {
        std::int32_t& t = store.EffectVals[21];
        // Even values move up to the next odd one before the cap applies: 4 gives 5, and 10 gives
        // 11 and then 9. The increment cannot overflow, because the largest 32-bit value is odd.
        if (t % 2 == 0) ++t;
        if (t > 9) t = 9;
    } else if (n == 65) {
        if (store.WhPchVal > 1) store.WhPchVal = 1;
        // The negated >= also catches a NaN, which fails each ordered comparison: it ends as -1
        // here and as 0 in the radius test below.
        if (!(store.WhPchVal >= -1)) store.WhPchVal = -1;
        if (!(store.WhRadVal >= 0)) store.WhRadVal = 0;
    }
}

}  // namespace

// Effects that can take more than a moment on a large picture and report
// no progress of their own (StretchBlur, Split Gauss and Concentric Rects
// do): their row loops report and stop through a RowProgress.
bool StoppableEffect(int n) {
    // A number listed here makes RunRoutine hold the changes and set up a RowProgress; the rest
    // are called directly.
    switch (n) {
    case 13: case 15: case 16: case 17: case 18: case 19: case 21: case 26: case 27: case 29:
    case 43: case 44: case 46: case 52: case 57: case 58: case 61: case 63: case 64: case 65:
        return true;
    default:
        return false;
    }
}

namespace {

// Runs effect n's routine; a stoppable effect stopped in the window (Esc,
// Cancel) changes nothing: not the picture, the undo ring, what can be
// redone, the random generator or the log, and counts as cancelled.
bool RunRoutine(Session& doc, int n) {
    // Callers must have checked EffectAvailable and sorted out Scroll, since a null routine would
    // be called as it is.
    const EffectRoutine routine = EffectRoutineOf(n);
    if (!StoppableEffect(n)) return routine(doc);
    const std::string_view name = kEffects[static_cast<std::size_t>(n)].name;
    // The routine may draw random numbers before it is stopped, so the seed is saved first and put
    // back on a stop or an exception.
    const std::uint32_t seed = doc.Random.Seed();
    bool done = false, stopped = false;
    doc.HoldChanges();
    try {
        // Lives only inside the try block, so it is already destroyed when ProgressDone is called
        // on either path.
        RowProgress progress([&](int percent) { return doc.host().Progress(name, percent); });
        done = routine(doc);
        stopped = progress.Stopped();
    } catch (...) {
        doc.host().ProgressDone();
        // An exception is treated like a stop: the held changes are dropped and the seed restored
        // before the caller sees it.
        doc.ReleaseHeldChanges(true);
        doc.Random.SetSeed(seed);
        throw;
    }
    doc.host().ProgressDone();
    doc.ReleaseHeldChanges(stopped);
    if (stopped) doc.Random.SetSeed(seed);
    // A stopped routine may still return true, so both flags count.
    return done && !stopped;
}

}  // namespace

// The range test comes first, so a number such as -1 gives null and does not index the table.
EffectRoutine EffectRoutineOf(int n) { return InCatalogue(n) ? Routines()[static_cast<std::size_t>(n)] : nullptr; }

bool EffectAvailable(int n) { return n == kScroll || EffectRoutineOf(n) != nullptr; }

// Returns the routine that was there, so a caller can put it back later. Null means either a
// number outside the catalogue or a slot that was empty; storing null makes the effect
// unavailable.
EffectRoutine ReplaceEffectRoutine(int n, EffectRoutine routine) {
    if (!InCatalogue(n)) return nullptr;
    return std::exchange(Routines()[static_cast<std::size_t>(n)], routine);
}

// A number outside the catalogue has no name to look up, so -1 is shown as "Effect -1".
std::string NotAvailableMessage(int n) {
    const std::string name = InCatalogue(n) ? std::string(kEffects[static_cast<std::size_t>(n)].name)
                                            : "Effect " + std::to_string(n);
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
    if (!CorrectBeforeRead(doc, panel, n) || !panel.StoreFields(n)) return EffectOutcome::BadField;
    // Reached only when the fields were read without error. Scroll's fields are stored too,
    // because its early return comes after this step.
    CorrectAfterRead(doc.Params, n);
    if (n == kScroll) return EffectOutcome::Done;  // the scroll bars do the scrolling
    if (!RunRoutine(doc, n)) return EffectOutcome::Cancelled;
    WriteEffectLogLine(doc);
    return EffectOutcome::Done;
}

// The panel's fields are not read here. The choice moves to n even when the routine was cancelled;
// only the log line depends on success.
EffectOutcome RunMenuCommand(Session& doc, PanelModel& panel, int n) {
    if (!InCatalogue(n)) return EffectOutcome::NoEffect;
    if (!EffectAvailable(n)) {
        doc.host().Inform(NotAvailableMessage(n));
        return EffectOutcome::NotAvailable;
    }
    const EffectInfo& e = kEffects[static_cast<std::size_t>(n)];
    bool done = true;
    if (n != kScroll) done = RunRoutine(doc, n);
    // Design Your Own logs the dialog's own line and leaves the choice alone.
    if (n == 14) return done ? EffectOutcome::Done : EffectOutcome::Cancelled;
    // These assignments come before the log call because WriteEffectLogLine takes its number and
    // name from them.
    doc.CurrentEffect = n;
    doc.EffectLogName = std::string(e.menuLogName);
    panel.ConfigurePanel(n, doc.EffectLogName);
    // The resizes log their own line; Scroll changes nothing.
    const bool logs = n != 38 && n != 39 && n != kScroll;
    if (done && logs) WriteEffectLogLine(doc);
    return done ? EffectOutcome::Done : EffectOutcome::Cancelled;
}

namespace {

// The first steps of a choice in the tree, shared by selection and
// double-click: the number, the log name and the effect label.
void SetTreeChoice(WorkingDocument& doc, PanelModel& panel, std::string_view text) {
    // An unknown text gives -1; the name is then cleared, so the label goes blank as well.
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
    // For an unknown text the status keeps the "Idle..." that SetTreeChoice has just written.
    if (doc.CurrentEffect >= 0) doc.host().SetStatusText(4, doc.EffectLogName);
    panel.ConfigurePanel(doc.CurrentEffect, doc.EffectLogName);
}

// Does not configure the panel, so Apply takes the fields as they stand. The effect's name is
// written to the status after the run, whatever the outcome.
EffectOutcome DoubleClickTree(Session& doc, PanelModel& panel, std::string_view text) {
    SetTreeChoice(doc, panel, text);
    if (doc.CurrentEffect == -1) return EffectOutcome::NoEffect;
    const EffectOutcome outcome = Apply(doc, panel);
    doc.host().SetStatusText(4, doc.EffectLogName);
    return outcome;
}

EffectOutcome TreeEnterKey(Session& doc, PanelModel& panel) { return Apply(doc, panel); }

EffectOutcome MergeGradientWithImage(Session& session, PanelModel& panel) {
    // With no gradient made yet there is nothing to merge, and the command ends without a message
    // or a change of the current effect.
    if (!session.Gradient.GradientExists) return EffectOutcome::Cancelled;
    return RunMenuCommand(session, panel, 49);
}
