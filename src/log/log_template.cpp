/*
 * Splits a template into literal and slot pieces and works from that one list to match a line, to
 * fill one in, or to list the slot names. The pieces are views into the template's characters, so
 * the template must outlive them, while matched texts are copied into strings. The parsers at the
 * end turn a slot's text into a number, a flag or a colour and give nullopt unless the whole text
 * has the expected form.
 */
#include "log/log_template.h"

#include <charconv>

std::vector<LogTemplatePiece> SplitLogTemplate(std::string_view tmpl) {
    std::vector<LogTemplatePiece> pieces;
    std::size_t i = 0;
    while (i < tmpl.size()) {
        const std::size_t open = tmpl.find('{', i);
        if (open == std::string_view::npos) {
            pieces.push_back({false, tmpl.substr(i)});
            break;
        }
        // Empty literals are left out: "{x}, {y}" gives slot, ", ", slot.
        if (open > i) pieces.push_back({false, tmpl.substr(i, open - i)});
        const std::size_t close = tmpl.find('}', open);
        if (close == std::string_view::npos) {  // a lone brace is literal text
            pieces.push_back({false, tmpl.substr(open)});
            break;
        }
        pieces.push_back({true, tmpl.substr(open + 1, close - open - 1)});
        i = close + 1;
    }
    return pieces;
}

std::vector<std::string_view> LogTemplateSlots(std::string_view tmpl) {
    std::vector<std::string_view> names;
    for (const LogTemplatePiece& p : SplitLogTemplate(tmpl))
        if (p.slot) names.push_back(p.text);
    return names;
}

std::optional<std::vector<std::string>> MatchLogTemplate(std::string_view tmpl, std::string_view line) {
    const std::vector<LogTemplatePiece> pieces = SplitLogTemplate(tmpl);
    std::vector<std::string> texts;
    std::size_t at = 0;
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        const LogTemplatePiece& p = pieces[k];
        if (!p.slot) {
            // `at` never passes the line's end, so substr cannot throw; a line that is too short
            // yields a shorter piece and fails the comparison.
            if (line.substr(at, p.text.size()) != p.text) return std::nullopt;
            at += p.text.size();
            continue;
        }
        const bool greedy = !p.text.empty() && p.text[0] == '*';
        const bool last = k + 1 == pieces.size();
        std::size_t end = line.size();
        if (!last) {
            const std::string_view next = pieces[k + 1].text;  // slots never stand side by side
            // With ", " next and "a, b, c" as the line, a plain slot ends at 1 and a greedy one at
            // 4. rfind looks at the whole line, so it may hit before `at`, which the next check
            // refuses.
            end = greedy ? line.rfind(next) : line.find(next, at);
            if (end == std::string_view::npos || end < at) return std::nullopt;
        }
        texts.emplace_back(line.substr(at, end - at));
        at = end;
    }
    if (at != line.size()) return std::nullopt;
    return texts;
}

std::string FillLogTemplate(std::string_view tmpl, const std::vector<std::string>& texts) {
    std::string line;
    std::size_t i = 0;
    for (const LogTemplatePiece& p : SplitLogTemplate(tmpl)) {
        if (!p.slot) line += p.text;
        else if (i < texts.size()) line += texts[i++];
    }
    return line;
}

std::optional<std::int64_t> LogInteger(std::string_view text) {
    if (text.empty()) return std::nullopt;
    std::int64_t v = 0;
    const char* first = text.data();
    const char* end = text.data() + text.size();
    const auto r = std::from_chars(first, end, v);
    // from_chars stops at the first character it cannot use, so "12px" parses as 12 but ends early
    // and is refused; a value too large for 64 bits fails through `ec`.
    if (r.ec != std::errc() || r.ptr != end) return std::nullopt;
    return v;
}

std::optional<bool> LogBool(std::string_view text) {
    if (text == "True") return true;
    if (text == "False") return false;
    return std::nullopt;
}

std::optional<TColor> LogColour(std::string_view text) {
    const auto m = MatchLogTemplate("R: {r} G: {g} B: {b}", text);
    if (!m) return std::nullopt;
    int parts[3]{};
    for (int i = 0; i < 3; ++i) {
        const auto v = LogInteger((*m)[static_cast<std::size_t>(i)]);
        // "-0" parses to 0 and would pass the range test, hence the look at the sign itself.
        // LogInteger has refused empty text by then, so character 0 exists.
        if (!v || *v < 0 || *v > 255 || (*m)[static_cast<std::size_t>(i)][0] == '-') return std::nullopt;
        parts[i] = static_cast<int>(*v);
    }
    return RGBColour(parts[0], parts[1], parts[2]);
}
