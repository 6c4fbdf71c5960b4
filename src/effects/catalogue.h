#pragma once
// The effect catalogue: one row per effect number.  Menus, the tree, the
// tool box panel, the dispatch, the command line and the tests all read these
// rows, so nothing is kept in step by hand.

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/text_case.h"
#include "effects/effect_store.h"

// In the order of the tree (alphabetical).
enum class EffectGroup { Color, Distortions, Draw, Filters, SizeAspect };

struct EffectInfo {
    int number;
    std::string_view name;         // tree leaf text, also the EffectNames entry
    EffectGroup group;
    std::string_view menuItem;     // e.g. "Twist1"
    std::string_view shortcut;     // QKeySequence portable text, e.g. "Ctrl+Alt+Y"
    std::string_view menuLogName;  // name the menu command logs; empty for 14
};

// Every effect, in number order (kEffects[n].number == n).
extern const std::array<EffectInfo, kEffectCount> kEffects;

struct EffectGroupInfo {
    EffectGroup group;
    std::string_view name;                        // tree node text, e.g. "Size/Aspect"
    std::string_view menuItem;                    // sub-menu, e.g. "SizeAspect1"
    std::span<const std::string_view> menuOrder;  // the sub-menu's items, in menu order
};

// The five groups in tree order.
std::span<const EffectGroupInfo> EffectGroups();
const EffectGroupInfo& GroupInfo(EffectGroup group);

// The 66 effect names in number order.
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
