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

// The stored value `d` declares in row e: "EffectVals<n>" or its key.
std::string KeyOf(const EffectRow& e, const DeclaredValue& d) {
    return d.key.empty() ? "EffectVals" + std::to_string(e.number) : std::string(d.key);
}

std::string_view LabelOf(const DeclaredValue& d) {
    return !d.label.empty() ? d.label : d.key.empty() ? std::string_view("Amount") : d.key;
}

std::string_view EffectNameOf(const EffectRow& e) { return e.menuLogName.empty() ? e.name : e.menuLogName; }

std::string Refusal(const EffectRow& e, const DeclaredValue& d, long double value) {
    return RangeRefusal(EffectNameOf(e), LabelOf(d), value, d.range, d.show);
}

// The row that declares the stored value `key`, and the declaration.
struct Owner {
    const EffectRow* row = nullptr;
    const DeclaredValue* value = nullptr;
};
Owner OwnerOf(std::string_view key) {
    const auto n = EffectValsIndex(key);
    for (const EffectRow& e : EffectTable())
        for (const DeclaredValue& d : e.declared)
            if (d.declared && (n ? d.key.empty() && e.number == *n : !d.key.empty() && SameTextNoCase(d.key, key)))
                return {&e, &d};
    return {};
}

long double StoredValue(const EffectStore& store, const EffectRow& e, const DeclaredValue& d) {
    return d.key.empty() ? store.EffectVals.at(static_cast<std::size_t>(e.number)) : store.Get(d.key);
}

}  // namespace

std::string RangeRefusal(std::string_view effect, std::string_view label, long double value, const ValueRange& range,
                         PanelShow show) {
    return RangeRefusalText(effect, label, NumberText(value, show), RangeText(range, show), AdviceText(range, show));
}

std::optional<std::string> CheckStoredValue(std::string_view key, long double value) {
    const Owner o = OwnerOf(key);
    if (!o.value || !o.value->HasRange() || o.value->range.Accepts(value)) return std::nullopt;
    return Refusal(*o.row, *o.value, value);
}

std::optional<std::string> CheckEffectValues(const EffectStore& store, int n) {
    const EffectRow* e = EffectRowOf(n);
    if (!e) return std::nullopt;
    // What the routine reads, each against the range its owner declares; a
    // refusal is in the words of the effect that was to run, or of the
    // effect whose own value it is.
    for (std::size_t k = 0; k < e->readCount; ++k) {
        const ValueRef& read = e->reads[k];
        const DeclaredValue* d = DeclarationOf(read);
        if (!d || !d->HasRange()) continue;
        const long double v =
            read.ev >= 0 ? store.EffectVals.at(static_cast<std::size_t>(read.ev)) : store.Get(read.key);
        if (!d->range.Accepts(v)) return Refusal(read.ev >= 0 ? *EffectRowOf(read.ev) : *e, *d, v);
    }
    return std::nullopt;
}

std::vector<std::string> ValueRangeTexts() {
    std::vector<std::string> texts;
    for (const EffectRow& e : EffectTable())
        for (const DeclaredValue& d : e.declared) {
            if (!d.declared || !d.HasRange()) continue;
            const std::string advice = AdviceText(d.range, d.show);
            texts.push_back(KeyOf(e, d) + " (" + std::string(EffectNameOf(e)) + ": " + std::string(LabelOf(d)) +
                            "): " + RangeText(d.range, d.show) + (advice.empty() ? "" : "; advised: " + advice));
        }
    return texts;
}

std::vector<StoredValueRefusal> RefusedStoredValues(const EffectStore& store) {
    std::vector<StoredValueRefusal> refused;
    for (const EffectRow& e : EffectTable())
        for (const DeclaredValue& d : e.declared) {
            if (!d.declared || !d.HasRange()) continue;
            const long double v = StoredValue(store, e, d);
            if (!d.range.Accepts(v)) refused.push_back({KeyOf(e, d), Refusal(e, d, v)});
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
