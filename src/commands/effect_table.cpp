#include "commands/effect_table.h"

#include <algorithm>
#include <initializer_list>
#include <type_traits>
#include <utility>

#include "commands/session.h"
#include "core/colour.h"
#include "core/number_format.h"
#include "core/text_case.h"
#include "effects/blur_commands.h"
#include "effects/colour_commands.h"
#include "effects/filter_commands.h"
#include "effects/geometry_commands.h"
#include "effects/mosaic_commands.h"
#include "effects/relief_commands.h"
#include "effects/seamless.h"
#include "effects/seamless_commands.h"
#include "effects/texture_commands.h"
#include "effects/warp_commands.h"
#include "gradients/gradient_designer.h"
#include "log/log_template.h"

namespace {

using G = EffectGroup;
using P = PanelShow;
using S = EffectStore;
// Short form for the rows. Named shows a value as P::Int unless told otherwise, so a float field
// has to pass this or another format explicitly.
constexpr P G15 = P::General15;

// --- Apply's corrections ------------------------------------------------------------

// Gaussian Blur takes at most 5; a larger radius starts again from 1.
bool RestartLargeRadius(WorkingDocument& doc, std::string& mainField) {
    const auto v = ParseInt32(mainField);
    if (!v) {
        doc.host().ShowError(InvalidIntegerMessage(mainField));
        return false;
    }
    if (*v > 5) mainField.assign(1, '1');  // (assign: GCC 12 warns falsely on = "1" here)
    return true;
}

// Astroid's thickness is odd and at most 9.
void OddThickness(EffectStore& store) {
    // A reference into EffectVals, so both steps below change the stored value itself.
    std::int32_t& t = store.EffectVals[kEffectAstroid];
    // Evens go up to the next odd number: 4 becomes 5 and 0 becomes 1. The increment cannot
    // overflow, since the largest 32-bit integer is odd and is never incremented.
    if (t % 2 == 0) ++t;
    // Runs after the rounding, so 10 goes to 11 and then to 9. The limit is itself odd, so capping
    // keeps the value odd; an even limit here would undo the step above.
    if (t > 9) t = 9;
}

// Whirl/Pinch: the pinch within -1..1, the radius not below 0.
void PinchAndRadiusInRange(EffectStore& store) {
    const long double pinch = store.Get("WhPchVal");
    if (pinch > 1) store.Set("WhPchVal", 1);
    if (!(pinch >= -1)) store.Set("WhPchVal", -1);
    if (!(store.Get("WhRadVal") >= 0)) store.Set("WhRadVal", 0);
}

// --- The dialogs' answers in the effects' own lines ----------------------------

// The custom filter's nine weights and divisor, as typed.
void FilterAnswers(OwnLineDialogAnswers& answers, const std::vector<std::string>& texts) {
    std::array<std::string, 10> kernel;
    std::copy(texts.begin(), texts.begin() + 10, kernel.begin());
    answers.kernel = kernel;
}

// The size dialog's width and height.
void SizeAnswers(OwnLineDialogAnswers& answers, const std::vector<std::string>& texts) {
    auto whole = [](const std::string& t) { return static_cast<int>(LogInteger(t).value_or(0)); };
    answers.size = std::make_pair(whole(texts[0]), whole(texts[1]));
}

// --- Builders that keep the rows readable ----------------------------------------

// A named value the row owns: its key, type and default, and its label,
// number form and accepted range.
struct Declared {
    NamedValue value;
    DeclaredValue shown;
    // Shown in this form (general, fixed 2, rounded) instead of as an integer.
    constexpr Declared Shown(PanelShow show) const {
        Declared d = *this;
        d.shown.show = show;
        return d;
    }
};
constexpr Declared Declare(std::string_view key, ValueType type, long double builtIn, std::string_view label,
                           ValueRange range) {
    return {{key, type, builtIn, std::nullopt, 0}, {key, label, PanelShow::Int, range, true}};
}
constexpr Declared Int32(std::string_view key, long double builtIn, std::string_view label, ValueRange range = {}) {
    return Declare(key, ValueType::Int32, builtIn, label, range);
}
constexpr Declared Float32(std::string_view key, long double builtIn, std::string_view label, ValueRange range = {}) {
    return Declare(key, ValueType::Float32, builtIn, label, range);
}
constexpr Declared Float64(std::string_view key, long double builtIn, std::string_view label, ValueRange range = {}) {
    return Declare(key, ValueType::Float64, builtIn, label, range);
}
constexpr Declared Bool(std::string_view key, long double builtIn, std::string_view label) {
    return Declare(key, ValueType::Bool, builtIn, label, {});
}
constexpr Declared Colour(std::string_view key, long double builtIn, std::string_view label = "") {
    return Declare(key, ValueType::Colour, builtIn, label, {});
}
// What a settings file that is present but lacks the key gives instead of
// the default.
constexpr Declared WhenAbsent(Declared d, long double value) {
    d.value.whenAbsent = value;
    return d;
}

// --- The routines' values ---------------------------------------------------------

// The store's type of a routine's parameter, and the parameter from the
// stored value (exact: the store keeps each value in its own type).
template <typename T>
constexpr ValueType TypeOf() {
    if constexpr (std::is_same_v<T, bool>) return ValueType::Bool;
    else if constexpr (std::is_same_v<T, float>) return ValueType::Float32;
    else if constexpr (std::is_same_v<T, double>) return ValueType::Float64;
    else if constexpr (std::is_same_v<T, TColor>) return ValueType::Colour;
    else {
        static_assert(std::is_same_v<T, std::int32_t>, "a routine takes int32, float, double, bool or TColor values");
        return ValueType::Int32;
    }
}
template <typename T>
T Narrowed(long double v) {
    if constexpr (std::is_same_v<T, bool>) return v != 0;
    else if constexpr (std::is_floating_point_v<T>) return static_cast<T>(v);
    else return static_cast<T>(static_cast<std::int64_t>(v));
}

// Calls routine F (on the document or the session, then its values) with
// the values the dispatch took from the store.
template <auto F>
struct Takes;
template <typename D, typename... A, bool (*F)(D&, A...)>
struct Takes<F> {
    static bool Run(Session& s, EffectArgs v) { return Call(s, v, std::index_sequence_for<A...>{}); }
    template <std::size_t... I>
    static bool Call(Session& s, [[maybe_unused]] EffectArgs v, std::index_sequence<I...>) {
        return F(s, Narrowed<A>(v[I])...);
    }
    static constexpr std::array<ValueType, sizeof...(A)> kTypes{TypeOf<A>()...};
};

// A field's value: the row's own EffectVals entry, another effect's, or a
// named value.
constexpr int kSelfValue = -2;
constexpr PanelValue Self() { return {kSelfValue, {}, P::Int}; }
constexpr PanelValue EV(int n) { return {n, {}, P::Int}; }
constexpr PanelValue Named(std::string_view key) { return {-1, key, P::Int}; }
// What a routine reads: its row's own value, another effect's, or a named
// value.
constexpr ValueRef Own() { return {kSelfValue, {}}; }
constexpr ValueRef Of(int n) { return {n, {}}; }
constexpr ValueRef Key(std::string_view key) { return {-1, key}; }

// A field showing a value under its own label, or under another.
constexpr PanelField F(PanelValue v, std::string_view label = "") { return {v, label, {}, {}}; }
// The sine waves' main field: the peaks, or the wavelength when "Use Peaks"
// is cleared.
constexpr PanelField Peaks(std::string_view peaks, std::string_view wave) {
    return {Named(peaks), "", Named(wave), ""};
}

// An effect's own line, the template of its row, when its routine did
// something (the custom filter's and the resizes' lines: their dialogs'
// values).
// (`texts` reads the values once the routine has run.)
bool WithOwnLine(Session& s, int n, bool done, std::vector<std::string> (*texts)(const Session&)) {
    if (done) s.WriteLogLine(FillLogTemplate(EffectRowOf(n)->ownLine, texts(s)));
    return done;
}
std::vector<std::string> FilterFieldTexts(const Session& s) {
    return {s.CustomFilter.texts.begin(), s.CustomFilter.texts.end()};
}
// A resize's size is the picture's once it is done.
std::vector<std::string> SizeTexts(const Session& s) {
    return {std::to_string(s.WorkImage.Width()), std::to_string(s.WorkImage.Height())};
}

// --- The routines that need the session's dialogs and pictures -----------------

bool DesignYourOwnRow(Session& s) {
    return WithOwnLine(s, kEffectDesignYourOwn, DesignYourOwnCommand(s, s.CustomFilter), &FilterFieldTexts);
}
bool ReSizeFastRow(Session& s) { return WithOwnLine(s, kEffectReSizeFast, ReSizeFastRoutine(s, s.Sizer), &SizeTexts); }
bool ReSizeSmoothRow(Session& s) {
    return WithOwnLine(s, kEffectReSizeSmooth, ReSizeSmoothRoutine(s, s.Sizer), &SizeTexts);
}
bool MapTextureRow(Session& s, std::int32_t brightness) { return MapTextureRoutine(s, s.Texture, brightness); }
bool TintRow(Session& s) { return TintRoutine(s, s.TintColour); }
bool GradientBarsRow(Session& s, std::int32_t bars) { return GradientBarsRoutine(s, s.Gradient, bars); }
bool DrawGradientRow(Session& s) { return DrawGradientRoutine(s, s.Gradient); }
// A picture that is not square is still Rotate Seamless's own record: its
// line (the name alone) is logged before the routine refuses it.
bool RotateSeamlessRow(Session& s) {
    if (s.WorkImage.Width() != s.WorkImage.Height() && RotateSeamlessError(s.WorkImage.Width(), s.WorkImage.Height()))
        s.WriteLogLine(EffectRowOf(kEffectRotateSeamless)->menuLogName);
    return RotateSeamlessRoutine(s);
}
bool MergeGradientRow(Session& s, std::int32_t percent) { return MergeGradientRoutine(s, s.Gradient, percent); }

struct Build {
    EffectRow r;

