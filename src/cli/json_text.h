#pragma once
// The little JSON the command line prints (info --json, seam --json): one
// object on one line.

#include <cstdio>
#include <string>
#include <string_view>

// A JSON string literal: quotes, backslashes and control characters escaped;
// other bytes (UTF-8) kept.
inline std::string JsonString(std::string_view text) {
    std::string out = "\"";
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (ch == '"' || ch == '\\') {
            out += '\\';
            out += ch;
        } else if (c < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += ch;
        }
    }
    return out + '"';
}
