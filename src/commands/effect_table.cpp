#include "commands/effect_table.h"

#include <algorithm>
#include <initializer_list>
#include <set>

#include "commands/session.h"
#include "core/colour.h"
#include "core/number_format.h"
#include "core/text_case.h"
#include "effects/blur_commands.h"
#include "commands/catalogue.h"
#include "effects/colour_commands.h"
#include "commands/effect_log.h"
#include "commands/log_replay.h"
#include "effects/filter_commands.h"
#include "effects/geometry_commands.h"
#include "effects/mosaic_commands.h"
#include "commands/panel_model.h"
#include "effects/relief_commands.h"
#include "effects/seamless_commands.h"
#include "effects/texture_commands.h"
#include "effects/warp_commands.h"
#include "gradients/gradient_designer.h"
#include "log/log_template.h"

namespace {

using G = EffectGroup;
using P = PanelShow;
using S = EffectStore;
constexpr P G15 = P::General15;

// --- Apply's corrections ------------------------------------------------------------

// Gaussian Blur takes at most 5; a larger radius starts again from 1.
bool RestartLargeRadius(WorkingDocument& doc, PanelModel& panel) {
    const auto v = ParseInt32(panel.eAmtMain.text);
    if (!v) {
        doc.host().ShowError(InvalidIntegerMessage(panel.eAmtMain.text));
        return false;
    }
    if (*v > 5) panel.eAmtMain.text.assign(1, '1');  // (assign: GCC 12 warns falsely on = "1" here)
    return true;
}

// Astroid's thickness is odd and at most 9.
void OddThickness(EffectStore& store) {
    std::int32_t& t = store.EffectVals[kEffectAstroid];
    if (t % 2 == 0) ++t;
    if (t > 9) t = 9;
}

// Whirl/Pinch: the pinch within -1..1, the radius not below 0.
void PinchAndRadiusInRange(EffectStore& store) {
    if (store.WhPchVal > 1) store.WhPchVal = 1;
    if (!(store.WhPchVal >= -1)) store.WhPchVal = -1;
    if (!(store.WhRadVal >= 0)) store.WhRadVal = 0;
}

// --- The dialogs' answers in the effects' own lines ----------------------------

// The custom filter's nine weights and divisor, as typed.
void FilterAnswers(ReplayHost& host, const std::vector<std::string>& texts) {
    std::array<std::string, 10> kernel;
    std::copy(texts.begin(), texts.begin() + 10, kernel.begin());
    host.kernel = kernel;
}

// The size dialog's width and height.
void SizeAnswers(ReplayHost& host, const std::vector<std::string>& texts) {
    auto whole = [](const std::string& t) { return static_cast<int>(LogInteger(t).value_or(0)); };
    host.size = std::make_pair(whole(texts[0]), whole(texts[1]));
}

// --- Builders that keep the rows readable ----------------------------------------

constexpr NamedValue Int32(std::string_view key, long double builtIn, std::int32_t S::*m) {
    return {key, ValueType::Int32, builtIn, m};
}
constexpr NamedValue Float32(std::string_view key, long double builtIn, float S::*m) {
    return {key, ValueType::Float32, builtIn, m};
}
constexpr NamedValue Float64(std::string_view key, long double builtIn, double S::*m) {
    return {key, ValueType::Float64, builtIn, m};
}
constexpr NamedValue Bool(std::string_view key, long double builtIn, bool S::*m) {
    return {key, ValueType::Bool, builtIn, m};
}
constexpr NamedValue Colour(std::string_view key, long double builtIn, TColor S::*m) {
    return {key, ValueType::Colour, builtIn, m};
}

// A field's value: the row's own EffectVals entry, another effect's, or a
// named value.
constexpr int kSelfValue = -2;
constexpr PanelValue Self() { return {kSelfValue, {}, P::Int}; }
constexpr PanelValue EV(int n) { return {n, {}, P::Int}; }
constexpr PanelValue Named(std::string_view key, P show = P::Int) { return {-1, key, show}; }

constexpr PanelField F(PanelValue v, std::string_view label) { return {v, label, {}, {}}; }
// The sine waves' main field: the peaks, or the wavelength when "Use Peaks"
// is cleared.
constexpr PanelField Peaks(std::string_view peaks, std::string_view wave) {
    return {Named(peaks, G15), "Peaks", Named(wave, G15), "Wavelength"};
}

// An effect's own line, the template of its row, when its routine did
// something (the custom filter's and the resizes' lines: their dialogs'
// values).
// (`texts` reads the values once the routine has run.)
bool WithOwnLine(Session& s, int n, bool done, std::vector<std::string> (*texts)(const Session&)) {
    if (done) s.WriteLogLine(FillLogTemplate(kEffects[static_cast<std::size_t>(n)].ownLine, texts(s)));
    return done;
}
std::vector<std::string> FilterFieldTexts(const Session& s) {
    return {s.CustomFilter.texts.begin(), s.CustomFilter.texts.end()};
}
// A resize's size is the picture's once it is done.
std::vector<std::string> SizeTexts(const Session& s) {
    return {std::to_string(s.WorkImage.Width()), std::to_string(s.WorkImage.Height())};
}

// The routines that need only the document.
template <bool (*F)(WorkingDocument&)>
bool OnDocument(Session& session) {
    return F(session);
}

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
    constexpr Build Runs(EffectRoutine routine) const {
        Build b = *this;
        b.r.routine = routine;
        return b;
    }
    constexpr Build Value(std::int32_t v) const {
        Build b = *this;
        b.r.value = v;
        return b;
    }
    constexpr Build Owns(std::initializer_list<NamedValue> values) const {
        Build b = *this;
        std::size_t i = 0;
        for (const NamedValue& v : values) b.r.owns[i++] = v;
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
    // cbBump with this caption, showing and setting the Boolean value `key`.
    constexpr Build CheckBox(std::string_view caption, std::string_view key) const {
        Build b = *this;
        b.r.panel.checkCaption = caption;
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
    // The accepted range of the row's own value ("") or of a named value.
    constexpr Build Limit(std::string_view key, ValueRange range) const {
        Build b = *this;
        for (ValueLimit& l : b.r.limits)
            if (!l.Used()) {
                l = {key, range};
                break;
            }
        return b;
    }
    constexpr Build Flags(unsigned flags) const {
        Build b = *this;
        b.r.flags |= flags;
        return b;
    }
    constexpr operator EffectRow() const { return r; }
};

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
    Build b = Effect(N, name).Runs(&FixedFilterRow<N>);
    b.r.kernel = kernel;
    return b;
}

}  // namespace

