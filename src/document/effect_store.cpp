#include "document/effect_store.h"

#include <cfloat>
#include <cmath>
#include <stdexcept>

#include "core/number_format.h"
#include "core/text_case.h"

const NamedValue* FindNamedValue(std::string_view key) {
    for (const NamedValue& v : NamedValues())
        if (SameTextNoCase(v.key, key)) return &v;
    return nullptr;
}

std::optional<int> EffectValsIndex(std::string_view key) {
    constexpr std::string_view prefix = "EffectVals";
    if (key.size() <= prefix.size() || !SameTextNoCase(key.substr(0, prefix.size()), prefix)) return std::nullopt;
    int n = 0;
    for (char c : key.substr(prefix.size())) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
        if (n >= static_cast<int>(TheEffectStoreLayout().effectDefaults.size())) return std::nullopt;
    }
    return n;
}

ValueReading ReadValueText(std::string_view text, ValueType type, ValueText form, char decimal) {
    ValueReading r;
    // The whole form is already held to 32 bits by its parser, so the type plays no part.
    if (form == ValueText::Whole) {
        const auto v = ParseInt32(text);
        if (!v) r.problem = ValueTextProblem::NotInteger;
        else r.value = *v;
        return r;
    }
    const auto v = ParseFloat(text, decimal);
    if (!v) {
        r.problem = ValueTextProblem::NotNumber;
        return r;
    }
    bool fits = true;
    switch (type) {
        case ValueType::Float32: fits = std::fabs(*v) <= FLT_MAX; break;
        // The one double, the wave phase, is a whole number of degrees to
        // the panel, the log and the settings file: it must round to 32 bits.
        case ValueType::Float64: fits = *v >= -2147483648.5L && *v < 2147483647.5L; break;
        case ValueType::Bool: break;
        case ValueType::Int32:
        // Both bounds are excluded, as the fraction is dropped later: -2147483648.9 still fits.
        case ValueType::Colour: fits = *v > -2147483649.0L && *v < 2147483648.0L; break;
    }
    if (!fits) r.problem = ValueTextProblem::OutOfRange;
    else r.value = *v;
    return r;
}

ValueText TextFormOf(ValueType type) {
    return type == ValueType::Float32 || type == ValueType::Float64 ? ValueText::Decimal : ValueText::Whole;
}

std::span<const NamedValue> NamedValues() { return TheEffectStoreLayout().named; }

long double StoredAs(ValueType type, long double value) {
    switch (type) {
        case ValueType::Bool: return value != 0 ? 1 : 0;
        case ValueType::Float32: return static_cast<float>(value);
        case ValueType::Float64: return static_cast<double>(value);
        case ValueType::Int32: return static_cast<std::int32_t>(static_cast<std::int64_t>(value));
        case ValueType::Colour: return static_cast<std::uint32_t>(static_cast<std::int64_t>(value));
    }
    return value;
}

void EffectStore::SetDefaults() {
    const EffectStoreLayout& layout = TheEffectStoreLayout();
    EffectVals = layout.effectDefaults;
    named_.assign(layout.named.size(), 0);
    for (const NamedValue& v : layout.named) Set(v, v.builtIn);
}

long double EffectStore::Get(const NamedValue& v) const { return named_.at(v.slot); }

void EffectStore::Set(const NamedValue& v, long double value) { named_.at(v.slot) = StoredAs(v.type, value); }

namespace {

const NamedValue& Described(std::string_view key) {
    if (const NamedValue* v = FindNamedValue(key)) return *v;
    throw std::out_of_range("no stored value is named " + std::string(key));
}

}  // namespace

long double EffectStore::Get(std::string_view key) const { return Get(Described(key)); }

void EffectStore::Set(std::string_view key, long double value) { Set(Described(key), value); }
