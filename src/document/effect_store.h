#pragma once
// The effect parameter store: one integer per effect plus the named values,
// each named after its settings-file key.  Each named value is described once,
// in the row of the effect that owns it in the effects' table: its key, type,
// default and member; the settings file, the command line's --set, the panel
// and the Default button all go through these descriptions.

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
    std::variant<std::int32_t EffectStore::*, float EffectStore::*, double EffectStore::*, bool EffectStore::*,
                 TColor EffectStore::*>
        member;
};

struct EffectStore {
    std::array<std::int32_t, kEffectCount> EffectVals{};

    // The named values; their defaults stand in the rows of the effects that
    // own them, and the constructor sets them.
    float UDPeakVal{};
    float UDWavVal{};
    float LRPeakVal{};
    float LRWavVal{};
    float FishVal{};
    float ScaleVal{};
    std::int32_t TurbVal{};
    std::int32_t UDSBlurBuf{};
    std::int32_t UDSBlurSelf{};
    std::int32_t SBlurReps{};
    std::int32_t UDWatBuf{};
    std::int32_t UDWatSelf{};
    std::int32_t NovaSpok{};
    std::int32_t NovaHue{};
    std::int32_t NovaX{};
    std::int32_t NovaY{};
    std::int32_t HytEl{};
    std::int32_t HytDp{};
    bool HytBm{};
    TColor TrColVal{};
    bool TrUseVal{};
    std::int32_t WvLenVal{};
    double WvPhsVal{};
    bool WvRflVal{};
    float WhPchVal{};
    float WhRadVal{};

    EffectStore() { SetDefaults(); }
    void SetDefaults();

    // A value by its description, widened; and stored back in its own type
    // (floats rounded to their precision, integers truncated, Bool != 0).
    long double Get(const NamedValue& v) const;
    void Set(const NamedValue& v, long double value);
};

// The built-in EffectVals defaults, in effect-number order, and every named
// value, in settings-file order: both read from the effects' table
// (commands/effect_table.cpp).
extern const std::array<std::int32_t, kEffectCount> kEffectValDefaults;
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
