/*
 * Finds effect values by key, reads them from text and moves them in and out of the store. A key
 * leads either to a named value's description or to an index into EffectVals; the text is checked
 * against the value's type before anything is stored. Get and Set then reach the member through
 * the pointer in the description, with long double as the common carrier for all types.
 */
#include "document/effect_store.h"

#include <cfloat>
#include <cmath>

#include "core/number_format.h"
#include "core/text_case.h"

const NamedValue* FindNamedValue(std::string_view key) {
    for (const NamedValue& v : NamedValues())
        if (SameTextNoCase(v.key, key)) return &v;
    return nullptr;
}

std::optional<int> EffectValsIndex(std::string_view key) {
    constexpr std::string_view prefix = "EffectVals";
    // The bare prefix without digits is refused here, so the loop below sees at least one
    // character.
    if (key.size() <= prefix.size() || !SameTextNoCase(key.substr(0, prefix.size()), prefix)) return std::nullopt;
    int n = 0;
    for (char c : key.substr(prefix.size())) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
        // Tested after every digit, so n stays below 66 before the next multiplication and a long
        // run of digits cannot overflow.
        if (n >= kEffectCount) return std::nullopt;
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

void EffectStore::SetDefaults() {
    EffectVals = kEffectValDefaults;
    for (const NamedValue& v : NamedValues()) Set(v, v.builtIn);
}

long double EffectStore::Get(const NamedValue& v) const {
    return std::visit([this](auto m) -> long double { return static_cast<long double>(this->*m); }, v.member);
}

void EffectStore::Set(const NamedValue& v, long double value) {
    std::visit(
        [this, value](auto m) {
            using T = std::remove_reference_t<decltype(this->*m)>;
            // Compared before any truncation, so 0.5 counts as true rather than becoming 0.
            if constexpr (std::is_same_v<T, bool>) {
                this->*m = value != 0;
            } else if constexpr (std::is_floating_point_v<T>) {
                this->*m = static_cast<T>(value);
            } else {
                this->*m = static_cast<T>(static_cast<std::int64_t>(value));
            }
        },
        v.member);
}
