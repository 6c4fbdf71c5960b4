#include "commands/effect_table_check.h"

#include <optional>
#include <set>
#include <string_view>
#include <utility>

#include "commands/effect_log.h"
#include "core/text_case.h"
#include "log/log_template.h"

namespace {

std::string Who(const EffectRow& e) {
    return "effect " + std::to_string(e.number) + (e.name.empty() ? "" : " (" + std::string(e.name) + ")");
}

}  // namespace

std::vector<std::string> CheckEffectTable(std::span<const EffectRow> rows) {
    std::vector<std::string> problems;
    auto problem = [&](const EffectRow& e, const std::string& what) { problems.push_back(Who(e) + ": " + what); };

    const int count = static_cast<int>(rows.size());
    std::vector<int> seen(rows.size(), 0);
    std::set<std::string> owned;  // lowered keys
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const EffectRow& e = rows[i];
        if (e.number < 0 || e.number >= count) {
            problems.push_back("row " + std::to_string(i) + ": number " + std::to_string(e.number) + " is outside 0.." +
                               std::to_string(count - 1));
            continue;
        }
        if (++seen[static_cast<std::size_t>(e.number)] == 2) problem(e, "number used twice");
        if (e.number != static_cast<int>(i)) problem(e, "stands in row " + std::to_string(i));
        for (const NamedValue& v : e.owns)
            if (!v.key.empty() && !owned.insert(AsciiLowered(v.key)).second)
                problem(e, "named value \"" + std::string(v.key) + "\" owned twice");
    }
    for (int n = 0; n < count; ++n)
        if (seen[static_cast<std::size_t>(n)] == 0) problems.push_back("effect " + std::to_string(n) + " is missing");

    // A value a field, a check box or a log slot names.
    auto checkValue = [&](const EffectRow& e, int ev, std::string_view key, const std::string& where) {
        if (ev >= count || (ev < 0 && key.empty())) problem(e, where + " names EffectVals" + std::to_string(ev));
        else if (ev < 0 && !owned.count(AsciiLowered(key)))
            problem(e, where + " names \"" + std::string(key) + "\", which no effect owns");
    };

    auto typeOf = [&](std::string_view key) -> std::optional<ValueType> {
        for (const EffectRow& e : rows)
            for (const NamedValue& v : e.owns)
                if (!v.key.empty() && SameTextNoCase(v.key, key)) return v.type;
        return std::nullopt;
    };

    std::set<std::string> names, items, shortcuts;
    std::set<std::pair<EffectGroup, int>> places;
    for (const EffectRow& e : rows) {
        if (e.name.empty()) problem(e, "no name");
        if (e.menuItem.empty()) problem(e, "no menu item");
        if (e.menuOrder < 1) problem(e, "no place in its menu");
        if (!e.routine && !e.Has(kPanelOnly)) problem(e, "no routine");
        if (!e.logSuffix && !e.Has(kPanelOnly)) problem(e, "no log line");
        if (e.menuLogName.empty() && !e.Has(kMenuKeepsChoice) && !e.Has(kPanelOnly))
            problem(e, "no name for its menu command's log line");

        // The tree's and the menu's log names find an effect, so no two
        // effects may share one.
        std::set<std::string> own;
        for (std::string_view name : {e.name, e.menuLogName})
            if (!name.empty() && own.insert(AsciiLowered(name)).second && !names.insert(AsciiLowered(name)).second)
                problem(e, "name \"" + std::string(name) + "\" used twice");
        if (!e.menuItem.empty() && !items.insert(AsciiLowered(e.menuItem)).second)
            problem(e, "menu item \"" + std::string(e.menuItem) + "\" used twice");
        if (!e.shortcut.empty() && !shortcuts.insert(AsciiLowered(e.shortcut)).second)
            problem(e, "shortcut " + std::string(e.shortcut) + " used twice");
        if (e.menuOrder >= 1 && !places.insert({e.group, e.menuOrder}).second)
            problem(e, "menu place " + std::to_string(e.menuOrder) + " of its group used twice");

        for (const PanelField& f : e.panel.fields)
            for (const auto& [v, label] : {std::pair{&f.value, f.label}, std::pair{&f.unpeaked, f.unpeakedLabel}})
                if (v->Used() || v->ev != -1) {
                    checkValue(e, v->ev, v->key, "a field");
                    if (label.empty()) problem(e, "a field shows a value without a label");
                }
        if (!e.panel.checkKey.empty()) {
            checkValue(e, -1, e.panel.checkKey, "the check box");
            if (e.panel.checkCaption.empty()) problem(e, "the check box has no caption");
        }
        for (const DeclaredValue& d : e.declared)
            if (d.declared && !d.key.empty() && !owned.count(AsciiLowered(d.key)))
                problem(e, "declares \"" + std::string(d.key) + "\", which no effect owns");
        for (std::size_t k = 0; k < e.readCount; ++k) {
            const ValueRef& v = e.reads[k];
            const std::string where = "the routine's value " + std::to_string(k + 1);
            checkValue(e, v.ev, v.key, where);
            const auto type = v.ev >= 0 ? std::optional(ValueType::Int32) : typeOf(v.key);
            if (type && *type != e.readTypes[k]) problem(e, where + " is taken in another type than it is kept in");
        }
        if (e.logSuffix) {
            for (std::string_view slot : LogTemplateSlots(*e.logSuffix)) {
                const auto ref = EffectLogSlotOf(slot);
                if (!ref) problem(e, "log slot {" + std::string(slot) + "} is unknown");
                else if (!ref->state) checkValue(e, ref->ev, ref->key, "log slot {" + std::string(slot) + "}");
            }
        }
    }
    return problems;
}
