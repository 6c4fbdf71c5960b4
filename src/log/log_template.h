#pragma once
// Log line templates: one text per kind of line that both writes the line
// and reads it back.  Literal text stands as it is; a slot "{name}" stands
// for a value.  Reading a line finds each literal in turn and hands the text
// between them to the slots, so a template is its own parser.
//
// A slot's text ends at the first occurrence of the literal after it (or at
// the end of the line for a last slot); a slot whose name begins with '*'
// takes the text up to the literal's last occurrence instead, for free text
// that may itself hold the literal.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/colour.h"

struct LogTemplatePiece {
    bool slot = false;
    std::string_view text;  // the literal, or the slot's name (without braces)
};
std::vector<LogTemplatePiece> SplitLogTemplate(std::string_view tmpl);
// The slot names of a template, in order.
std::vector<std::string_view> LogTemplateSlots(std::string_view tmpl);

// The slots' texts, in order, when `line` has the template's form.
std::optional<std::vector<std::string>> MatchLogTemplate(std::string_view tmpl, std::string_view line);
// The line with each slot replaced by its text, in order.
std::string FillLogTemplate(std::string_view tmpl, const std::vector<std::string>& texts);

// The value texts slots carry.
std::optional<std::int64_t> LogInteger(std::string_view text);  // decimal, optional '-'
std::optional<bool> LogBool(std::string_view text);             // "True" / "False"
// "R: 255 G: 0 B: 0" (ColourText), each part 0 to 255.
std::optional<TColor> LogColour(std::string_view text);