// --- The effects -------------------------------------------------------------------

// One row an effect, laid out by hand.
// clang-format off
constexpr std::array<EffectRow, kEffectCount> kEffects = {{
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
        .Runs(&OnDocument<&ClassicEmbossCommand>)
        .Value(250)
        .Panel("Range: 1 - 510", {F(Self(), "Lightness")})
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
        .Runs(&OnDocument<&GaussianBlurRoutine>)
        .Value(2)
        .Panel("Range: 1 - 5", {F(Self(), "Blurriness")})
        .Corrects(&RestartLargeRadius, nullptr)
        .Logs("Gaussian Blur", ", Blurriness {E13}")
        .Limit("", Advise(Within(0, 5), 1, 5))
        .Flags(kStoppable),
    Effect(kEffectDesignYourOwn, "Design Your Own")
        .Menu(G::Filters, 3, "DesignYourOwn1", "Ctrl+F5")
        .Runs([](Session& s) {
            return WithOwnLine(s, kEffectDesignYourOwn, DesignYourOwnCommand(s, s.CustomFilter), &FilterFieldTexts);
        })
        .Logs("")  // its menu command logs only the dialog's line
        .OwnLine("Design Your Own Filter, Settings: {s:1} {s:2} {s:3} {s:4} {s:5} {s:6} {s:7} {s:8} {s:9} , "
                 "Divisor {s:d}", &FilterAnswers)
        .Flags(kOwnLogLine | kMenuKeepsChoice),
    Effect(kEffectSineWaveUD, "SineWave U/D")
        .Menu(G::Distortions, 16, "SineWaveUD1", "Ctrl+D")
        .Runs(&OnDocument<&SineWaveUDRoutine>)
        .Value(50)
        .Owns({Float32("UDPeakVal", 3.0, &S::UDPeakVal), Float32("UDWavVal", 32.0, &S::UDWavVal)})
        .Panel("Range: 1 - Height",
               {Peaks("UDPeakVal", "UDWavVal"),
                F(Self(), "Height")}, kPeaksWrap | kSecondFirst)
        .Logs("SineWave Up/Down", "{SineUD}, Height {E15}, Wrap = {Wrap}")
        .Flags(kStoppable),
    Effect(kEffectSineWaveLR, "SineWave L/R")
        .Menu(G::Distortions, 15, "SineWaveLR1", "Ctrl+E")
        .Runs(&OnDocument<&SineWaveLRRoutine>)
        .Value(64)
        .Owns({Float32("LRPeakVal", 2.0, &S::LRPeakVal), Float32("LRWavVal", 17.0, &S::LRWavVal)})
        .Panel("Range: 1 - Width", {Peaks("LRPeakVal", "LRWavVal"), F(Self(), "Height")}, kPeaksWrap | kSecondFirst)
        .Logs("SineWave Left/Right", "{SineLR}, Height {E16}, Wrap = {Wrap}")
        .Flags(kStoppable),
    Effect(kEffectSineWaveBoth, "SineWave Both")
        .Menu(G::Distortions, 14, "SineWaveBoth1", "Ctrl+X")
        .Runs(&OnDocument<&SineWaveBothRoutine>)
        .Panel("Range: 1 - Width",
               {F(Named("UDPeakVal", G15), "Peaks U/D"),
                F(EV(kEffectSineWaveUD), "Height"),
                F(Named("LRPeakVal", G15), "Peaks L/R"),
                F(EV(kEffectSineWaveLR), "Height")}, kClearHelp)
        .Logs("SineWave Both",
              ", U/D Peaks {F:UDPeakVal}, U/D Height {E15}, L/R Peaks {F:LRPeakVal}, L/R Height {E16}")
        .Flags(kStoppable),
    Effect(kEffectTwist, "Twist")
        .Menu(G::Distortions, 21, "Twist1", "Ctrl+T")
        .Runs(&OnDocument<&TwistRoutine>)
        .Value(100)
        .Panel("Range: 1 - 500", {F(Self(), "Looseness")})
        .Logs("Twist", ", Looseness {E18}")
        .Limit("", Advise(NotZero(), 1, 500))
        .Flags(kStoppable),
    Effect(kEffectFishEye, "Fisheye")
        .Menu(G::Distortions, 6, "FishEye1", "Ctrl+F")
        .Runs(&OnDocument<&FishEyeRoutine>)
        .Owns({Float32("FishVal", 0.75, &S::FishVal)})
        .Panel("Range: 0.01 - 5.00", {F(Named("FishVal", P::Fixed2), "Magnification")})
        .Logs("FishEye", ", Magnification {X:FishVal}")
        .Limit("FishVal", Advise(NotZero(), 0.01L, 5))
        .Flags(kStoppable),
    Effect(kEffectCircular, "Circular")
        .Menu(G::Distortions, 3, "Circular1", "Ctrl+W")
        .Runs(&OnDocument<&CircularRoutine>)
        .Logs("Circular"),
    Effect(kEffectAstroid, "Astroid")
        .Menu(G::Distortions, 1, "Astroid1", "Ctrl+A")
        .Runs(&OnDocument<&AstroidRoutine>)
        .Value(5)
        .Panel("Range: 1 - 9 (Odd)", {F(Self(), "Thickness")})
        .Corrects(nullptr, &OddThickness)
        .Logs("Astroid", ", Thickness {E21}")
        .Limit("", Advise(AtLeast(1), "1 - 9 (Odd)"))
        .Flags(kStoppable),
    Effect(kEffectConcentricRects, "Concentric Rects")
        .Menu(G::Distortions, 5, "ConcentricRects1", "Ctrl+Alt+O")
        .Runs(&OnDocument<&ConcentricRectsRoutine>)
        .Value(25)
        .Panel("Range: 1 - 100", {F(Self(), "Size Difference")})
        .Logs("Concentric Rects", ", Size Difference {E22}"),
    Effect(kEffectMosaic, "Mosaic")
        .Menu(G::Distortions, 11, "Mosaic1", "Ctrl+Alt+M")
        .Runs(&OnDocument<&MosaicRoutine>)
        .Value(3)
        .Panel("Range: 2 - 30", {F(Self(), "Size of Cell")})
        .Logs("Mosaic", ", Size of Cell {E23}"),
    Effect(kEffectCircleMosaic, "Circle Mosaic")
        .Menu(G::Distortions, 2, "CircleMosaic1", "Ctrl+Alt+N")
        .Runs(&OnDocument<&CircleMosaicRoutine>)
        .Value(6)
        .Panel("Range: 4 - 40", {F(Self(), "Size of Circle")})
        .Logs("Circle Mosaic", ", Size of Circle {E24}"),
    Effect(kEffectColorNoise, "Color Noise")
        .Menu(G::Distortions, 4, "ColorNoise1", "Ctrl+Alt+P")
        .Runs(&OnDocument<&ColorNoiseRoutine>)
        .Value(50)
        .Panel("Range: 1 - 500", {F(Self(), "Noisiness")})
        .Logs("Color Noise", ", Noisiness {E25}"),
    Effect(kEffectSpray, "Spray")
        .Menu(G::Distortions, 17, "Spray1", "Ctrl+Alt+Q")
        .Runs(&OnDocument<&SprayRoutine>)
        .Value(15)
        .Panel("Range: 1 - 250", {F(Self(), "Scatterosity")})
        .Logs("Spray", ", Scatterosity {E26}")
        .Limit("", Advise(Within(0, 1073741824), 1, 250))
        .Flags(kStoppable),
    Effect(kEffectVornSwizzle, "VornSwizzle")
        .Menu(G::Distortions, 7, "VornSwizzle1", "Ctrl+H")
        .Runs(&OnDocument<&VornSwizzleRoutine>)
        .Value(64)
        .Panel("Range: 1 - 200", {F(Self(), "SwizzleWidth")})
        .Logs("VornSwizzle", ", SwizzleWidth {E27}")
        .Flags(kStoppable),
    Effect(kEffectMapTexture, "Map Texture")
        .Menu(G::Distortions, 9, "MapTexture1", "Ctrl+F2")
        .Runs([](Session& s) { return MapTextureRoutine(s, s.Texture); })
        .Value(18)
        .Panel("Range: 10 - 30", {F(Self(), "Brightness")})
        .Logs("Map Texture", ", Brightness {E28}, {Texture}"),
    Effect(kEffectMarble, "Marble")
        .Menu(G::Distortions, 10, "Marble1", "Ctrl+F3")
        .Runs(&OnDocument<&MarbleRoutine>)
        .Value(700)
        .Owns({Float32("ScaleVal", 2.0, &S::ScaleVal), Int32("TurbVal", 120, &S::TurbVal)})
        .Panel("Marble Ctls",
               {F(Self(), "Graininess"),
                F(Named("ScaleVal", G15), "Scale"),
                F(Named("TurbVal"), "Turbulence")})
        .Logs("Marble", ", Graininess {E29}, Scale {F:ScaleVal}, Turbulence {F:TurbVal}")
        .Flags(kStoppable),
    Effect(kEffectColorRotate, "Color Rotate")
        .Menu(G::Color, 2, "ColorRotate1", "Ctrl+O")
        .Runs(&OnDocument<&ColorRotateRoutine>)
        .Value(8)
        .Panel("Range: 1 - 8", {F(Self(), "Bits to Rotate")})
        .Logs("Color Rotate", ", Bits {E30}"),
    Effect(kEffectNegative, "Negative")
        .Menu(G::Color, 7, "Negative1", "Ctrl+N")
        .Runs(&OnDocument<&NegativeRoutine>)
        .Logs("Negative"),
    Effect(kEffectBrighten, "Brighten")
        .Menu(G::Color, 1, "Brighten1", "Ctrl+B")
        .Runs(&OnDocument<&BrightenRoutine>)
        .Logs("Brighten"),
    Effect(kEffectLighten, "Lighten")
        .Menu(G::Color, 6, "Lighten1", "Ctrl+Alt+T")
        .Runs(&OnDocument<&LightenRoutine>)
        .Logs("Lighten"),
    Effect(kEffectTint, "Tint")
        .Menu(G::Color, 8, "Tint1", "Ctrl+Alt+U")
        .Runs([](Session& s) { return TintRoutine(s, s.TintColour); })
        .Logs("Tint", ", Color {Tint}"),
    Effect(kEffectGrayScale, "Gray Scale")
        .Menu(G::Color, 5, "GrayScale1", "Ctrl+Alt+V")
        .Runs(&OnDocument<&GrayScaleRoutine>)
        .Logs("GrayScale"),
    Effect(kEffectEraseToBlack, "Erase to Black")
        .Menu(G::Color, 3, "ErasetoBlack1", "Ctrl+K")
        .Runs(&OnDocument<&ErasetoBlackRoutine>)
        .Logs("Erase to Black"),
    Effect(kEffectExchangeColor, "Exchange Color")
        .Menu(G::Color, 4, "ExchangeColor1", "Ctrl+Alt+Z")
        .Runs(&OnDocument<&ExchangeColorRoutine>)
        .Value(25)
        .Panel("Exchg Pen < Brush", {F(Self(), "Tolerance Amt")})
        .Logs("Exchange Color", ", Pen {Pen}, Brush {Brush}"),
    Effect(kEffectReSizeFast, "ReSize Fast")
        .Menu(G::SizeAspect, 3, "ReSizeFast1", "Ctrl+Q")
        .Runs([](Session& s) { return WithOwnLine(s, kEffectReSizeFast, ReSizeFastRoutine(s, s.Sizer), &SizeTexts); })
        .Logs("ReSize Fast")
        .OwnLine("Resize Fast, Width {i:w}, Height {i:h}", &SizeAnswers)
        .Flags(kOwnLogLine),
    Effect(kEffectReSizeSmooth, "ReSize Smooth")
        .Menu(G::SizeAspect, 4, "ReSizeSmooth1", "Ctrl+R")
        .Runs([](Session& s) {
            return WithOwnLine(s, kEffectReSizeSmooth, ReSizeSmoothRoutine(s, s.Sizer), &SizeTexts);
        })
        .Logs("ReSize Smooth")
        .OwnLine("Resize Smooth, Width {i:w}, Height {i:h}", &SizeAnswers)
        .Flags(kOwnLogLine),
    Effect(kEffectRotate90, "Rotate 90 Clockwise")
        .Menu(G::SizeAspect, 5, "Rotate901", "Ctrl+Alt+X")
        .Runs(&OnDocument<&Rotate90Routine>)
        .Logs("Rotate 90"),
    Effect(kEffectMirrorLR, "Mirror L/R")
        .Menu(G::SizeAspect, 1, "MirrorLR1", "Ctrl+L")
        .Runs(&OnDocument<&MirrorLRRoutine>)
        .Logs("Mirror L/R"),
    Effect(kEffectMirrorUD, "Mirror U/D")
        .Menu(G::SizeAspect, 2, "MirrorUD1", "Ctrl+M")
        .Runs(&OnDocument<&MirrorUDRoutine>)
        .Logs("Mirror U/D"),
    Effect(kEffectRotateAngle, "Rotate Angle")
        .Menu(G::SizeAspect, 6, "RotateAngle1", "Ctrl+Alt+R")
        .Runs(&OnDocument<&RotateAngleRoutine>)
        .Value(45)
        .Panel("Range: 1 - 359", {F(Self(), "Angle")})
        .Logs("Rotate Angle", ", Angle {E43}")
        .Flags(kStoppable),
    Effect(kEffectRotateSeamless, "Rotate Seamless")
        .Menu(G::SizeAspect, 7, "RotateSeamless1", "Ctrl+Alt+S")
        .Runs(&OnDocument<&RotateSeamlessRoutine>)
        .Logs("Rotate Seamless")
        .Flags(kStoppable),
    Effect(kEffectScroll, "Scroll")
        .Menu(G::SizeAspect, 8, "Scroll1", "Ctrl+Alt+K")
        .Value(64)
        .Panel("Range: 1 - Width", {F(Self(), "Scroll Amt")}, kScrollBars)
        .MenuName("Scroll")
        .Flags(kPanelOnly),
    Effect(kEffectCycloidMosaic, "Cycloid Mosaic")
        .Menu(G::Draw, 2, "CycloidMosaic1", "Ctrl+Alt+L")
        .Runs(&OnDocument<&CycloidMosaicRoutine>)
        .Value(3)
        .Panel("Range: 3 - 30", {F(Self(), "Size of Cell")})
        .Logs("Cycloid Mosaic", ", Size of Cell {E46}")
        .Limit("", Advise(Within(1, kInt32Max), 3, 30))
        .Flags(kStoppable),
    Effect(kEffectGradientBars, "Gradient Bars")
        .Menu(G::Draw, 4, "GradientBars1", "Ctrl+Alt+W")
        .Runs([](Session& s) { return GradientBarsRoutine(s, s.Gradient); })
        .Value(3)
        .Panel("Range: 1 - 50", {F(Self(), "Number of Bars")})
        .Logs("Gradient Bars", ", Number of Bars {E47}")
        .Limit("", Advise(Within(1, kInt32Max), 1, 50)),
    Effect(kEffectDrawGradient, "Gradient")
        .Menu(G::Draw, 3, "Gradient2", "Ctrl+J")
        .Runs([](Session& s) { return DrawGradientRoutine(s, s.Gradient); })
        .Logs("Draw Gradient",
              ", Width {GWidth}, Height {GHeight}, Gradient {GStyle}, "
              "From Color {GFrom}, To Color {GTo}, Angle {GAngle}"),
    Effect(kEffectMergeGradient, "Merge Gradient")
        .Menu(G::Draw, 6, "MergeGradient1", "Ctrl+Alt+I")
        .Runs([](Session& s) { return MergeGradientRoutine(s, s.Gradient); })
        .Value(50)
        .Panel("Range: 1 - 99", {F(Self(), "% of Gradient")})
        .Logs("Merge Gradient", ", % of Gradient {E49}")
        .Limit("", Advise(Within(0, 100), 1, 99)),
    Effect(kEffectMergeBuffer, "Merge Buffer")
        .Menu(G::Draw, 5, "MergeBuffer1", "Ctrl+Alt+J")
        .Runs(&OnDocument<&MergeBufferRoutine>)
        .Value(50)
        .Panel("Range: 1 - 99", {F(Self(), "% of Buffer")})
        .Logs("Merge Buffer", ", % of Buffer {E50}")
        .Limit("", Advise(Within(0, 100), 1, 99)),
    Effect(kEffectButtonize, "Buttonize")
        .Menu(G::Draw, 1, "Buttonize1", "Ctrl+U")
        .Runs(&OnDocument<&ButtonizeRoutine>)
        .Value(20)
        .Panel("Range: 1 - 45", {F(Self(), "Edge Size")}, kButtonNote)
        .Logs("Buttonize", ", Edge Size {E51}, Pen {Pen}, Brush {Brush}"),
    Effect(kEffectPlasmaCloud, "Plasma Cloud")
        .Menu(G::Draw, 7, "PlasmaCloud1", "Ctrl+F4")
        .Runs(&OnDocument<&PlasmaCloudRoutine>)
        .Value(700)
        .Panel("Lower = Smoother", {F(Self(), "Graininess")})
        .Logs("Plasma Cloud", ", Graininess {E52}")
        .Flags(kStoppable),
    Effect(kEffectStretchBlurWithBuffer, "StretchBlur with Buffer")
        .Menu(G::Distortions, 18, "StretchBlurwithBuffer1", "Ctrl+F6")
        .Runs(&OnDocument<&StretchBlurBufferRoutine>)
        .Value(1)
        .Owns({Int32("UDSBlurBuf", 1, &S::UDSBlurBuf)})
        .Panel("-Width/Hgt to Width/Hgt",
               {F(Named("UDSBlurBuf"), "U/D Amount"),
                F(Self(), "L/R Amount"),
                F(Named("SBlurReps"), "Repetitions")}, kSecondFirst)
        .Logs("StretchBlur with Buffer", ", Left/Right {E53}, Up/Down {I:UDSBlurBuf}, Repetitions {I:SBlurReps}")
        .Limit("SBlurReps", Advise(AtMost(256), 1, 256)),
    Effect(kEffectStretchBlurWithSelf, "StretchBlur with Self")
        .Menu(G::Distortions, 19, "StretchBlurwithSelf1", "Ctrl+F7")
        .Runs(&OnDocument<&StretchBlurSelfRoutine>)
        .Value(-1)
        .Owns({Int32("UDSBlurSelf", 1, &S::UDSBlurSelf), Int32("SBlurReps", 32, &S::SBlurReps)})
        .Panel("-Width/Hgt to Width/Hgt",
               {F(Named("UDSBlurSelf"), "U/D Amount"),
                F(Self(), "L/R Amount"),
                F(Named("SBlurReps"), "Repetitions")}, kSecondFirst)
        .Logs("StretchBlur with Self", ", Left/Right {E54}, Up/Down {I:UDSBlurSelf}, Repetitions {I:SBlurReps}")
        .Limit("SBlurReps", Advise(AtMost(256), 1, 256)),
    Effect(kEffectWaterWithBuffer, "Water with Buffer")
        .Menu(G::Distortions, 22, "WaterwithBuffer1", "Ctrl+F8")
        .Runs(&OnDocument<&WaterBufferRoutine>)
        .Value(64)
        .Owns({Int32("UDWatBuf", 100, &S::UDWatBuf)})
        .Panel("-Width/Hgt to Width/Hgt",
               {F(Named("UDWatBuf"), "U/D Amount"),
                F(Self(), "L/R Amount")}, kSecondFirst)
        .Logs("Water with Buffer", ", Left/Right {E55}, Up/Down {I:UDWatBuf}"),
    Effect(kEffectWaterWithSelf, "Water with Self")
        .Menu(G::Distortions, 23, "WaterwithSelf1", "Ctrl+F9")
        .Runs(&OnDocument<&WaterSelfRoutine>)
        .Value(128)
        .Owns({Int32("UDWatSelf", -128, &S::UDWatSelf)})
        .Panel("-Width/Hgt to Width/Hgt",
               {F(Named("UDWatSelf"), "U/D Amount"),
                F(Self(), "L/R Amount")}, kSecondFirst)
        .Logs("Water with Self", ", Left/Right {E56}, Up/Down {I:UDWatSelf}"),
    Effect(kEffectSuperNova, "SuperNova")
        .Menu(G::Draw, 8, "SuperNova1", "Ctrl+F10")
        .Runs(&OnDocument<&SuperNovaRoutine>)
        .Value(32)
        .Owns({Int32("NovaSpok", 64, &S::NovaSpok),
               Int32("NovaHue", 32, &S::NovaHue),
               Int32("NovaX", 24, &S::NovaX),
               Int32("NovaY", 36, &S::NovaY)})
        .Panel("Hue 0 - 360",
               {F(Self(), "Radius"),
                F(Named("NovaSpok"), "Spokes"),
                F(Named("NovaHue"), "Random Hue"),
                F(Named("NovaX"), "X Pos"),
                F(Named("NovaY"), "Y Pos")})
        .Logs("SuperNova",
              ", Colors: {Pen}, Radius {E57}, Spokes {I:NovaSpok}, Hue {I:NovaHue}, "
              "X Pos: {I:NovaX}, Y Pos: {I:NovaY}")
        .Limit("", NotZero())
        .Limit("NovaSpok", Within(1, 1000000))
        .Flags(kStoppable),
    Effect(kEffectHeightMap, "HeightMap")
        .Menu(G::Distortions, 8, "HeightMap1", "Ctrl+F11")
        .Runs(&OnDocument<&HeightMapRoutine>)
        .Value(32)
        .Owns({Int32("HytEl", 20, &S::HytEl), Int32("HytDp", 16, &S::HytDp), Bool("HytBm", 1, &S::HytBm)})
        .Panel("Azimuth is Angle",
               {F(Self(), "Azimuth"),
                F(Named("HytEl"), "Elevation"),
                F(Named("HytDp"), "Depth")})
        .CheckBox("Bump Map", "HytBm")
        .Logs("HeightMap", ", Azimuth {E58}, Elevation {I:HytEl}, Depth {I:HytDp}, BumpMap {B:HytBm}")
        .Flags(kStoppable),
    Effect(kEffectSplitBlur, "Split Blur")
        .Menu(G::Filters, 16, "SplitBlur1", "Ctrl+F12")
        .Runs(&OnDocument<&SplitBlurRoutine>)
        .Value(4)
        .Panel("Split offset", {F(Self(), "Split Amount")})
        .Logs("Split Blur", ", Amount {E59}"),
    Effect(kEffectSplitGauss, "Split Gauss")
        .Menu(G::Filters, 17, "SplitGauss1", "Ctrl+Shift+F12")
        .Runs(&OnDocument<&SplitGaussRoutine>)
        .Value(3)
        .Panel("Bluriness", {F(Self(), "Blur Amount")})
        .Logs("Split Gauss", ", Amount {E60}")
        .Limit("", Advise(AtMost(100), 0, 100)),
    Effect(kEffectTrace, "Trace")
        .Menu(G::Distortions, 20, "Trace1", "Shift+F1")
        .Runs(&OnDocument<&TraceRoutine>)
        .Value(1)
        .Owns({Colour("TrColVal", 0, &S::TrColVal), Bool("TrUseVal", 0, &S::TrUseVal)})
        .Panel("Default is Black", {F(Self(), "Intensity")}, kPenToTrace)
        .CheckBox("Use Pen Color", "TrUseVal")
        .Logs("Trace", ", Intensity {E61}, Color: {Trace}")
        .Flags(kStoppable),
    Effect(kEffectRippleTooth, "RippleTooth")
        .Menu(G::Distortions, 12, "RippleTooth1", "Shift+F2")
        .Runs(&OnDocument<&RippleToothRoutine>)
        .Value(16)
        .Panel("Width of Ripple", {F(Self(), "Amount")})
        .Logs("RippleTooth", ", Amount {E62}"),
    Effect(kEffectSeamlessEdge, "Seamless Edge")
        .Menu(G::Distortions, 13, "SeamlessEdge1", "Shift+F3")
        .Runs(&OnDocument<&SeamlessEdgeRoutine>)
        .Value(16)
        .Panel("Width of Seam", {F(Self(), "Amount")})
        .Logs("Seamless Edge", ", Amount {E63}")
        .Flags(kStoppable),
    Effect(kEffectWaves, "Waves")
        .Menu(G::Distortions, 24, "Waves1", "Shift+F4")
        .Runs(&OnDocument<&WavesRoutine>)
        .Value(24)
        .Owns({Int32("WvLenVal", 10, &S::WvLenVal),
               Float64("WvPhsVal", 8.0, &S::WvPhsVal),
               Bool("WvRflVal", 0, &S::WvRflVal)})
        .Panel("Phase is Shift Point",
               {F(Self(), "Amplitude"),
                F(Named("WvLenVal"), "Wave Length"),
                F(Named("WvPhsVal", P::Rounded), "Phase")})
        .CheckBox("Reflective", "WvRflVal")
        .Logs("Waves", ", Amplitude {E64}, Wave Length {I:WvLenVal}, Phase {R:WvPhsVal}, Reflective {B:WvRflVal}")
        .Limit("WvLenVal", NotZero())
        .Flags(kStoppable),
    Effect(kEffectWhirlPinch, "Whirl/Pinch")
        .Menu(G::Distortions, 25, "WhirlPinch1", "Shift+F5")
        .Runs(&OnDocument<&WhirlPinchRoutine>)
        .Value(270)
        .Owns({Float32("WhPchVal", 0.5, &S::WhPchVal), Float32("WhRadVal", 1.0, &S::WhRadVal)})
        .Panel("Angle is Amount of Effect",
               {F(Self(), "Angle"),
                F(Named("WhPchVal", P::Fixed2), "Pinch (-1 to 1)"),
                F(Named("WhRadVal", P::Fixed2), "Radius (0 to 2)")})
        .Corrects(nullptr, &PinchAndRadiusInRange)
        .Logs("Whirl/Pinch", ", Angle {E65}, Pinch {X:WhPchVal}, Radius {X:WhRadVal}")
        .Flags(kStoppable),
}};
// clang-format on

