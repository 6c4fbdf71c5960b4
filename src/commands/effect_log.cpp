#include "commands/effect_log.h"

#include "effects/texture_model.h"
#include "gradients/gradient_designer.h"

#include "commands/effect_table.h"
#include "core/number_format.h"
#include "core/pixel_math.h"
#include "commands/session.h"
#include "commands/catalogue.h"
#include "commands/value_ranges.h"
#include "document/effect_store.h"
#include "log/log_template.h"

#include <climits>
#include <vector>

std::string BoolText(bool b) { return b ? "True" : "False"; }

namespace {

using D = const Session&;
using Suffix = std::string (*)(D);

// The index is not checked here; WriteSlot passes only numbers that EffectValsSlot has found to be
// from 0 to kEffectCount - 1.
std::string Ev(D d, int n) { return std::to_string(d.Params.EffectVals[static_cast<std::size_t>(n)]); }
// Files always use '.' as the decimal separator.
std::string Float(long double v) { return FormatGeneral15(v, '.'); }
std::string Fixed(long double v) { return FormatFixed2(v, '.'); }
std::string I(std::int64_t v) { return std::to_string(v); }

std::string TextureSource(D d) { return d.Texture.Source(); }
TColor TintColour(D d) { return d.TintColour; }
GradientLogTexts GradientTexts(D d) { return GradientLogTextsOf(d.Gradient); }

// --- The slots of the effects' templates ---------------------------------------
//
// "E6" is EffectVals[6]; "K:Key" a named value of the store written as K
// says (I whole number, R rounded to a whole number, F 15-digit float, X two
// decimals, B True/False); the other names are document state.  Reading
// with no target only checks the text.

const NamedValue& Named(std::string_view key) { return *FindNamedValue(key); }

// The range is tested on the wider parsed value, before the cast: 2147483648 is refused instead of
// wrapping to a negative number. On failure `out` keeps its old value.
bool ReadInt(std::string_view text, std::int32_t* out) {
    const auto v = LogInteger(text);
    if (!v || *v < INT32_MIN || *v > INT32_MAX) return false;
    if (out) *out = static_cast<std::int32_t>(*v);
    return true;
}
bool ReadColour(std::string_view text, TColor* out) {
    const auto c = LogColour(text);
    if (!c) return false;
    if (out) *out = *c;
    return true;
}
bool ReadFloat(std::string_view text, long double* out) {
    const auto v = ParseFloat(text, '.');
    if (!v) return false;
    if (out) *out = *v;
    return true;
}

// The kind letter decides how much of the value survives in the log: 2.7 is written as 2 by I,
// which cuts the fraction off, and as 3 by R. R sends a tie to the even neighbour, so 2.5 gives 2.
// A letter not listed is written like I.
std::string WriteNamed(D d, char kind, std::string_view key) {
    const long double v = d.Params.Get(Named(key));
    switch (kind) {
        case 'F': return Float(v);
        case 'X': return Fixed(v);
        case 'B': return BoolText(v != 0);
        case 'R': return I(RoundHalfEven(v));
        default: return I(static_cast<std::int64_t>(v));
    }
}

bool ReadNamed(std::string_view text, char kind, std::string_view key, EffectLogTarget* t) {
    long double v = 0;
    if (kind == 'B') {
        const auto b = LogBool(text);
        if (!b) return false;
        v = *b ? 1 : 0;
    } else if (kind == 'I' || kind == 'R') {
        std::int32_t i = 0;
        if (!ReadInt(text, &i)) return false;
        v = i;
    } else if (!ReadFloat(text, &v)) {
        return false;
    }
    if (t) t->doc.Params.Set(Named(key), v);
    return true;
}

// The sine waves' value: ", Peaks " or ", WaveLength " by the Use Peaks box.
std::string WriteSine(D d, bool ud) {
    return d.UsePeaks ? ", Peaks " + Float(d.Params.Get(ud ? "UDPeakVal" : "LRPeakVal"))
                      : ", WaveLength " + Float(d.Params.Get(ud ? "UDWavVal" : "LRWavVal"));
}
bool ReadSine(std::string_view text, bool ud, EffectLogTarget* t) {
    for (const bool peaks : {true, false}) {
        const std::string_view label = peaks ? ", Peaks " : ", WaveLength ";
        if (text.substr(0, label.size()) != label) continue;
        long double v = 0;
        if (!ReadFloat(text.substr(label.size()), &v)) return false;
        if (t) {
            t->doc.UsePeaks = peaks;
            t->doc.Params.Set(peaks ? (ud ? "UDPeakVal" : "LRPeakVal") : (ud ? "UDWavVal" : "LRWavVal"), v);
        }
        return true;
    }
    return false;
}

// One document-state slot. `write` and `read` must agree on the text, and `read` must accept a
// null target, because matching calls it that way.
struct StateSlot {
    std::string_view name;
    std::string (*write)(D);
    bool (*read)(std::string_view text, EffectLogTarget* t);
};

const StateSlot kStateSlots[] = {
    {"Pen", [](D d) { return ColourText(d.PenColor); },
     [](std::string_view x, EffectLogTarget* t) { return ReadColour(x, t ? &t->doc.PenColor : nullptr); }},
    {"Brush", [](D d) { return ColourText(d.BrushColor); },
     [](std::string_view x, EffectLogTarget* t) { return ReadColour(x, t ? &t->doc.BrushColor : nullptr); }},
    // The colour dialog of Tint answers with the colour recorded.
    {"Tint", [](D d) { return ColourText(TintColour(d)); },
     [](std::string_view x, EffectLogTarget* t) {
         TColor c = 0;
         if (!ReadColour(x, &c)) return false;
         if (t) t->colourAnswer = c;
         return true;
     }},
    // Trace: the pen colour when its box is checked, else black.
    {"Trace", [](D d) { return ColourText(d.Params.Get("TrUseVal") != 0 ? d.PenColor : 0); },
     [](std::string_view x, EffectLogTarget* t) {
         TColor c = 0;
         if (!ReadColour(x, &c)) return false;
         if (t) {
             t->doc.Params.Set("TrUseVal", c != 0);
             if (c != 0) t->doc.PenColor = c;
         }
         return true;
     }},
    {"Wrap", [](D d) { return BoolText(d.WrapAround); },
     [](std::string_view x, EffectLogTarget* t) {
         const auto b = LogBool(x);
         if (b && t) t->doc.WrapAround = *b;
         return b.has_value();
     }},
    {"SineUD", [](D d) { return WriteSine(d, true); },
     [](std::string_view x, EffectLogTarget* t) { return ReadSine(x, true, t); }},
    {"SineLR", [](D d) { return WriteSine(d, false); },
     [](std::string_view x, EffectLogTarget* t) { return ReadSine(x, false, t); }},
    // Map Texture's dialog takes the texture from where the line says.
    {"Texture", [](D d) { return TextureSource(d); },
     [](std::string_view x, EffectLogTarget* t) {
         const bool known =
             x == "Use Buffer" || x == "Use Current Texture" || (x.size() > 9 && x.substr(0, 9) == "Use File ");
         if (known && t) t->textureSource = std::string(x);
         return known;
     }},
    // The gradient designer's texts, set in the designer when it shows.
    {"GWidth", [](D d) { return GradientTexts(d).width; },
     [](std::string_view x, EffectLogTarget* t) {
         if (t) t->Gradient().width = std::string(x);
         return true;
     }},
    {"GHeight", [](D d) { return GradientTexts(d).height; },
     [](std::string_view x, EffectLogTarget* t) {
         if (t) t->Gradient().height = std::string(x);
         return true;
     }},
    {"GStyle", [](D d) { return GradientTexts(d).style; },
     [](std::string_view x, EffectLogTarget* t) {
         if (t) t->Gradient().style = std::string(x);
         return true;
     }},
    {"GFrom", [](D d) { return ColourText(GradientTexts(d).beginColour); },
     [](std::string_view x, EffectLogTarget* t) { return ReadColour(x, t ? &t->Gradient().beginColour : nullptr); }},
    {"GTo", [](D d) { return ColourText(GradientTexts(d).endColour); },
     [](std::string_view x, EffectLogTarget* t) { return ReadColour(x, t ? &t->Gradient().endColour : nullptr); }},
    {"GAngle", [](D d) { return GradientTexts(d).angle; },
     [](std::string_view x, EffectLogTarget* t) {
         if (t) t->Gradient().angle = std::string(x);
         return true;
     }},
};

// "E6" -> 6, else -1.
int EffectValsSlot(std::string_view name) {
    if (name.size() < 2 || name[0] != 'E') return -1;
    const auto n = LogInteger(name.substr(1));
    return n && *n >= 0 && *n < EffectCount() ? static_cast<int>(*n) : -1;
}

// Tries the number form, then the "K:Key" form, then the state table. "F:Key" is split into kind F
// and key "Key". An unknown name yields an empty text.
std::string WriteSlot(D d, std::string_view name) {
    if (const int n = EffectValsSlot(name); n >= 0) return Ev(d, n);
    if (name.size() > 2 && name[1] == ':') return WriteNamed(d, name[0], name.substr(2));
    for (const StateSlot& s : kStateSlots)
        if (s.name == name) return s.write(d);
    return {};
}

// The tests come in the same order as in WriteSlot, so a name means the same in both directions.
// An unknown name fails here, which keeps the whole line from matching.
bool ReadSlot(std::string_view name, std::string_view text, EffectLogTarget* t) {
    if (const int n = EffectValsSlot(name); n >= 0)
        return ReadInt(text, t ? &t->doc.Params.EffectVals[static_cast<std::size_t>(n)] : nullptr);
    if (name.size() > 2 && name[1] == ':') return ReadNamed(text, name[0], name.substr(2), t);
    for (const StateSlot& s : kStateSlots)
        if (s.name == name) return s.read(text, t);
    return false;
}

}  // namespace

