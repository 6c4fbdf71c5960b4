#pragma once
// The accepted ranges of the stored values, read from their declarations in
// the effects' rows, and the one refusal text of a value outside its range.  The
// panel's Apply, a menu command, a replayed log line, --set, --settings and
// the settings file all check through these, so a value is refused with the
// same words wherever it comes from, before anything is done with it.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "commands/effect_table.h"

// "Split Gauss: Blur Amount 101 cannot be used (Range: at most 100; advised:
// 0 - 100)."  `whole`: the numbers are written as whole numbers, else as the
// value's field shows them (`show`).
std::string RangeRefusal(std::string_view effect, std::string_view label, long double value, const ValueRange& range,
                         PanelShow show = PanelShow::Int);

// The refusal of `value` for the stored value `key` ("EffectVals60",
// "SBlurReps", letter case ignored); nullopt when it is accepted or the value
// has no range.
std::optional<std::string> CheckStoredValue(std::string_view key, long double value);

// The refusal of the first value effect n reads that lies outside its range.
std::optional<std::string> CheckEffectValues(const EffectStore& store, int n);

// Every range the rows declare, one text each in table order:
// "EffectVals60 (Split Gauss: Blur Amount): at most 100; advised: 0 - 100".
std::vector<std::string> ValueRangeTexts();

// Every stored value outside its range: its key and its refusal.
struct StoredValueRefusal {
    std::string key;
    std::string message;
};
std::vector<StoredValueRefusal> RefusedStoredValues(const EffectStore& store);
// Puts each refused value back to its default; the refusals, one a line.
std::string ResetRefusedValues(EffectStore& store);