    constexpr Build Menu(G group, int order, std::string_view item, std::string_view shortcut) const {
        Build b = *this;
        b.r.group = group;
        b.r.menuOrder = order;
        b.r.menuItem = item;
        b.r.shortcut = shortcut;
        return b;
    }
    // The routine and the values it takes after the document, in its
    // parameters' order.  Too few or too many values does not build.
    template <auto F>
    constexpr Build Runs(std::initializer_list<ValueRef> reads = {}) const {
        Build b = *this;
        b.r.routine = &Takes<F>::Run;
        if (reads.size() != Takes<F>::kTypes.size()) throw "the routine takes another number of values";
        std::size_t i = 0;
        for (ValueRef v : reads) {
            if (v.ev == kSelfValue) v.ev = r.number;
            b.r.readTypes[i] = Takes<F>::kTypes[i];
            b.r.reads[i++] = v;
        }
        b.r.readCount = i;
        return b;
    }
    // The row's own EffectVals entry: its default, label and accepted range.
    constexpr Build Value(std::int32_t v, std::string_view label, ValueRange range = {}) const {
        Build b = *this;
        b.r.value = v;
        return b.Declares({"", label, PanelShow::Int, range, true});
    }
    constexpr Build Owns(std::initializer_list<Declared> values) const {
        Build b = *this;
        std::size_t i = 0;
        for (const Declared& d : values) {
            b.r.owns[i++] = d.value;
            b = b.Declares(d.shown);
        }
        return b;
    }
    constexpr Build Corrects(FieldCorrection fields, ValueCorrection values) const {
        Build b = *this;
        b.r.correctFields = fields;
        b.r.correctValues = values;
        return b;
    }
    constexpr Build Panel(std::string_view help, std::initializer_list<PanelField> fields, unsigned extras = 0) const {
        Build b = *this;
        b.r.panel.help = help;
        std::size_t i = 0;
        for (PanelField f : fields) {
            if (f.value.ev == kSelfValue) f.value.ev = r.number;
            b.r.panel.fields[i++] = f;
        }
        b.r.panel.extras = extras;
        return b;
    }
    // cbBump, showing and setting the Boolean value `key`, with its label.
    constexpr Build CheckBox(std::string_view key) const {
        Build b = *this;
        b.r.panel.checkKey = key;
        return b;
    }
    // The name the menu command logs, and the line's template after the name.
    constexpr Build Logs(std::string_view menuLogName, std::string_view suffix = "") const {
        Build b = *this;
        b.r.menuLogName = menuLogName;
        b.r.logSuffix = suffix;
        return b;
    }
    // The name of an effect that logs nothing, which its menu command shows.
    constexpr Build MenuName(std::string_view menuLogName) const {
        Build b = *this;
        b.r.menuLogName = menuLogName;
        return b;
    }
    // The line its routine writes of its own and the dialog's answers in it.
    constexpr Build OwnLine(std::string_view line, OwnLineAnswers answers) const {
        Build b = *this;
        b.r.ownLine = line;
        b.r.ownLineAnswers = answers;
        return b;
    }
    constexpr Build Declares(DeclaredValue d) const {
        Build b = *this;
        for (DeclaredValue& slot : b.r.declared)
            if (!slot.declared) {
                slot = d;
                return b;
            }
        throw "more values than a row declares";
    }
    constexpr Build Flags(unsigned flags) const {
        Build b = *this;
        b.r.flags |= flags;
        return b;
    }
    constexpr operator EffectRow() const { return r; }
};

// Starts a chain. The number has to be the row's position in kEffects, and the name is the one
// CheckEffectTable uses in its messages.
constexpr Build Effect(int n, std::string_view name) {
    Build b;
    b.r.number = n;
    b.r.name = name;
    return b;
}

// Ranges: from lo to hi; lo or more; any number but 0; and the advice.
constexpr ValueRange Within(long double lo, long double hi) {
    ValueRange r;
    r.lo = lo;
    r.hi = hi;
    return r;
}
constexpr ValueRange AtLeast(long double lo) { return Within(lo, ValueRange::kNoLimit); }
constexpr ValueRange AtMost(long double hi) { return Within(-ValueRange::kNoLimit, hi); }
constexpr ValueRange NotZero() {
    ValueRange r;
    r.nonZero = true;
    return r;
}
constexpr ValueRange Advise(ValueRange r, long double lo, long double hi) {
    r.adviseLo = lo;
    r.adviseHi = hi;
    return r;
}
constexpr ValueRange Advise(ValueRange r, std::string_view text) {
    r.advised = text;
    return r;
}
constexpr long double kInt32Max = 2147483647;

// A fixed 3 x 3 filter: its routine applies the row's kernel.
template <int N>
bool FixedFilterRow(Session& session) {
    return FixedFilterCommand(session, *FixedKernel(N));
}
template <int N>
constexpr Build Filter3x3(std::string_view name, Kernel3x3 kernel) {
    Build b = Effect(N, name).Runs<&FixedFilterRow<N>>();
    b.r.kernel = kernel;
    return b;
}

}  // namespace