std::string_view EffectLogSuffixTemplate(int n) {
    const EffectRow* e = EffectRowOf(n);
    return e && e->logSuffix ? *e->logSuffix : std::string_view{};
}

// Classifies a slot name without needing a session: an EffectVals index, a named value's key, or
// document state. Unlike WriteNamed, it refuses a kind letter outside I, R, F, X and B.
std::optional<EffectLogSlotRef> EffectLogSlotOf(std::string_view slot) {
    if (const int n = EffectValsSlot(slot); n >= 0) return EffectLogSlotRef{n, {}, false};
    if (slot.size() > 2 && slot[1] == ':') {
        if (std::string_view("IRFXB").find(slot[0]) == std::string_view::npos) return std::nullopt;
        return EffectLogSlotRef{-1, slot.substr(2), false};
    }
    for (const StateSlot& s : kStateSlots)
        if (s.name == slot) return EffectLogSlotRef{-1, {}, true};
    return std::nullopt;
}

namespace {

// Whether effect n logs a line at all (Scroll does not).
bool LogsLine(int n) {
    const EffectRow* e = EffectRowOf(n);
    // kOwnLogLine is deliberately not tested: that flag only holds back the line in
    // RunMenuCommand, while Apply still writes one for such an effect.
    return e && !e->Has(kPanelOnly);
}

}  // namespace

