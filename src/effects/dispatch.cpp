#include "effects/dispatch.h"

#include <array>
#include <string>
#include <utility>

#include "core/number_format.h"
#include "core/row_progress.h"
#include "document/working_document.h"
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

// Wiring an effect is one line here.
const std::pair<int, EffectRoutine> kRoutines[] = {
    {0, &FixedFilterRoutine<0>},
    {1, &FixedFilterRoutine<1>},
    {2, &FixedFilterRoutine<2>},
    {3, &FixedFilterRoutine<3>},
    {4, &FixedFilterRoutine<4>},
    {5, &FixedFilterRoutine<5>},
    {6, &ClassicEmbossCommand},
    {7, &FixedFilterRoutine<7>},
    {8, &FixedFilterRoutine<8>},
    {9, &FixedFilterRoutine<9>},
    {10, &FixedFilterRoutine<10>},
    {11, &FixedFilterRoutine<11>},
    {12, &FixedFilterRoutine<12>},
    {13, &GaussianBlurRoutine},
    {14, &DesignYourOwnCommand},
    {15, &SineWaveUDRoutine},
    {16, &SineWaveLRRoutine},
    {17, &SineWaveBothRoutine},
    {18, &TwistRoutine},
    {19, &FishEyeRoutine},
    {20, &CircularRoutine},
    {21, &AstroidRoutine},
    {22, &ConcentricRectsRoutine},
    {23, &MosaicRoutine},
    {24, &CircleMosaicRoutine},
    {25, &ColorNoiseRoutine},
    {26, &SprayRoutine},
    {27, &VornSwizzleRoutine},
    {28, &MapTextureRoutine},
    {29, &MarbleRoutine},
    {30, &ColorRotateRoutine},
    {31, &NegativeRoutine},
    {32, &BrightenRoutine},
    {33, &LightenRoutine},
    {34, &TintRoutine},
    {35, &GrayScaleRoutine},
    {36, &ErasetoBlackRoutine},
    {37, &ExchangeColorRoutine},
    {38, &ReSizeFastRoutine},
    {39, &ReSizeSmoothRoutine},
    {40, &Rotate90Routine},
    {41, &MirrorLRRoutine},
    {42, &MirrorUDRoutine},
    {43, &RotateAngleRoutine},
    {44, &RotateSeamlessRoutine},
    {48, &DrawGradientRoutine},
    {46, &CycloidMosaicRoutine},
    {47, &GradientBarsRoutine},
    {49, &MergeGradientRoutine},
    {50, &MergeBufferRoutine},
    {51, &ButtonizeRoutine},
    {53, &StretchBlurBufferRoutine},
    {54, &StretchBlurSelfRoutine},
    {55, &WaterBufferRoutine},
    {56, &WaterSelfRoutine},
    {57, &SuperNovaRoutine},
    {58, &HeightMapRoutine},
    {59, &SplitBlurRoutine},
    {60, &SplitGaussRoutine},
    {61, &TraceRoutine},
    {52, &PlasmaCloudRoutine},
    {62, &RippleToothRoutine},
    {63, &SeamlessEdgeRoutine},
    {64, &WavesRoutine},
    {65, &WhirlPinchRoutine},
};

constexpr int kScroll = 45;

std::array<EffectRoutine, kEffectCount>& Routines() {
    static std::array<EffectRoutine, kEffectCount> table = [] {
        std::array<EffectRoutine, kEffectCount> t{};
        for (const auto& [n, routine] : kRoutines) t[static_cast<std::size_t>(n)] = routine;
        return t;
    }();
    return table;
}

bool InCatalogue(int n) { return n >= 0 && n < kEffectCount; }

// Gaussian Blur takes at most 5; a larger radius starts again from 1.
bool CorrectBeforeRead(WorkingDocument& doc, PanelModel& panel, int n) {
    if (n != 13) return true;
    const auto v = ParseInt32(panel.eAmtMain.text);
    if (!v) {
        doc.host().ShowError(InvalidIntegerMessage(panel.eAmtMain.text));
        return false;
    }
    if (*v > 5) panel.eAmtMain.text.assign(1, '1');  // (assign: GCC 12 warns falsely on = "1" here)
    return true;
}

void CorrectAfterRead(EffectStore& store, int n) {
    if (n == 21) {
        std::int32_t& t = store.EffectVals[21];
        if (t % 2 == 0) ++t;
        if (t > 9) t = 9;
    } else if (n == 65) {
        if (store.WhPchVal > 1) store.WhPchVal = 1;
        if (!(store.WhPchVal >= -1)) store.WhPchVal = -1;
        if (!(store.WhRadVal >= 0)) store.WhRadVal = 0;
    }
}

}  // namespace

// Effects that can take more than a moment on a large picture and report
// no progress of their own (StretchBlur, Split Gauss and Concentric Rects
// do): their row loops report and stop through a RowProgress.
bool StoppableEffect(int n) {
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
bool RunRoutine(WorkingDocument& doc, int n) {
    const EffectRoutine routine = EffectRoutineOf(n);
    if (!StoppableEffect(n)) return routine(doc);
    const std::string_view name = kEffects[static_cast<std::size_t>(n)].name;
    const std::uint32_t seed = doc.Random.Seed();
    bool done = false, stopped = false;
    doc.HoldChanges();
    try {
        RowProgress progress([&](int percent) { return doc.host().Progress(name, percent); });
        done = routine(doc);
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

bool EffectAvailable(int n) { return n == kScroll || EffectRoutineOf(n) != nullptr; }

EffectRoutine ReplaceEffectRoutine(int n, EffectRoutine routine) {
    if (!InCatalogue(n)) return nullptr;
    return std::exchange(Routines()[static_cast<std::size_t>(n)], routine);
}

std::string NotAvailableMessage(int n) {
    const std::string name = InCatalogue(n) ? std::string(kEffects[static_cast<std::size_t>(n)].name)
                                            : "Effect " + std::to_string(n);
    return "\"" + name + "\" is not available yet.";
}

EffectOutcome Apply(WorkingDocument& doc, PanelModel& panel) {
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
    CorrectAfterRead(doc.Params, n);
    if (n == kScroll) return EffectOutcome::Done;  // the scroll bars do the scrolling
    if (!RunRoutine(doc, n)) return EffectOutcome::Cancelled;
    WriteEffectLogLine(doc);
    return EffectOutcome::Done;
}

EffectOutcome RunMenuCommand(WorkingDocument& doc, PanelModel& panel, int n) {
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

EffectOutcome DoubleClickTree(WorkingDocument& doc, PanelModel& panel, std::string_view text) {
    SetTreeChoice(doc, panel, text);
    if (doc.CurrentEffect == -1) return EffectOutcome::NoEffect;
    const EffectOutcome outcome = Apply(doc, panel);
    doc.host().SetStatusText(4, doc.EffectLogName);
    return outcome;
}

EffectOutcome TreeEnterKey(WorkingDocument& doc, PanelModel& panel) { return Apply(doc, panel); }
