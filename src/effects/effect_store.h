#pragma once
// The effect parameter store: one integer per effect plus the named values,
// each named after its settings-file key.  One table (`kNamedValues`)
// describes every named value once: its key, type, default and member, and
// the settings file, the command line's --set, the panel and the Default
// button all go through it.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "core/colour.h"

constexpr int kEffectCount = 66;

enum class ValueType { Int32, Float32, Float64, Bool, Colour };

struct EffectStore;

struct NamedValue {
    std::string_view key;
    ValueType type;
    long double builtIn;
    std::variant<std::int32_t EffectStore::*, float EffectStore::*, double EffectStore::*,
                 bool EffectStore::*, TColor EffectStore::*>
        member;
};

struct EffectStore {
    std::array<std::int32_t, kEffectCount> EffectVals{};

    float UDPeakVal = 3.0f;
    float UDWavVal = 32.0f;
    float LRPeakVal = 2.0f;
    float LRWavVal = 17.0f;
    float FishVal = 0.75f;
    float ScaleVal = 2.0f;
    std::int32_t TurbVal = 120;
    std::int32_t UDSBlurBuf = 1;
    std::int32_t UDSBlurSelf = 1;
    std::int32_t SBlurReps = 32;
    std::int32_t UDWatBuf = 100;
    std::int32_t UDWatSelf = -128;
    std::int32_t NovaSpok = 64;
    std::int32_t NovaHue = 32;
    std::int32_t NovaX = 24;
    std::int32_t NovaY = 36;
    std::int32_t HytEl = 20;
    std::int32_t HytDp = 16;
    bool HytBm = true;
    TColor TrColVal = 0;
    bool TrUseVal = false;
    std::int32_t WvLenVal = 10;
    double WvPhsVal = 8.0;
    bool WvRflVal = false;
    float WhPchVal = 0.5f;
    float WhRadVal = 1.0f;

    EffectStore() { SetDefaults(); }
    void SetDefaults();

    // A value by its description, widened; and stored back in its own type
    // (floats rounded to their precision, integers truncated, Bool != 0).
    long double Get(const NamedValue& v) const;
    void Set(const NamedValue& v, long double value);
};

// The built-in EffectVals defaults, in effect-number order.
extern const std::array<std::int32_t, kEffectCount> kEffectValDefaults;
// Every named value, in settings-file order.
std::span<const NamedValue> NamedValues();
// A named value by key (letter case ignored), or nullptr.
const NamedValue* FindNamedValue(std::string_view key);
// "EffectVals<n>" gives n (0..65), anything else nullopt (letter case ignored).
std::optional<int> EffectValsIndex(std::string_view key);

// Reading a stored value from text: the one set of rules the tool box panel,
// the settings reader and the command line's --set share.  A value is
// written either as a whole number (a 32-bit decimal integer) or as a
// decimal number (sign, digits, one `decimal` separator, exponent), with
// blanks allowed around it.  A decimal number must be finite and fit the
// value's own type: a Float32 up to FLT_MAX either way, an integer within 32
// bits once its fraction is dropped, the Float64 (the wave phase, shown,
// logged and saved rounded) within 32 bits once rounded half to even.  The
// EffectVals are Int32.
enum class ValueText { Whole, Decimal };
enum class ValueTextProblem { None, NotInteger, NotNumber, OutOfRange };
struct ValueReading {
    long double value = 0;
    ValueTextProblem problem = ValueTextProblem::None;
    explicit operator bool() const { return problem == ValueTextProblem::None; }
};
ValueReading ReadValueText(std::string_view text, ValueType type, ValueText form, char decimal = '.');
// The form --set reads a number of this type in: Decimal for the floats,
// Whole for the rest.
ValueText TextFormOf(ValueType type);