// --- The effects -------------------------------------------------------------------

// One row an effect, laid out by hand.
// clang-format off
constexpr EffectRow kRowsAsWritten[] = {
    Filter3x3<kEffectSoftenMore>("Soften More", {{2, 2, 2, 2, 0, 2, 2, 2, 2}, 16})
        .Menu(G::Filters, 15, "SoftenMore1", "Ctrl+Alt+Y")
        .Logs("Soften More"),
    Filter3x3<kEffectSoftenLess>("Soften Less", {{0, 1, 0, 1, 2, 1, 0, 1, 0}, 6})
        .Menu(G::Filters, 14, "SoftenLess1", "Ctrl+Y")
        .Logs("Soften Less"),
    Filter3x3<kEffectEdgeEnhanceMore>("Edge Enhance More", {{-1, -1, -1, -1, 9, -1, -1, -1, -1}, 1})
        .Menu(G::Filters, 7, "EdgeEnhanceMore1", "Ctrl+Alt+A")
        .Logs("Edge Enhance More"),
    Filter3x3<kEffectEdgeEnhanceLess>("Edge Enhance Less", {{0, -1, 0, -1, 5, -1, 0, -1, 0}, 1})
        .Menu(G::Filters, 6, "EdgeEnhanceLess1", "Ctrl+Alt+B")
        .Logs("Edge Enhance Less"),
    Filter3x3<kEffectEdgeEmbossMore>("Edge Emboss More", {{2, 0, 2, 0, 1, 0, 2, 0, -6}, 1})
        .Menu(G::Filters, 5, "EdgeEmbossMore1", "Ctrl+Alt+C")
        .Logs("Edge Emboss More"),
    Filter3x3<kEffectEdgeEmbossLess>("Edge Emboss Less", {{1, 0, 1, 0, 0, 0, 1, 0, -2}, 1})
        .Menu(G::Filters, 4, "EdgeEmbossLess1", "Ctrl+Alt+D")
        .Logs("Edge Emboss Less"),
    Effect(kEffectClassicEmboss, "Classic Emboss")
        .Menu(G::Filters, 2, "ClassicEmboss1", "Ctrl+Alt+E")
        .Runs<&ClassicEmbossCommand>({Own()})
        .Value(250, "Lightness")
        .Panel("Range: 1 - 510", {F(Self())})
        .Logs("Classic Emboss", ", Lightness {E6}"),
    Filter3x3<kEffectHiPass>("Hi Pass", {{-1, -1, -1, -1, 9, -1, -1, -1, -1}, 1})
        .Menu(G::Filters, 11, "HiPass1", "Ctrl+I")
        .Logs("HiPass"),
    Filter3x3<kEffectSharpen>("Sharpen", {{-1, -1, -1, -1, 16, -1, -1, -1, -1}, 8})
        .Menu(G::Filters, 13, "Sharpen1", "Ctrl+S")
        .Logs("Sharpen"),
    Filter3x3<kEffectLaplace>("Laplace", {{-1, -1, -1, -1, 8, -1, -1, -1, -1}, 1})
        .Menu(G::Filters, 12, "Laplace1", "Ctrl+P")
        .Logs("Laplace"),
    Filter3x3<kEffectBlur>("Blur", {{3, 3, 3, 3, 8, 3, 3, 3, 3}, 32})
        .Menu(G::Filters, 1, "Blur1", "Ctrl+Alt+H")
        .Logs("Blur"),
    Filter3x3<kEffectFindEdges>("Find Edges", {{1, 1, 1, 1, -2, 1, -1, -1, -1}, 1})
        .Menu(G::Filters, 8, "FindEdges1", "Ctrl+Alt+F")
        .Logs("Find Edges"),
    Filter3x3<kEffectGaussianSoft>("Gaussian Soft", {{1, 2, 1, 2, 4, 2, 1, 2, 1}, 16})
        .Menu(G::Filters, 10, "GaussianSoft1", "Ctrl+Alt+G")
        .Logs("Gaussian Soft"),
    Effect(kEffectGaussianBlur, "Gaussian Blur")
        .Menu(G::Filters, 9, "GaussianBlur1", "Ctrl+G")
        .Runs<&GaussianBlurRoutine>({Own()})
        .Value(2, "Blurriness", Advise(Within(0, 5), 1, 5))
        .Panel("Range: 1 - 5", {F(Self())})
        .Corrects(&RestartLargeRadius, nullptr)
        .Logs("Gaussian Blur", ", Blurriness {E13}")
        .Flags(kStoppable),
    Effect(kEffectDesignYourOwn, "Design Your Own")
        .Menu(G::Filters, 3, "DesignYourOwn1", "Ctrl+F5")
        .Runs<&DesignYourOwnRow>()
        .Logs("")  // its menu command logs only the dialog's line
        .OwnLine("Design Your Own Filter, Settings: {s:1} {s:2} {s:3} {s:4} {s:5} {s:6} {s:7} {s:8} {s:9} , "
                 "Divisor {s:d}", &FilterAnswers)
        .Flags(kOwnLogLine | kMenuKeepsChoice),
    Effect(kEffectSineWaveUD, "SineWave U/D")
        .Menu(G::Distortions, 16, "SineWaveUD1", "Ctrl+D")
        .Runs<&SineWaveUDRoutine>({Own(), Key("UDPeakVal"), Key("UDWavVal")})
        .Value(50, "Height")
        .Owns({WhenAbsent(Float32("UDPeakVal", 3.0, "Peaks").Shown(G15), 0),
               WhenAbsent(Float32("UDWavVal", 32.0, "Wavelength").Shown(G15), 0)})
        .Panel("Range: 1 - Height",
               {Peaks("UDPeakVal", "UDWavVal"),
                F(Self())}, kPeaksWrap | kSecondFirst)
        .Logs("SineWave Up/Down", "{SineUD}, Height {E15}, Wrap = {Wrap}")
        .Flags(kStoppable),
    Effect(kEffectSineWaveLR, "SineWave L/R")
        .Menu(G::Distortions, 15, "SineWaveLR1", "Ctrl+E")
        .Runs<&SineWaveLRRoutine>({Own(), Key("LRPeakVal"), Key("LRWavVal")})
        .Value(64, "Height")
        .Owns({WhenAbsent(Float32("LRPeakVal", 2.0, "Peaks").Shown(G15), 0),
               WhenAbsent(Float32("LRWavVal", 17.0, "Wavelength").Shown(G15), 0)})
        .Panel("Range: 1 - Width", {Peaks("LRPeakVal", "LRWavVal"), F(Self())}, kPeaksWrap | kSecondFirst)
        .Logs("SineWave Left/Right", "{SineLR}, Height {E16}, Wrap = {Wrap}")
        .Flags(kStoppable),
    Effect(kEffectSineWaveBoth, "SineWave Both")
        .Menu(G::Distortions, 14, "SineWaveBoth1", "Ctrl+X")
        .Runs<&SineWaveBothRoutine>(
            {Of(kEffectSineWaveUD), Of(kEffectSineWaveLR), Key("UDPeakVal"), Key("LRPeakVal")})
        .Panel("Range: 1 - Width",
               {F(Named("UDPeakVal"), "Peaks U/D"),
                F(EV(kEffectSineWaveUD)),
                F(Named("LRPeakVal"), "Peaks L/R"),
                F(EV(kEffectSineWaveLR))}, kClearHelp)
        .Logs("SineWave Both",
              ", U/D Peaks {F:UDPeakVal}, U/D Height {E15}, L/R Peaks {F:LRPeakVal}, L/R Height {E16}")
        .Flags(kStoppable),
    Effect(kEffectTwist, "Twist")
        .Menu(G::Distortions, 21, "Twist1", "Ctrl+T")
        .Runs<&TwistRoutine>({Own()})
        .Value(100, "Looseness", Advise(NotZero(), 1, 500))
        .Panel("Range: 1 - 500", {F(Self())})
        .Logs("Twist", ", Looseness {E18}")
        .Flags(kStoppable),
    Effect(kEffectFishEye, "Fisheye")
        .Menu(G::Distortions, 6, "FishEye1", "Ctrl+F")
        .Runs<&FishEyeRoutine>({Key("FishVal")})
        .Owns({Float32("FishVal", 0.75, "Magnification", Advise(NotZero(), 0.01L, 5)).Shown(P::Fixed2)})
        .Panel("Range: 0.01 - 5.00", {F(Named("FishVal"))})
        .Logs("FishEye", ", Magnification {X:FishVal}")
        .Flags(kStoppable),
    Effect(kEffectCircular, "Circular")
        .Menu(G::Distortions, 3, "Circular1", "Ctrl+W")
        .Runs<&CircularRoutine>()
        .Logs("Circular"),
    Effect(kEffectAstroid, "Astroid")
        .Menu(G::Distortions, 1, "Astroid1", "Ctrl+A")
        .Runs<&AstroidRoutine>({Own()})
        .Value(5, "Thickness", Advise(AtLeast(1), "1 - 9 (Odd)"))
        .Panel("Range: 1 - 9 (Odd)", {F(Self())})
        .Corrects(nullptr, &OddThickness)
        .Logs("Astroid", ", Thickness {E21}")
        .Flags(kStoppable),
    Effect(kEffectConcentricRects, "Concentric Rects")
        .Menu(G::Distortions, 5, "ConcentricRects1", "Ctrl+Alt+O")
        .Runs<&ConcentricRectsRoutine>({Own()})
        .Value(25, "Size Difference")
        .Panel("Range: 1 - 100", {F(Self())})
        .Logs("Concentric Rects", ", Size Difference {E22}"),
    Effect(kEffectMosaic, "Mosaic")
        .Menu(G::Distortions, 11, "Mosaic1", "Ctrl+Alt+M")
        .Runs<&MosaicRoutine>({Own()})
        .Value(3, "Size of Cell")
        .Panel("Range: 2 - 30", {F(Self())})
        .Logs("Mosaic", ", Size of Cell {E23}"),
    Effect(kEffectCircleMosaic, "Circle Mosaic")
        .Menu(G::Distortions, 2, "CircleMosaic1", "Ctrl+Alt+N")
        .Runs<&CircleMosaicRoutine>({Own()})
        .Value(6, "Size of Circle")
        .Panel("Range: 4 - 40", {F(Self())})
        .Logs("Circle Mosaic", ", Size of Circle {E24}"),
    Effect(kEffectColorNoise, "Color Noise")
        .Menu(G::Distortions, 4, "ColorNoise1", "Ctrl+Alt+P")
        .Runs<&ColorNoiseRoutine>({Own()})
        .Value(50, "Noisiness")
        .Panel("Range: 1 - 500", {F(Self())})
        .Logs("Color Noise", ", Noisiness {E25}"),
    Effect(kEffectSpray, "Spray")
        .Menu(G::Distortions, 17, "Spray1", "Ctrl+Alt+Q")
        .Runs<&SprayRoutine>({Own()})
        .Value(15, "Scatterosity", Advise(Within(0, 1073741824), 1, 250))
        .Panel("Range: 1 - 250", {F(Self())})
        .Logs("Spray", ", Scatterosity {E26}")
        .Flags(kStoppable),
    Effect(kEffectVornSwizzle, "VornSwizzle")
        .Menu(G::Distortions, 7, "VornSwizzle1", "Ctrl+H")
        .Runs<&VornSwizzleRoutine>({Own()})
        .Value(64, "SwizzleWidth")
        .Panel("Range: 1 - 200", {F(Self())})
        .Logs("VornSwizzle", ", SwizzleWidth {E27}")
        .Flags(kStoppable),
    Effect(kEffectMapTexture, "Map Texture")
        .Menu(G::Distortions, 9, "MapTexture1", "Ctrl+F2")
        .Runs<&MapTextureRow>({Own()})
        .Value(18, "Brightness")
        .Panel("Range: 10 - 30", {F(Self())})
        .Logs("Map Texture", ", Brightness {E28}, {Texture}"),
    Effect(kEffectMarble, "Marble")
        .Menu(G::Distortions, 10, "Marble1", "Ctrl+F3")
        .Runs<&MarbleRoutine>({Own(), Key("ScaleVal"), Key("TurbVal")})
        .Value(700, "Graininess")
        .Owns({WhenAbsent(Float32("ScaleVal", 2.0, "Scale").Shown(G15), 0),
               WhenAbsent(Int32("TurbVal", 120, "Turbulence"), 0)})
        .Panel("Marble Ctls",
               {F(Self()),
                F(Named("ScaleVal")),
                F(Named("TurbVal"))})
        .Logs("Marble", ", Graininess {E29}, Scale {F:ScaleVal}, Turbulence {F:TurbVal}")
        .Flags(kStoppable),
    Effect(kEffectColorRotate, "Color Rotate")
        .Menu(G::Color, 2, "ColorRotate1", "Ctrl+O")
        .Runs<&ColorRotateRoutine>({Own()})
        .Value(8, "Bits to Rotate")
        .Panel("Range: 1 - 8", {F(Self())})
        .Logs("Color Rotate", ", Bits {E30}"),
    Effect(kEffectNegative, "Negative")
        .Menu(G::Color, 7, "Negative1", "Ctrl+N")
        .Runs<&NegativeRoutine>()
        .Logs("Negative"),
    Effect(kEffectBrighten, "Brighten")
        .Menu(G::Color, 1, "Brighten1", "Ctrl+B")
        .Runs<&BrightenRoutine>()
        .Logs("Brighten"),
    Effect(kEffectLighten, "Lighten")
        .Menu(G::Color, 6, "Lighten1", "Ctrl+Alt+T")
        .Runs<&LightenRoutine>()
        .Logs("Lighten"),
    Effect(kEffectTint, "Tint")
        .Menu(G::Color, 8, "Tint1", "Ctrl+Alt+U")
        .Runs<&TintRow>()
        .Logs("Tint", ", Color {Tint}"),
    Effect(kEffectGrayScale, "Gray Scale")
        .Menu(G::Color, 5, "GrayScale1", "Ctrl+Alt+V")
        .Runs<&GrayScaleRoutine>()
        .Logs("GrayScale"),
    Effect(kEffectEraseToBlack, "Erase to Black")
        .Menu(G::Color, 3, "ErasetoBlack1", "Ctrl+K")
        .Runs<&ErasetoBlackRoutine>()
        .Logs("Erase to Black"),
    Effect(kEffectExchangeColor, "Exchange Color")
        .Menu(G::Color, 4, "ExchangeColor1", "Ctrl+Alt+Z")
        .Runs<&ExchangeColorRoutine>({Own()})
        .Value(25, "Tolerance Amt")
        .Panel("Exchg Pen < Brush", {F(Self())})
        .Logs("Exchange Color", ", Pen {Pen}, Brush {Brush}"),
    Effect(kEffectReSizeFast, "ReSize Fast")
        .Menu(G::SizeAspect, 3, "ReSizeFast1", "Ctrl+Q")
        .Runs<&ReSizeFastRow>()
        .Logs("ReSize Fast")
        .OwnLine("Resize Fast, Width {i:w}, Height {i:h}", &SizeAnswers)
        .Flags(kOwnLogLine),
    Effect(kEffectReSizeSmooth, "ReSize Smooth")
        .Menu(G::SizeAspect, 4, "ReSizeSmooth1", "Ctrl+R")
        .Runs<&ReSizeSmoothRow>()
        .Logs("ReSize Smooth")
        .OwnLine("Resize Smooth, Width {i:w}, Height {i:h}", &SizeAnswers)
        .Flags(kOwnLogLine),
    Effect(kEffectRotate90, "Rotate 90 Clockwise")
        .Menu(G::SizeAspect, 5, "Rotate901", "Ctrl+Alt+X")
        .Runs<&Rotate90Routine>()
        .Logs("Rotate 90"),
    Effect(kEffectMirrorLR, "Mirror L/R")
        .Menu(G::SizeAspect, 1, "MirrorLR1", "Ctrl+L")
        .Runs<&MirrorLRRoutine>()
        .Logs("Mirror L/R"),
    Effect(kEffectMirrorUD, "Mirror U/D")
        .Menu(G::SizeAspect, 2, "MirrorUD1", "Ctrl+M")
        .Runs<&MirrorUDRoutine>()
        .Logs("Mirror U/D"),
    Effect(kEffectRotateAngle, "Rotate Angle")
        .Menu(G::SizeAspect, 6, "RotateAngle1", "Ctrl+Alt+R")
        .Runs<&RotateAngleRoutine>({Own()})
        .Value(45, "Angle")
        .Panel("Range: 1 - 359", {F(Self())})
        .Logs("Rotate Angle", ", Angle {E43}")
        .Flags(kStoppable),
    Effect(kEffectRotateSeamless, "Rotate Seamless")
        .Menu(G::SizeAspect, 7, "RotateSeamless1", "Ctrl+Alt+S")
        .Runs<&RotateSeamlessRow>()
        .Logs("Rotate Seamless")
        .Flags(kStoppable),
    Effect(kEffectScroll, "Scroll")
        .Menu(G::SizeAspect, 8, "Scroll1", "Ctrl+Alt+K")
        .Value(64, "Scroll Amt")
        .Panel("Range: 1 - Width", {F(Self())}, kScrollBars)
        .MenuName("Scroll")
        .Flags(kPanelOnly),
    Effect(kEffectCycloidMosaic, "Cycloid Mosaic")
        .Menu(G::Draw, 2, "CycloidMosaic1", "Ctrl+Alt+L")
        .Runs<&CycloidMosaicRoutine>({Own()})
        .Value(3, "Size of Cell", Advise(Within(1, kInt32Max), 3, 30))
        .Panel("Range: 3 - 30", {F(Self())})
        .Logs("Cycloid Mosaic", ", Size of Cell {E46}")
        .Flags(kStoppable),
    Effect(kEffectGradientBars, "Gradient Bars")
        .Menu(G::Draw, 4, "GradientBars1", "Ctrl+Alt+W")
        .Runs<&GradientBarsRow>({Own()})
        .Value(3, "Number of Bars", Advise(Within(1, kInt32Max), 1, 50))
        .Panel("Range: 1 - 50", {F(Self())})
        .Logs("Gradient Bars", ", Number of Bars {E47}"),
    Effect(kEffectDrawGradient, "Gradient")
        .Menu(G::Draw, 3, "Gradient2", "Ctrl+J")
        .Runs<&DrawGradientRow>()
        .Logs("Draw Gradient",
              ", Width {GWidth}, Height {GHeight}, Gradient {GStyle}, "
              "From Color {GFrom}, To Color {GTo}, Angle {GAngle}"),
    Effect(kEffectMergeGradient, "Merge Gradient")
        .Menu(G::Draw, 6, "MergeGradient1", "Ctrl+Alt+I")
        .Runs<&MergeGradientRow>({Own()})
        .Value(50, "% of Gradient", Advise(Within(0, 100), 1, 99))
        .Panel("Range: 1 - 99", {F(Self())})
        .Logs("Merge Gradient", ", % of Gradient {E49}"),
    Effect(kEffectMergeBuffer, "Merge Buffer")
        .Menu(G::Draw, 5, "MergeBuffer1", "Ctrl+Alt+J")
        .Runs<&MergeBufferRoutine>({Own()})
        .Value(50, "% of Buffer", Advise(Within(0, 100), 1, 99))
        .Panel("Range: 1 - 99", {F(Self())})
        .Logs("Merge Buffer", ", % of Buffer {E50}"),
    Effect(kEffectButtonize, "Buttonize")
        .Menu(G::Draw, 1, "Buttonize1", "Ctrl+U")
        .Runs<&ButtonizeRoutine>({Own()})
        .Value(20, "Edge Size")
        .Panel("Range: 1 - 45", {F(Self())}, kButtonNote)
        .Logs("Buttonize", ", Edge Size {E51}, Pen {Pen}, Brush {Brush}"),
    Effect(kEffectPlasmaCloud, "Plasma Cloud")
        .Menu(G::Draw, 7, "PlasmaCloud1", "Ctrl+F4")
        .Runs<&PlasmaCloudRoutine>({Own()})
        .Value(700, "Graininess")
        .Panel("Lower = Smoother", {F(Self())})
        .Logs("Plasma Cloud", ", Graininess {E52}")
        .Flags(kStoppable),
    Effect(kEffectStretchBlurWithBuffer, "StretchBlur with Buffer")
        .Menu(G::Distortions, 18, "StretchBlurwithBuffer1", "Ctrl+F6")
        .Runs<&StretchBlurBufferRoutine>({Own(), Key("UDSBlurBuf"), Key("SBlurReps")})
        .Value(1, "L/R Amount")
        .Owns({Int32("UDSBlurBuf", 1, "U/D Amount")})
        .Panel("-Width/Hgt to Width/Hgt",
               {F(Named("UDSBlurBuf")),
                F(Self()),
                F(Named("SBlurReps"))}, kSecondFirst)
        .Logs("StretchBlur with Buffer", ", Left/Right {E53}, Up/Down {I:UDSBlurBuf}, Repetitions {I:SBlurReps}"),
    Effect(kEffectStretchBlurWithSelf, "StretchBlur with Self")
        .Menu(G::Distortions, 19, "StretchBlurwithSelf1", "Ctrl+F7")
        .Runs<&StretchBlurSelfRoutine>({Own(), Key("UDSBlurSelf"), Key("SBlurReps")})
        .Value(-1, "L/R Amount")
        .Owns({Int32("UDSBlurSelf", 1, "U/D Amount"),
               Int32("SBlurReps", 32, "Repetitions", Advise(AtMost(256), 1, 256))})
        .Panel("-Width/Hgt to Width/Hgt",
               {F(Named("UDSBlurSelf")),
                F(Self()),
                F(Named("SBlurReps"))}, kSecondFirst)
        .Logs("StretchBlur with Self", ", Left/Right {E54}, Up/Down {I:UDSBlurSelf}, Repetitions {I:SBlurReps}"),
    Effect(kEffectWaterWithBuffer, "Water with Buffer")
        .Menu(G::Distortions, 22, "WaterwithBuffer1", "Ctrl+F8")
        .Runs<&WaterBufferRoutine>({Own(), Key("UDWatBuf")})
        .Value(64, "L/R Amount")
        .Owns({Int32("UDWatBuf", 100, "U/D Amount")})
        .Panel("-Width/Hgt to Width/Hgt",
               {F(Named("UDWatBuf")),
                F(Self())}, kSecondFirst)
        .Logs("Water with Buffer", ", Left/Right {E55}, Up/Down {I:UDWatBuf}"),
    Effect(kEffectWaterWithSelf, "Water with Self")
        .Menu(G::Distortions, 23, "WaterwithSelf1", "Ctrl+F9")
        .Runs<&WaterSelfRoutine>({Own(), Key("UDWatSelf")})
        .Value(128, "L/R Amount")
        .Owns({Int32("UDWatSelf", -128, "U/D Amount")})
        .Panel("-Width/Hgt to Width/Hgt",
               {F(Named("UDWatSelf")),
                F(Self())}, kSecondFirst)
        .Logs("Water with Self", ", Left/Right {E56}, Up/Down {I:UDWatSelf}"),
    Effect(kEffectSuperNova, "SuperNova")
        .Menu(G::Draw, 8, "SuperNova1", "Ctrl+F10")
        .Runs<&SuperNovaRoutine>({Own(), Key("NovaSpok"), Key("NovaHue"), Key("NovaX"), Key("NovaY")})
        .Value(32, "Radius", NotZero())
        .Owns({Int32("NovaSpok", 64, "Spokes", Within(1, 1000000)),
               Int32("NovaHue", 32, "Random Hue"),
               Int32("NovaX", 24, "X Pos"),
               Int32("NovaY", 36, "Y Pos")})
        .Panel("Hue 0 - 360",
               {F(Self()),
                F(Named("NovaSpok")),
                F(Named("NovaHue")),
                F(Named("NovaX")),
                F(Named("NovaY"))})
        .Logs("SuperNova",
              ", Colors: {Pen}, Radius {E57}, Spokes {I:NovaSpok}, Hue {I:NovaHue}, "
              "X Pos: {I:NovaX}, Y Pos: {I:NovaY}")
        .Flags(kStoppable),
    Effect(kEffectHeightMap, "HeightMap")
        .Menu(G::Distortions, 8, "HeightMap1", "Ctrl+F11")
        .Runs<&HeightMapRoutine>({Own(), Key("HytEl"), Key("HytDp"), Key("HytBm")})
        .Value(32, "Azimuth")
        .Owns({Int32("HytEl", 20, "Elevation"), Int32("HytDp", 16, "Depth"), Bool("HytBm", 1, "Bump Map")})
        .Panel("Azimuth is Angle",
               {F(Self()),
                F(Named("HytEl")),
                F(Named("HytDp"))})
        .CheckBox("HytBm")
        .Logs("HeightMap", ", Azimuth {E58}, Elevation {I:HytEl}, Depth {I:HytDp}, BumpMap {B:HytBm}")
        .Flags(kStoppable),
    Effect(kEffectSplitBlur, "Split Blur")
        .Menu(G::Filters, 16, "SplitBlur1", "Ctrl+F12")
        .Runs<&SplitBlurRoutine>({Own()})
        .Value(4, "Split Amount")
        .Panel("Split offset", {F(Self())})
        .Logs("Split Blur", ", Amount {E59}"),
    Effect(kEffectSplitGauss, "Split Gauss")
        .Menu(G::Filters, 17, "SplitGauss1", "Ctrl+Shift+F12")
        .Runs<&SplitGaussRoutine>({Own()})
        .Value(3, "Blur Amount", Advise(AtMost(100), 0, 100))
        .Panel("Bluriness", {F(Self())})
        .Logs("Split Gauss", ", Amount {E60}"),
    Effect(kEffectTrace, "Trace")
        .Menu(G::Distortions, 20, "Trace1", "Shift+F1")
        .Runs<&TraceRoutine>({Own(), Key("TrUseVal")})
        .Value(1, "Intensity")
        .Owns({Colour("TrColVal", 0), Bool("TrUseVal", 0, "Use Pen Color")})
        .Panel("Default is Black", {F(Self())}, kPenToTrace)
        .CheckBox("TrUseVal")
        .Logs("Trace", ", Intensity {E61}, Color: {Trace}")
        .Flags(kStoppable),
    Effect(kEffectRippleTooth, "RippleTooth")
        .Menu(G::Distortions, 12, "RippleTooth1", "Shift+F2")
        .Runs<&RippleToothRoutine>({Own()})
        .Value(16, "Amount")
        .Panel("Width of Ripple", {F(Self())})
        .Logs("RippleTooth", ", Amount {E62}"),
    Effect(kEffectSeamlessEdge, "Seamless Edge")
        .Menu(G::Distortions, 13, "SeamlessEdge1", "Shift+F3")
        .Runs<&SeamlessEdgeRoutine>({Own()})
        .Value(16, "Amount")
        .Panel("Width of Seam", {F(Self())})
        .Logs("Seamless Edge", ", Amount {E63}")
        .Flags(kStoppable),
    Effect(kEffectWaves, "Waves")
        .Menu(G::Distortions, 24, "Waves1", "Shift+F4")
        .Runs<&WavesRoutine>({Own(), Key("WvLenVal"), Key("WvPhsVal"), Key("WvRflVal")})
        .Value(24, "Amplitude")
        .Owns({Int32("WvLenVal", 10, "Wave Length", NotZero()),
               Float64("WvPhsVal", 8.0, "Phase").Shown(P::Rounded),
               Bool("WvRflVal", 0, "Reflective")})
        .Panel("Phase is Shift Point",
               {F(Self()),
                F(Named("WvLenVal")),
                F(Named("WvPhsVal"))})
        .CheckBox("WvRflVal")
        .Logs("Waves", ", Amplitude {E64}, Wave Length {I:WvLenVal}, Phase {R:WvPhsVal}, Reflective {B:WvRflVal}")
        .Flags(kStoppable),
    Effect(kEffectWhirlPinch, "Whirl/Pinch")
        .Menu(G::Distortions, 25, "WhirlPinch1", "Shift+F5")
        .Runs<&WhirlPinchRoutine>({Own(), Key("WhPchVal"), Key("WhRadVal")})
        .Value(270, "Angle")
        .Owns({Float32("WhPchVal", 0.5, "Pinch (-1 to 1)").Shown(P::Fixed2),
               Float32("WhRadVal", 1.0, "Radius (0 to 2)").Shown(P::Fixed2)})
        .Panel("Angle is Amount of Effect",
               {F(Self()),
                F(Named("WhPchVal")),
                F(Named("WhRadVal"))})
        .Corrects(nullptr, &PinchAndRadiusInRange)
        .Logs("Whirl/Pinch", ", Angle {E65}, Pinch {X:WhPchVal}, Radius {X:WhRadVal}")
        .Flags(kStoppable),
};
// clang-format on

