/*
 * Holds the built-in effect parameters and moves values between text, long double and the typed
 * fields of EffectStore. One table ties each named value to its type, default and member, and
 * lookup, defaults, Get and Set all work from its rows. ReadValueText checks a number's range for
 * its type; Set does not, so text has to be read and checked before it is stored.
 */
#include "effects/effect_store.h"

#include <cfloat>
#include <cmath>

#include "core/number_format.h"
#include "core/text_case.h"

namespace {

using S = EffectStore;
// The ValueType must agree with the member's C++ type: ReadValueText picks its range test by the
// former, while Set converts by the latter.
const NamedValue kNamedValues[] = {
    {"UDPeakVal", ValueType::Float32, 3.0L, &S::UDPeakVal},
    {"UDWavVal", ValueType::Float32, 32.0L, &S::UDWavVal},
    {"LRPeakVal", ValueType::Float32, 2.0L, &S::LRPeakVal},
    {"LRWavVal", ValueType::Float32, 17.0L, &S::LRWavVal},
    {"FishVal", ValueType::Float32, 0.75L, &S::FishVal},
    {"ScaleVal", ValueType::Float32, 2.0L, &S::ScaleVal},
    {"TurbVal", ValueType::Int32, 120, &S::TurbVal},
    {"UDSBlurBuf", ValueType::Int32, 1, &S::UDSBlurBuf},
    {"UDSBlurSelf", ValueType::Int32, 1, &S::UDSBlurSelf},
    {"SBlurReps", ValueType::Int32, 32, &S::SBlurReps},
    {"UDWatBuf", ValueType::Int32, 100, &S::UDWatBuf},
    {"UDWatSelf", ValueType::Int32, -128, &S::UDWatSelf},
    {"NovaSpok", ValueType::Int32, 64, &S::NovaSpok},
    {"NovaHue", ValueType::Int32, 32, &S::NovaHue},
    {"NovaX", ValueType::Int32, 24, &S::NovaX},
    {"NovaY", ValueType::Int32, 36, &S::NovaY},
    {"HytEl", ValueType::Int32, 20, &S::HytEl},
    {"HytDp", ValueType::Int32, 16, &S::HytDp},
    {"HytBm", ValueType::Bool, 1, &S::HytBm},
    {"TrColVal", ValueType::Colour, 0, &S::TrColVal},
    {"TrUseVal", ValueType::Bool, 0, &S::TrUseVal},
    {"WvLenVal", ValueType::Int32, 10, &S::WvLenVal},
    {"WvPhsVal", ValueType::Float64, 8.0L, &S::WvPhsVal},
    {"WvRflVal", ValueType::Bool, 0, &S::WvRflVal},
    {"WhPchVal", ValueType::Float32, 0.5L, &S::WhPchVal},
    {"WhRadVal", ValueType::Float32, 1.0L, &S::WhRadVal},
};

}  // namespace

// Pairs of effect number and value; an effect not listed, such as 14, starts at 0.
const std::array<std::int32_t, kEffectCount> kEffectValDefaults = [] {
    std::array<std::int32_t, kEffectCount> d{};
    const std::pair<int, int> listed[] = {
        {6, 250}, {13, 2},  {15, 50}, {16, 64}, {18, 100}, {21, 5},  {22, 25},  {23, 3},
        {24, 6},  {25, 50}, {26, 15}, {27, 64}, {28, 18},  {29, 700}, {30, 8},  {37, 25},
        {43, 45}, {45, 64}, {46, 3},  {47, 3},  {49, 50},  {50, 50}, {51, 20},  {52, 700},
        {53, 1},  {54, -1}, {55, 64}, {56, 128}, {57, 32}, {58, 32}, {59, 4},   {60, 3},
        {61, 1},  {62, 16}, {63, 16}, {64, 24}, {65, 270}};
    for (auto [n, v] : listed) d[static_cast<std::size_t>(n)] = v;
    return d;
}();

std::span<const NamedValue> NamedValues() { return kNamedValues; }

// Ignores case. The pointer refers to the static table and stays valid; an unknown key gives null.
const NamedValue* FindNamedValue(std::string_view key) {
    for (const NamedValue& v : kNamedValues)
        if (SameTextNoCase(v.key, key)) return &v;
    return nullptr;
}

// Turns a key such as "EffectVals13" into 13, with the prefix in either case. The bare prefix, a
// sign or another non-digit gives nullopt, while leading zeros are accepted.
std::optional<int> EffectValsIndex(std::string_view key) {
    constexpr std::string_view prefix = "EffectVals";
    if (key.size() <= prefix.size() || !SameTextNoCase(key.substr(0, prefix.size()), prefix)) return std::nullopt;
    int n = 0;
    for (char c : key.substr(prefix.size())) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
        // Tested after each digit, so a long run of digits is refused before n can overflow.
        if (n >= kEffectCount) return std::nullopt;
    }
    return n;
}

ValueReading ReadValueText(std::string_view text, ValueType type, ValueText form, char decimal) {
    ValueReading r;
    // The type plays no part in this form: whatever ParseInt32 refuses is reported as NotInteger,
    // never as OutOfRange.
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
    // The limits are tested in long double, before any narrowing, and a NaN fails them. For
    // Float64 the ends follow rounding half to even: -2147483648.5 rounds to the lowest 32-bit
    // value and is accepted, but 2147483647.5 would round to 2147483648 and is refused.
    switch (type) {
        case ValueType::Float32: fits = std::fabs(*v) <= FLT_MAX; break;
        // The one double, the wave phase, is a whole number of degrees to
        // the panel, the log and the settings file: it must round to 32 bits.
        case ValueType::Float64: fits = *v >= -2147483648.5L && *v < 2147483647.5L; break;
        case ValueType::Bool: break;
        case ValueType::Int32:
        // Both ends are open because Set cuts off the fraction: 2147483647.9 becomes 2147483647
        // and still fits.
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
    // Goes through Set, so each default is converted to its member's type just like a value read
    // later.
    for (const NamedValue& v : kNamedValues) Set(v, v.builtIn);
}

// The visitor names long double as its return type because std::visit needs the same result type
// for each kind of member.
long double EffectStore::Get(const NamedValue& v) const {
    return std::visit([this](auto m) -> long double { return static_cast<long double>(this->*m); },
                      v.member);
}

void EffectStore::Set(const NamedValue& v, long double value) {
    std::visit(
        [this, value](auto m) {
            using T = std::remove_reference_t<decltype(this->*m)>;
            if constexpr (std::is_same_v<T, bool>) {
                // Has its own branch because the integer path would cut 0.5 to 0, whereas here any
                // nonzero value is true.
                this->*m = value != 0;
            } else if constexpr (std::is_floating_point_v<T>) {
                this->*m = static_cast<T>(value);
            } else {
                // The first cast drops the fraction towards zero, so -1.9 gives -1; the second
                // narrows to the member's type.
                this->*m = static_cast<T>(static_cast<std::int64_t>(value));
            }
        },
        v.member);
}