const EffectRow* EffectRowOf(int n) {
    return n >= 0 && n < kEffectCount ? &kEffects[static_cast<std::size_t>(n)] : nullptr;
}

// The lookups index the table by number; a row out of place does not build.
// (CheckEffectTable in the tests looks at everything else.)
static_assert([] {
    for (std::size_t i = 0; i < kEffects.size(); ++i)
        if (kEffects[i].number != static_cast<int>(i)) return false;
    return true;
}());

// --- What the rest of the engine reads from the rows ----------------------------

constexpr std::array<std::int32_t, kEffectCount> kEffectValDefaults = [] {
    std::array<std::int32_t, kEffectCount> d{};
    for (const EffectRow& e : kEffects) d[static_cast<std::size_t>(e.number)] = e.value;
    return d;
}();

std::span<const NamedValue> NamedValues() {
    static const std::vector<NamedValue> values = [] {
        std::vector<NamedValue> v;
        for (const EffectRow& e : kEffects)
            for (const NamedValue& owned : e.owns)
                if (!owned.key.empty()) v.push_back(owned);
        return v;
    }();
    return values;
}

std::optional<Kernel3x3> FixedKernel(int n) {
    const EffectRow* e = EffectRowOf(n);
    return e ? e->kernel : std::nullopt;
}