namespace {

// The declaration of EffectVals[ev] or of the named value `key` among the
// rows as written.
constexpr const DeclaredValue* DeclaredIn(int ev, std::string_view key) {
    for (const EffectRow& e : kRowsAsWritten)
        for (const DeclaredValue& d : e.declared)
            if (d.declared && (ev >= 0 ? e.number == ev && d.key.empty() : d.key == key)) return &d;
    return nullptr;
}

// The rows with each named value's place in the store (in settings-file
// order, which is table order), and each field's and check box's label and
// number form taken from the value's declaration where the row gives none.
constexpr auto kEffects = [] {
    std::array<EffectRow, std::size(kRowsAsWritten)> rows{};
    std::size_t slot = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EffectRow& e = rows[i];
        e = kRowsAsWritten[i];
        for (NamedValue& v : e.owns)
            if (!v.key.empty()) v.slot = slot++;
        for (PanelField& f : e.panel.fields)
            for (auto [value, label] : {std::pair{&f.value, &f.label}, std::pair{&f.unpeaked, &f.unpeakedLabel}}) {
                if (!value->Used()) continue;
                const DeclaredValue* d = DeclaredIn(value->ev, value->key);
                if (!d) continue;  // the table's check reports it
                value->show = d->show;
                if (label->empty()) *label = d->label;
            }
        if (!e.panel.checkKey.empty())
            if (const DeclaredValue* d = DeclaredIn(-1, e.panel.checkKey)) e.panel.checkCaption = d->label;
    }
    return rows;
}();

