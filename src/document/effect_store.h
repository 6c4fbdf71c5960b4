#pragma once
// The effect parameter store: one integer per effect plus the named values,
// each named after its settings-file key.  Each value is described once, in
// the row of the effect that owns it in the effects' table: its key, type,
// default and range; the settings file, the command line's --set, the panel
// and the Default button all go through these descriptions, and the routines
// receive the values they read from the dispatch, not from here.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

enum class ValueType { Int32, Float32, Float64, Bool, Colour };

// One named value: its key, type and built-in default.  `whenAbsent` is what
// a settings file that is present but lacks the key gives it (the built-in
// default unless the row says otherwise).  `slot` is its place in the store,
// given when the layout is made.
struct NamedValue {
    std::string_view key;
    ValueType type = ValueType::Int32;
    long double builtIn = 0;
    std::optional<long double> whenAbsent;
    std::size_t slot = 0;
    constexpr long double WhenAbsent() const { return whenAbsent ? *whenAbsent : builtIn; }
};

// What the store holds: one integer per effect with its default, and the
// named values in settings-file order (named[i].slot == i).  The effects'
// table makes it (commands/effect_table.cpp); the store itself knows nothing
// of which effects there are.
struct EffectStoreLayout {
    std::vector<std::int32_t> effectDefaults;
    std::vector<NamedValue> named;
};
const EffectStoreLayout& TheEffectStoreLayout();

class EffectStore {
public:
    EffectStore() { SetDefaults(); }
    // Every value back to its default.
    void SetDefaults();

    // EffectVals[n]: effect n's own value; one per effect.
    std::vector<std::int32_t> EffectVals;

    // A named value by its description, widened; and stored back in its own
    // type (floats rounded to their precision, integers truncated, Bool != 0),
    // so that reading it back gives exactly what its type holds.
    long double Get(const NamedValue& v) const;
    void Set(const NamedValue& v, long double value);
    // The same by key (letter case ignored); an unknown key is a fault of
    // the caller's and throws std::out_of_range.
    long double Get(std::string_view key) const;
    void Set(std::string_view key, long double value);

    bool operator==(const EffectStore&) const = default;

private:
    std::vector<long double> named_;
};

// Every named value, in settings-file order.
std::span<const NamedValue> NamedValues();
// A named value by key (letter case ignored), or nullptr.
const NamedValue* FindNamedValue(std::string_view key);
// "EffectVals<n>" gives n (0 up to the last effect), anything else nullopt
// (letter case ignored).
std::optional<int> EffectValsIndex(std::string_view key);
// A value stored as `type` holds: `value` narrowed to the type and widened
// back.
long double StoredAs(ValueType type, long double value);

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