// The caller supplies the name because one effect can be logged under its table name or its menu
// log name. The texts are collected in slot order, which is the order the template is filled in.
std::optional<std::string> EffectLogLine(const Session& doc, int n, std::string_view name) {
    if (!LogsLine(n)) return std::nullopt;
    const std::string_view suffix = EffectLogSuffixTemplate(n);
    std::vector<std::string> texts;
    for (std::string_view slot : LogTemplateSlots(suffix)) texts.push_back(WriteSlot(doc, slot));
    return std::string(name) + FillLogTemplate(suffix, texts);
}

std::optional<EffectLogMatch> MatchEffectLogLine(std::string_view line) {
    std::optional<EffectLogMatch> best;
    for (const EffectInfo& e : EffectTable()) {
        if (!LogsLine(e.number)) continue;
        for (const std::string_view name : {e.name, e.menuLogName}) {
            if (name.empty() || line.substr(0, name.size()) != name) continue;
            if (best && best->name.size() >= name.size()) continue;
            const std::string_view suffix = EffectLogSuffixTemplate(e.number);
            const auto texts = MatchLogTemplate(suffix, line.substr(name.size()));
            if (!texts) continue;
            const auto slots = LogTemplateSlots(suffix);
            bool ok = true;
            for (std::size_t i = 0; i < slots.size() && ok; ++i) ok = ReadSlot(slots[i], (*texts)[i], nullptr);
            if (ok) best = EffectLogMatch{e.number, std::string(name), *texts};
        }
    }
    return best;
}

// Expects a match from MatchEffectLogLine, whose texts have already passed the same readers; that
// is why the results are ignored here. It only stores settings and selects the effect, and does
// not run it.
void ApplyEffectLogMatch(const EffectLogMatch& match, EffectLogTarget& target) {
    const auto slots = LogTemplateSlots(EffectLogSuffixTemplate(match.n));
    for (std::size_t i = 0; i < slots.size() && i < match.texts.size(); ++i)
        ReadSlot(slots[i], match.texts[i], &target);
    target.doc.CurrentEffect = match.n;
    target.doc.EffectLogName = match.name;
}

std::optional<std::string> EffectLogMatchRefusal(const EffectLogMatch& match) {
    const auto slots = LogTemplateSlots(EffectLogSuffixTemplate(match.n));
    for (std::size_t i = 0; i < slots.size() && i < match.texts.size(); ++i) {
        const std::string_view slot = slots[i];
        const std::string& text = match.texts[i];
        std::optional<std::string> refusal;
        if (const int n = EffectValsSlot(slot); n >= 0) {
            std::int32_t v = 0;
            if (ReadInt(text, &v)) refusal = CheckStoredValue("EffectVals" + std::to_string(n), v);
        } else if (slot.size() > 2 && slot[1] == ':' && slot[0] != 'B') {
            long double v = 0;
            std::int32_t i32 = 0;
            const bool whole = slot[0] == 'I' || slot[0] == 'R';
            if (whole ? ReadInt(text, &i32) : ReadFloat(text, &v))
                refusal = CheckStoredValue(slot.substr(2), whole ? i32 : v);
        }
        if (refusal) return refusal;
    }
    return std::nullopt;
}

void WriteEffectLogLine(Session& doc) {
    if (!doc.Logging()) return;
    // The slots are read from the session now, after the routine has run, so the line shows the
    // values as the routine left them.
    if (const auto line = EffectLogLine(doc, doc.CurrentEffect, doc.EffectLogName)) doc.WriteLogLine(*line);
}