// --- The table's check ------------------------------------------------------------

namespace {

std::string Who(const EffectRow& e) {
    return "effect " + std::to_string(e.number) + (e.name.empty() ? "" : " (" + std::string(e.name) + ")");
}

}  // namespace

std::vector<std::string> CheckEffectTable(std::span<const EffectRow> rows) {
    std::vector<std::string> problems;
    auto problem = [&](const EffectRow& e, const std::string& what) { problems.push_back(Who(e) + ": " + what); };

    std::vector<int> seen(kEffectCount, 0);
    std::set<std::string> owned;  // lowered keys
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const EffectRow& e = rows[i];
        if (e.number < 0 || e.number >= kEffectCount) {
            problems.push_back("row " + std::to_string(i) + ": number " + std::to_string(e.number) + " is outside 0.." +
                               std::to_string(kEffectCount - 1));
            continue;
        }
        if (++seen[static_cast<std::size_t>(e.number)] == 2) problem(e, "number used twice");
        if (e.number != static_cast<int>(i)) problem(e, "stands in row " + std::to_string(i));
        for (const NamedValue& v : e.owns)
            if (!v.key.empty() && !owned.insert(AsciiLowered(v.key)).second)
                problem(e, "named value \"" + std::string(v.key) + "\" owned twice");
    }
    for (int n = 0; n < kEffectCount; ++n)
        if (seen[static_cast<std::size_t>(n)] == 0) problems.push_back("effect " + std::to_string(n) + " is missing");

    // A value a field, a check box or a log slot names.
    auto checkValue = [&](const EffectRow& e, int ev, std::string_view key, const std::string& where) {
        if (ev >= kEffectCount || (ev < 0 && key.empty())) problem(e, where + " names EffectVals" + std::to_string(ev));
        else if (ev < 0 && !owned.count(AsciiLowered(key)))
            problem(e, where + " names \"" + std::string(key) + "\", which no effect owns");
    };

    std::set<std::string> names, items, shortcuts;
    std::set<std::pair<EffectGroup, int>> places;
    for (const EffectRow& e : rows) {
        if (e.name.empty()) problem(e, "no name");
        if (e.menuItem.empty()) problem(e, "no menu item");
        if (e.menuOrder < 1) problem(e, "no place in its menu");
        if (!e.routine && !e.Has(kPanelOnly)) problem(e, "no routine");
        if (!e.logSuffix && !e.Has(kPanelOnly)) problem(e, "no log line");
        if (e.menuLogName.empty() && !e.Has(kMenuKeepsChoice) && !e.Has(kPanelOnly))
            problem(e, "no name for its menu command's log line");

        // The tree's and the menu's log names find an effect, so no two
        // effects may share one.
        std::set<std::string> own;
        for (std::string_view name : {e.name, e.menuLogName})
            if (!name.empty() && own.insert(AsciiLowered(name)).second && !names.insert(AsciiLowered(name)).second)
                problem(e, "name \"" + std::string(name) + "\" used twice");
        if (!e.menuItem.empty() && !items.insert(AsciiLowered(e.menuItem)).second)
            problem(e, "menu item \"" + std::string(e.menuItem) + "\" used twice");
        if (!e.shortcut.empty() && !shortcuts.insert(AsciiLowered(e.shortcut)).second)
            problem(e, "shortcut " + std::string(e.shortcut) + " used twice");
        if (e.menuOrder >= 1 && !places.insert({e.group, e.menuOrder}).second)
            problem(e, "menu place " + std::to_string(e.menuOrder) + " of its group used twice");

        for (const PanelField& f : e.panel.fields)
            for (const PanelValue* v : {&f.value, &f.unpeaked})
                if (v->Used() || v->ev != -1) checkValue(e, v->ev, v->key, "a field");
        if (!e.panel.checkKey.empty()) checkValue(e, -1, e.panel.checkKey, "the check box");
        if (e.logSuffix) {
            for (std::string_view slot : LogTemplateSlots(*e.logSuffix)) {
                const auto ref = EffectLogSlotOf(slot);
                if (!ref) problem(e, "log slot {" + std::string(slot) + "} is unknown");
                else if (!ref->state) checkValue(e, ref->ev, ref->key, "log slot {" + std::string(slot) + "}");
            }
        }
    }
    return problems;
}
