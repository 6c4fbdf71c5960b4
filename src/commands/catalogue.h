#pragma once
// The effect catalogue: the lookups of the effects' table by name, menu item
// and group, which the menus, the tree, the command line and the tests use.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/text_case.h"
#include "commands/effect_table.h"

// An effect's row of the table.
using EffectInfo = EffectRow;

struct EffectGroupInfo {
    EffectGroup group;
    std::string_view name;      // tree node text, e.g. "Size/Aspect"
    std::string_view menuItem;  // sub-menu, e.g. "SizeAspect1"
};

// The five groups in tree order.
std::span<const EffectGroupInfo> EffectGroups();
const EffectGroupInfo& GroupInfo(EffectGroup group);

// The effect names in number order.
const std::vector<std::string>& EffectNames();
// The index of `name` in EffectNames (letter case ignored), -1 when absent
// (a group node's text, for instance).
int EffectNumberOfName(std::string_view name);

// An effect by its tree name, its menu log name or its number as text
// ("18"); letter case ignored.  nullptr when nothing matches.
const EffectInfo* FindEffect(std::string_view nameOrLogName);
// An effect by its menu item name ("Twist1"), letter case ignored.
const EffectInfo* FindEffectByMenuItem(std::string_view menuItem);
// The effects of one sub-menu of the Effects menu, in menu order.
std::vector<const EffectInfo*> MenuEffects(EffectGroup group);

// The tree's content: the groups in order, each with its leaves sorted
// alphabetically by text (letter case ignored), as the sorted tree shows them.
struct EffectTreeGroup {
    std::string_view name;
    std::vector<const EffectInfo*> leaves;
};
const std::vector<EffectTreeGroup>& EffectTree();
