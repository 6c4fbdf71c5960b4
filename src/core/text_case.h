#pragma once
// Letter case for names, keys and file extensions: ASCII letters only, so the
// answers never depend on the locale the program runs in.

#include <algorithm>
#include <string>
#include <string_view>

constexpr char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
constexpr char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// a and b are the same text but for the case of their ASCII letters.
constexpr bool SameTextNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

// a sorts before b when the case of ASCII letters is ignored.
constexpr bool LessTextNoCase(std::string_view a, std::string_view b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return AsciiLower(x) < AsciiLower(y); });
}

inline std::string AsciiLowered(std::string_view text) {
    std::string s(text);
    std::transform(s.begin(), s.end(), s.begin(), AsciiLower);
    return s;
}
inline std::string AsciiUppered(std::string_view text) {
    std::string s(text);
    std::transform(s.begin(), s.end(), s.begin(), AsciiUpper);
    return s;
}
