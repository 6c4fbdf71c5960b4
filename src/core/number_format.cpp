#include "core/number_format.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

// The result is a view into the caller's characters, so it must not outlive them.
std::string_view TrimBlanks(std::string_view t) {
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
    return t;
}

namespace {

std::string WithSeparator(std::string s, char decimal) {
    if (decimal != '.')
        for (char& c : s)
            if (c == '.') c = decimal;
    return s;
}

}  // namespace

std::string FormatGeneral15(long double value, char decimal) {
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
    if (value == 0) return "0";
    // Round to 15 significant digits first; the exponent of the rounded value
    // decides between fixed and scientific notation.
    char buf[64];
    // One digit before the point and 14 after make 15. Rounding can raise the exponent:
    // 999999999999999.9 becomes 1.00000000000000e+15 and so prints as 1E15.
    std::snprintf(buf, sizeof buf, "%.14Le", value);
    std::string s(buf);
    const auto epos = s.find('e');
    const int exponent = std::atoi(s.c_str() + epos + 1);
    std::string mantissa = s.substr(0, epos);  // "-d.dddddddddddddd"
    const bool negative = mantissa[0] == '-';
    if (negative) mantissa.erase(0, 1);
    std::string digits = mantissa.substr(0, 1) + mantissa.substr(2);  // 15 digits
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    std::string out = negative ? "-" : "";
    // Exponents -5 to 14 print in fixed form: 0.00001 stays as it is, while 0.0000015 becomes
    // 1.5E-6.
    if (exponent < -5 || exponent >= 15) {
        out += digits.substr(0, 1);
        if (digits.size() > 1) {
            out += '.';
            out.append(digits, 1);
        }
        out += 'E';
        out += std::to_string(exponent);
    } else if (exponent < 0) {
        out += "0.";
        out.append(static_cast<std::size_t>(-exponent - 1), '0');
        out += digits;
    } else {
        const std::size_t intDigits = static_cast<std::size_t>(exponent) + 1;
        // Trailing zeros were stripped, so 1200 arrives as digits 12 with four integer places and
        // gets two zeros back; 123.45 has more digits than its three places and takes a point
        // instead.
        if (digits.size() <= intDigits) {
            out += digits;
            out.append(intDigits - digits.size(), '0');
        } else {
            out.append(digits, 0, intDigits);
            out += '.';
            out.append(digits, intDigits);
        }
    }
    return WithSeparator(out, decimal);
}

std::string FormatFixed2(long double value, char decimal) {
    char buf[128];
    std::snprintf(buf, sizeof buf, "%1.2Lf", value);
    return WithSeparator(buf, decimal);
}

std::optional<std::int32_t> ParseInt32(std::string_view text) {
    text = TrimBlanks(text);
    if (text.empty()) return std::nullopt;
    std::size_t i = 0;
    bool negative = false;
    if (text[0] == '+' || text[0] == '-') {
        negative = text[0] == '-';
        i = 1;
    }
    if (i >= text.size()) return std::nullopt;
    std::int64_t v = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
        // Checked at each digit, so v cannot overflow however long the text is. The bound is one
        // above the largest int32 to let -2147483648 through; a positive 2147483648 is caught
        // after the sign is applied.
        if (v > 2147483648LL) return std::nullopt;
    }
    if (negative) v = -v;
    if (v > std::numeric_limits<std::int32_t>::max() || v < std::numeric_limits<std::int32_t>::min())
        return std::nullopt;
    return static_cast<std::int32_t>(v);
}

std::optional<long double> ParseFloat(std::string_view text, char decimal) {
    text = TrimBlanks(text);
    if (text.empty()) return std::nullopt;
    std::string s;
    bool seenDigit = false, seenPoint = false, seenExp = false;
    // Lets only decimal notation through, which keeps out the hex, INF and NAN forms that strtold
    // would accept.
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            seenDigit = true;
            s += c;
        } else if ((c == '+' || c == '-') && (i == 0 || text[i - 1] == 'e' || text[i - 1] == 'E')) {
            s += c;
        } else if (c == decimal && !seenPoint && !seenExp) {
            seenPoint = true;
            s += '.';
        } else if ((c == 'e' || c == 'E') && seenDigit && !seenExp) {
            seenExp = true;
            s += 'e';
        } else {
            return std::nullopt;
        }
    }
    if (!seenDigit) return std::nullopt;
    errno = 0;
    char* end = nullptr;
    const long double v = std::strtold(s.c_str(), &end);
    // The loop accepts 1e, but strtold stops before the e, so the end check refuses it. Values too
    // large for a long double are refused too.
    if (end != s.c_str() + s.size() || errno == ERANGE || !std::isfinite(v)) return std::nullopt;
    return v;
}

namespace {
std::string Quoted(std::string_view text, std::string_view tail) {
    std::string s;
    s.reserve(text.size() + tail.size() + 2);
    s += '\'';
    s.append(text);
    s += '\'';
    s.append(tail);
    return s;
}
}  // namespace

std::string RangeRefusalText(std::string_view effect, std::string_view label, std::string_view value,
                             std::string_view range, std::string_view advice) {
    return std::string(effect) + ": " + std::string(label) + " " + std::string(value) +
           " cannot be used (Range: " + std::string(range) +
           (advice.empty() ? "" : "; advised: " + std::string(advice)) + ").";
}

std::string InvalidIntegerMessage(std::string_view text) { return Quoted(text, " is not a valid integer value"); }

std::string InvalidFloatMessage(std::string_view text) { return Quoted(text, " is not a valid floating point value"); }

std::string OutOfRangeMessage(std::string_view text) { return Quoted(text, " is out of range"); }