// The type the store keeps a value in: an effect's own value is an Int32, a
// named value has its owner's type; nullopt when no row owns it.
constexpr std::optional<ValueType> StoredTypeOf(const ValueRef& v) {
    if (v.ev >= 0) return v.ev < static_cast<int>(kEffects.size()) ? std::optional(ValueType::Int32) : std::nullopt;
    for (const EffectRow& e : kEffects)
        for (const NamedValue& owned : e.owns)
            if (!owned.key.empty() && owned.key == v.key) return owned.type;
    return std::nullopt;
}

}  // namespace

std::span<const EffectRow> EffectTable() { return kEffects; }

const EffectRow* EffectRowOf(int n) {
    return n >= 0 && n < static_cast<int>(kEffects.size()) ? &kEffects[static_cast<std::size_t>(n)] : nullptr;
}

// The lookups index the table by number, and a routine takes each value in
// its stored type: a row out of place, or a routine whose parameters do not
// match the values its row names, does not build.  (CheckEffectTable in the
// tests looks at everything else.)
static_assert([] {
    for (std::size_t i = 0; i < kEffects.size(); ++i) {
        const EffectRow& e = kEffects[i];
        if (e.number != static_cast<int>(i)) return false;
        for (std::size_t k = 0; k < e.readCount; ++k)
            if (StoredTypeOf(e.reads[k]) != e.readTypes[k]) return false;
    }
    return true;
}());

