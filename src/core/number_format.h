#pragma once
// The program's number texts: decimal integers, the general 15-significant-
// digit float format, "%1.2f", and reading numbers back.  The decimal
// separator is a parameter: the window passes the locale's, the command line
// and the files use '.'.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// General format, 15 significant digits, no trailing zeros; scientific
// ("1.5E-6", "1E20") when the value is below 1e-5 or has more than 15 digits
// before the point.  A float argument is widened first, so 2.7f shows as
// 2.70000004768372.
std::string FormatGeneral15(long double value, char decimal = '.');
inline std::string FormatFloat32(float value, char decimal = '.') {
    return FormatGeneral15(static_cast<long double>(value), decimal);
}
// "%1.2f": two decimals, at least one digit before the point.
std::string FormatFixed2(long double value, char decimal = '.');

// `text` without the spaces and tabs at either end.
std::string_view TrimBlanks(std::string_view text);

// Whole text must be an optionally signed decimal integer that fits 32 bits
// (surrounding blanks are allowed).
std::optional<std::int32_t> ParseInt32(std::string_view text);
// Whole text must be a decimal number (sign, digits, one separator, exponent).
std::optional<long double> ParseFloat(std::string_view text, char decimal = '.');

// The toolkit's standard conversion messages.
std::string InvalidIntegerMessage(std::string_view text);
// The one text of a value refused for its range, wherever it is checked:
// "Spray: Scatterosity 300000 cannot be used (Range: 0 - 1073741824;
// advised: 1 - 250)."
std::string RangeRefusalText(std::string_view effect, std::string_view label, std::string_view value,
                             std::string_view range, std::string_view advice = {});
std::string InvalidFloatMessage(std::string_view text);
// A number the value it is meant for cannot hold.
std::string OutOfRangeMessage(std::string_view text);
