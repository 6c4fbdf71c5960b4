/*
 * Builds the text that records an effect and its settings. EffectLogLine starts from the name it
 * is given and appends the suffix that kSuffixes holds for the number, and WriteEffectLogLine does
 * this for the document's current effect when logging is on. The suffix functions read the
 * document's stored parameters, so they must run after the panel's fields have been stored.
 * Texture and gradient details come through the hooks in LogHooks, with fallback texts when a hook
 * is empty.
 */
#include "effects/effect_log.h"

#include "effects/texture_model.h"
#include "gradients/gradient_designer.h"

#include "core/number_format.h"
#include "core/pixel_math.h"
#include "document/working_document.h"
#include "effects/effect_store.h"

std::string BoolText(bool b) { return b ? "True" : "False"; }

// Returns the one shared object, so a hook assigned through this reference changes later log lines
// throughout the program.
EffectLogHooks& LogHooks() {
    // Connected from the start, so no front end can forget to connect them.
    static EffectLogHooks hooks{&TextureSourceText, &GradientLogTextsOf};
    return hooks;
}

namespace {

using D = const WorkingDocument&;
using Suffix = std::string (*)(D);

// Indexes without a bounds check; the numbers passed are the fixed ones written in kSuffixes.
std::string Ev(D d, int n) { return std::to_string(d.Params.EffectVals[static_cast<std::size_t>(n)]); }
// Files always use '.' as the decimal separator.
std::string Float(long double v) { return FormatGeneral15(v, '.'); }
std::string Fixed(long double v) { return FormatFixed2(v, '.'); }
std::string I(std::int64_t v) { return std::to_string(v); }
std::string PenBrush(D d) { return "Pen " + ColourText(d.PenColor) + ", Brush " + ColourText(d.BrushColor); }

// Calling an empty std::function throws, so the hook is tested first.
std::string TextureSource(D d) {
    const auto& hook = LogHooks().textureSource;
    return hook ? hook(d) : "Use Current Texture";
}
TColor TintColour(D d) { return d.TintColour; }
// Without a hook the struct's own member defaults are logged, such as width 256 and angle 0.
GradientLogTexts GradientTexts(D d) {
    const auto& hook = LogHooks().gradientTexts;
    return hook ? hook(d) : GradientLogTexts{};
}

// UsePeaks decides which of the two measures is recorded, as only one is logged. With the built-in
// height, effect 15 ends in ", Height 50, Wrap = " and the flag.
std::string SineWave(D d, int n, float peaks, float wave) {
    const std::string value = d.UsePeaks ? ", Peaks " + Float(peaks) : ", WaveLength " + Float(wave);
    return value + ", Height " + Ev(d, n) + ", Wrap = " + BoolText(d.WrapAround);
}

// The suffix is a plain function pointer, so the lambdas in the table must not capture anything;
// all they need comes from the document.
struct SuffixRow {
    int n;
    Suffix suffix;
};

// Effects not listed log their name alone.
const SuffixRow kSuffixes[] = {
    {6, [](D d) { return ", Lightness " + Ev(d, 6); }},
    {13, [](D d) { return ", Blurriness " + Ev(d, 13); }},
    {15, [](D d) { return SineWave(d, 15, d.Params.UDPeakVal, d.Params.UDWavVal); }},
    {16, [](D d) { return SineWave(d, 16, d.Params.LRPeakVal, d.Params.LRWavVal); }},
    {17,
     [](D d) {
         // This effect has no height of its own in EffectVals: it reads those of effects 15 and
         // 16, so changing either sine wave's height changes this line too. The built-in values
         // give 50 and 64.
         return ", U/D Peaks " + Float(d.Params.UDPeakVal) + ", U/D Height " + Ev(d, 15) + ", L/R Peaks " +
                Float(d.Params.LRPeakVal) + ", L/R Height " + Ev(d, 16);
     }},
    {18, [](D d) { return ", Looseness " + Ev(d, 18); }},
    {19, [](D d) { return ", Magnification " + Fixed(d.Params.FishVal); }},
    {21, [](D d) { return ", Thickness " + Ev(d, 21); }},
    {22, [](D d) { return ", Size Difference " + Ev(d, 22); }},
    {23, [](D d) { return ", Size of Cell " + Ev(d, 23); }},
    {24, [](D d) { return ", Size of Circle " + Ev(d, 24); }},
    {25, [](D d) { return ", Noisiness " + Ev(d, 25); }},
    {26, [](D d) { return ", Scatterosity " + Ev(d, 26); }},
    {27, [](D d) { return ", SwizzleWidth " + Ev(d, 27); }},
    {28, [](D d) { return ", Brightness " + Ev(d, 28) + ", " + TextureSource(d); }},
    {29,
     [](D d) {
         return ", Graininess " + Ev(d, 29) + ", Scale " + Float(d.Params.ScaleVal) + ", Turbulence " +
                Float(d.Params.TurbVal);
     }},
    {30, [](D d) { return ", Bits " + Ev(d, 30); }},
    {34, [](D d) { return ", Color " + ColourText(TintColour(d)); }},
    {37, [](D d) { return ", " + PenBrush(d); }},
    {43, [](D d) { return ", Angle " + Ev(d, 43); }},
    {46, [](D d) { return ", Size of Cell " + Ev(d, 46); }},
    {47, [](D d) { return ", Number of Bars " + Ev(d, 47); }},
    {48,
     [](D d) {
         // Fetched once into a local copy, so all six parts of the line come from the same call of
         // the hook.
         const GradientLogTexts g = GradientTexts(d);
         return ", Width " + g.width + ", Height " + g.height + ", Gradient " + g.style + ", From Color " +
                ColourText(g.beginColour) + ", To Color " + ColourText(g.endColour) + ", Angle " + g.angle;
     }},
    {49, [](D d) { return ", % of Gradient " + Ev(d, 49); }},
    {50, [](D d) { return ", % of Buffer " + Ev(d, 50); }},
    {51, [](D d) { return ", Edge Size " + Ev(d, 51) + ", " + PenBrush(d); }},
    {52, [](D d) { return ", Graininess " + Ev(d, 52); }},
    {53,
     [](D d) {
         // The left/right amount sits in EffectVals under the effect's number, while up/down has a
         // named field for each of effects 53 and 54. SBlurReps is shared, so both lines show the
         // same repetitions.
         return ", Left/Right " + Ev(d, 53) + ", Up/Down " + I(d.Params.UDSBlurBuf) + ", Repetitions " +
                I(d.Params.SBlurReps);
     }},
    {54,
     [](D d) {
         return ", Left/Right " + Ev(d, 54) + ", Up/Down " + I(d.Params.UDSBlurSelf) + ", Repetitions " +
                I(d.Params.SBlurReps);
     }},
    {55, [](D d) { return ", Left/Right " + Ev(d, 55) + ", Up/Down " + I(d.Params.UDWatBuf); }},
    {56, [](D d) { return ", Left/Right " + Ev(d, 56) + ", Up/Down " + I(d.Params.UDWatSelf); }},
    {57,
     [](D d) {
         const EffectStore& p = d.Params;
         // The colour is the document's pen colour, not an effect parameter.
         return ", Colors: " + ColourText(d.PenColor) + ", Radius " + Ev(d, 57) + ", Spokes " + I(p.NovaSpok) +
                ", Hue " + I(p.NovaHue) + ", X Pos: " + I(p.NovaX) + ", Y Pos: " + I(p.NovaY);
     }},
    {58,
     [](D d) {
         const EffectStore& p = d.Params;
         // Only the azimuth is in EffectVals; the other three are named values.
         return ", Azimuth " + Ev(d, 58) + ", Elevation " + I(p.HytEl) + ", Depth " + I(p.HytDp) + ", BumpMap " +
                BoolText(p.HytBm);
     }},
    {59, [](D d) { return ", Amount " + Ev(d, 59); }},
    {60, [](D d) { return ", Amount " + Ev(d, 60); }},
    {61,
     [](D d) {
         // When TrUseVal is off, colour 0, which is black, is recorded whatever the pen colour is.
         return ", Intensity " + Ev(d, 61) + ", Color: " + ColourText(d.Params.TrUseVal ? d.PenColor : 0);
     }},
    {62, [](D d) { return ", Amount " + Ev(d, 62); }},
    {63, [](D d) { return ", Amount " + Ev(d, 63); }},
    {64,
     [](D d) {
         const EffectStore& p = d.Params;
         // The phase is stored as a double but logged as a whole number, with halves going to the
         // even neighbour: 8.5 gives 8 and 9.5 gives 10.
         return ", Amplitude " + Ev(d, 64) + ", Wave Length " + I(p.WvLenVal) + ", Phase " +
                I(RoundHalfEven(p.WvPhsVal)) + ", Reflective " + BoolText(p.WvRflVal);
     }},
    {65,
     [](D d) {
         return ", Angle " + Ev(d, 65) + ", Pinch " + Fixed(d.Params.WhPchVal) + ", Radius " +
                Fixed(d.Params.WhRadVal);
     }},
};

}  // namespace

std::optional<std::string> EffectLogLine(const WorkingDocument& doc, int n, std::string_view name) {
    // Also keeps numbers outside the catalogue away from the table search, so they yield no line
    // rather than a bare name.
    if (n < 0 || n >= kEffectCount || n == 45) return std::nullopt;
    std::string line(name);
    // The search goes on after a match, so a number listed twice would get both suffixes. With the
    // name "Gaussian Blur" and the built-in value, effect 13 gives "Gaussian Blur, Blurriness 2".
    for (const SuffixRow& row : kSuffixes)
        if (row.n == n) line += row.suffix(doc);
    return line;
}

void WriteEffectLogLine(WorkingDocument& doc) {
    // Tested first, so no text is built and no hook is called while logging is off.
    if (!doc.Logging()) return;
    if (const auto line = EffectLogLine(doc, doc.CurrentEffect, doc.EffectLogName)) doc.WriteLogLine(*line);
}
