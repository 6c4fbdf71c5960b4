#include "commands/value_ranges.h"

#include <cmath>

#include "core/number_format.h"
#include "core/text_case.h"

namespace {

std::string NumberText(long double v, PanelShow show) {
    switch (show) {
        case PanelShow::Fixed2: return FormatFixed2(v);
        case PanelShow::General15: return FormatGeneral15(v);
        case PanelShow::Int:
        case PanelShow::Rounded: break;
    }
    if (!std::isfinite(v)) return FormatGeneral15(v);
    return std::to_string(static_cast<long long>(std::llround(v)));
}

std::string RangeText(const ValueRange& r, PanelShow show) {
    const bool low = r.lo > -ValueRange::kNoLimit, high = r.hi < ValueRange::kNoLimit;
    const bool whole = show == PanelShow::Int || show == PanelShow::Rounded;
    std::string text;
    if (low && high) text = NumberText(r.lo, show) + " - " + NumberText(r.hi, show);
    else if (low) text = NumberText(r.lo, show) + " or more";
    else if (high) text = "at most " + NumberText(r.hi, show);
    else text = whole ? "any whole number" : "any number";
    if (r.nonZero) text += " but 0";
    return text;
}

std::string AdviceText(const ValueRange& r, PanelShow show) {
    if (!r.advised.empty()) return std::string(r.advised);
    if (r.adviseHi > r.adviseLo) return NumberText(r.adviseLo, show) + " - " + NumberText(r.adviseHi, show);
    return {};
}

// The stored value `limit` names in row e: "EffectVals<n>" or its key.
std::string KeyOf(const EffectRow& e, const ValueLimit& limit) {
    return limit.key.empty() ? "EffectVals" + std::to_string(e.number) : std::string(limit.key);
}

// The panel field that shows the value: its label and how it shows numbers.
struct Shown {
    std::string_view label;
    PanelShow show = PanelShow::Int;
};
Shown FieldOf(const EffectRow& e, const ValueLimit& limit) {
    for (const PanelField& f : e.panel.fields) {
        for (const auto& [v, label] : {std::pair{f.value, f.label}, std::pair{f.unpeaked, f.unpeakedLabel}}) {
            const bool same = limit.key.empty() ? v.ev == e.number : SameTextNoCase(v.key, limit.key);
            if (v.Used() && same) return {label, v.show};
        }
    }
    return {limit.key.empty() ? std::string_view("Amount") : limit.key, PanelShow::Int};
}

std::string_view EffectNameOf(const EffectRow& e) { return e.menuLogName.empty() ? e.name : e.menuLogName; }

std::string Refusal(const EffectRow& e, const ValueLimit& limit, long double value) {
    const Shown f = FieldOf(e, limit);
    return RangeRefusal(EffectNameOf(e), f.label, value, limit.range, f.show);
}

long double StoredValue(const EffectStore& store, const EffectRow& e, const ValueLimit& limit) {
    if (limit.key.empty()) return store.EffectVals[static_cast<std::size_t>(e.number)];
    const NamedValue* v = FindNamedValue(limit.key);
    return v ? store.Get(*v) : 0;
}

// The range the owner of a value declares, or nullptr.
const ValueLimit* DeclaredLimit(const ValueRef& read) {
    for (const EffectRow& e : EffectTable())
        for (const ValueLimit& limit : e.limits) {
            if (!limit.Used()) continue;
            if (read.ev >= 0 ? limit.key.empty() && e.number == read.ev : SameTextNoCase(limit.key, read.key))
                return &limit;
        }
    return nullptr;
}

// A value several effects read (SBlurReps) is refused in the words of the
// row that owns it.
bool Owns(const EffectRow& e, std::string_view key) {
    for (const NamedValue& v : e.owns)
        if (!v.key.empty() && SameTextNoCase(v.key, key)) return true;
    return false;
}

}  // namespace

std::string RangeRefusal(std::string_view effect, std::string_view label, long double value, const ValueRange& range,
                         PanelShow show) {
    return RangeRefusalText(effect, label, NumberText(value, show), RangeText(range, show), AdviceText(range, show));
}

std::optional<std::string> CheckStoredValue(std::string_view key, long double value) {
    for (const EffectRow& e : EffectTable())
        for (const ValueLimit& limit : e.limits)
            if (limit.Used() && !limit.key.empty() && Owns(e, limit.key) && SameTextNoCase(limit.key, key))
                return limit.range.Accepts(value) ? std::nullopt : std::optional(Refusal(e, limit, value));
    for (const EffectRow& e : EffectTable())
        for (const ValueLimit& limit : e.limits)
            if (limit.Used() && SameTextNoCase(KeyOf(e, limit), key))
                return limit.range.Accepts(value) ? std::nullopt : std::optional(Refusal(e, limit, value));
    return std::nullopt;
}

std::optional<std::string> CheckEffectValues(const EffectStore& store, int n) {
    const EffectRow* e = EffectRowOf(n);
    if (!e) return std::nullopt;
    // What the routine reads, each against the range its owner declares; a
    // refusal is in the words of the effect that was to run.
    for (std::size_t k = 0; k < e->readCount; ++k) {
        const ValueRef& read = e->reads[k];
        const ValueLimit* limit = DeclaredLimit(read);
        if (!limit) continue;
        const long double v =
            read.ev >= 0 ? store.EffectVals.at(static_cast<std::size_t>(read.ev)) : store.Get(read.key);
        if (!limit->range.Accepts(v)) {
            if (read.ev >= 0 && read.ev != e->number) return Refusal(*EffectRowOf(read.ev), *limit, v);
            return Refusal(*e, *limit, v);
        }
    }
    return std::nullopt;
}

std::vector<std::string> ValueRangeTexts() {
    std::vector<std::string> texts;
    for (const EffectRow& e : EffectTable())
        for (const ValueLimit& limit : e.limits) {
            if (!limit.Used()) continue;
            const Shown f = FieldOf(e, limit);
            const std::string advice = AdviceText(limit.range, f.show);
            texts.push_back(KeyOf(e, limit) + " (" + std::string(EffectNameOf(e)) + ": " + std::string(f.label) +
                            "): " + RangeText(limit.range, f.show) + (advice.empty() ? "" : "; advised: " + advice));
        }
    return texts;
}

std::vector<StoredValueRefusal> RefusedStoredValues(const EffectStore& store) {
    std::vector<StoredValueRefusal> refused;
    for (const EffectRow& e : EffectTable())
        for (const ValueLimit& limit : e.limits) {
            if (!limit.Used()) continue;
            const std::string key = KeyOf(e, limit);
            bool seen = false;  // a value two rows read (SBlurReps) once
            for (const StoredValueRefusal& r : refused) seen = seen || r.key == key;
            if (seen) continue;
            if (auto message = CheckStoredValue(key, StoredValue(store, e, limit)))
                refused.push_back({key, std::move(*message)});
        }
    return refused;
}

std::string ResetRefusedValues(EffectStore& store) {
    std::string text;
    for (const StoredValueRefusal& r : RefusedStoredValues(store)) {
        if (const auto n = EffectValsIndex(r.key))
            store.EffectVals[static_cast<std::size_t>(*n)] =
                TheEffectStoreLayout().effectDefaults[static_cast<std::size_t>(*n)];
        else if (const NamedValue* v = FindNamedValue(r.key)) store.Set(*v, v->builtIn);
        text += (text.empty() ? "" : "\n") + r.message;
    }
    return text;
}