// --- What the rest of the engine reads from the rows ----------------------------

const EffectStoreLayout& TheEffectStoreLayout() {
    static const EffectStoreLayout layout = [] {
        EffectStoreLayout l;
        for (const EffectRow& e : kEffects) {
            l.effectDefaults.push_back(e.value);
            for (const NamedValue& owned : e.owns)
                if (!owned.key.empty()) l.named.push_back(owned);
        }
        return l;
    }();
    return layout;
}

const DeclaredValue* DeclarationOf(const ValueRef& v) {
    for (const EffectRow& e : kEffects)
        for (const DeclaredValue& d : e.declared)
            if (d.declared && (v.ev >= 0 ? e.number == v.ev && d.key.empty() : SameTextNoCase(d.key, v.key))) return &d;
    return nullptr;
}

std::array<long double, kMaxReads> ValuesRead(const EffectRow& e, const EffectStore& store) {
    std::array<long double, kMaxReads> values{};
    for (std::size_t k = 0; k < e.readCount; ++k) {
        const ValueRef& v = e.reads[k];
        values[k] = v.ev >= 0 ? store.EffectVals.at(static_cast<std::size_t>(v.ev)) : store.Get(v.key);
    }
    return values;
}

// Gives nullopt both for a number outside the catalogue and for an effect without a fixed kernel,
// such as Gaussian Blur, so the result alone does not tell the two apart.
std::optional<Kernel3x3> FixedKernel(int n) {
    const EffectRow* e = EffectRowOf(n);
    return e ? e->kernel : std::nullopt;
}
