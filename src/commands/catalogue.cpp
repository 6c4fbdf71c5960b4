#include "commands/catalogue.h"

#include <algorithm>

#include "core/number_format.h"

using G = EffectGroup;

namespace {

const EffectGroupInfo kGroups[] = {
    {G::Color, "Color", "Color1"},       {G::Distortions, "Distortions", "Distortions1"}, {G::Draw, "Draw", "Draw1"},
    {G::Filters, "Filters", "Filters1"}, {G::SizeAspect, "Size/Aspect", "SizeAspect1"},
};

}  // namespace

std::span<const EffectGroupInfo> EffectGroups() { return kGroups; }

// Indexes by the enumerator's value, so the rows of kGroups must stand in the order of
// EffectGroup.
const EffectGroupInfo& GroupInfo(EffectGroup group) { return kGroups[static_cast<int>(group)]; }

const std::vector<std::string>& EffectNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> v;
        for (const EffectInfo& e : EffectTable()) v.emplace_back(e.name);
        return v;
    }();
    return names;
}

int EffectNumberOfName(std::string_view name) {
    const auto& names = EffectNames();
    for (std::size_t i = 0; i < names.size(); ++i)
        if (SameTextNoCase(names[i], name)) return static_cast<int>(i);
    return -1;
}

const EffectInfo* FindEffect(std::string_view text) {
    if (text.empty()) return nullptr;
    if (const int n = EffectNumberOfName(text); n >= 0) return &EffectTable()[static_cast<std::size_t>(n)];
    for (const EffectInfo& e : EffectTable())
        if (!e.menuLogName.empty() && SameTextNoCase(e.menuLogName, text)) return &e;
    if (const EffectInfo* e = FindEffectByMenuItem(text)) return e;
    if (const auto n = ParseInt32(text); n && *n >= 0 && *n < EffectCount())
        return &EffectTable()[static_cast<std::size_t>(*n)];
    return nullptr;
}

const EffectInfo* FindEffectByMenuItem(std::string_view menuItem) {
    for (const EffectInfo& e : EffectTable())
        if (SameTextNoCase(e.menuItem, menuItem)) return &e;
    return nullptr;
}

std::vector<const EffectInfo*> MenuEffects(EffectGroup group) {
    std::vector<const EffectInfo*> items;
    for (const EffectInfo& e : EffectTable())
        if (e.group == group) items.push_back(&e);
    std::stable_sort(items.begin(), items.end(),
                     [](const EffectInfo* a, const EffectInfo* b) { return a->menuOrder < b->menuOrder; });
    return items;
}

const std::vector<EffectTreeGroup>& EffectTree() {
    static const std::vector<EffectTreeGroup> tree = [] {
        std::vector<EffectTreeGroup> t;
        for (const EffectGroupInfo& g : kGroups) {
            EffectTreeGroup node{g.name, {}};
            for (const EffectInfo& e : EffectTable())
                if (e.group == g.group) node.leaves.push_back(&e);
            std::sort(node.leaves.begin(), node.leaves.end(),
                      [](const EffectInfo* a, const EffectInfo* b) { return LessTextNoCase(a->name, b->name); });
            t.push_back(std::move(node));
        }
        std::sort(t.begin(), t.end(),
                  [](const EffectTreeGroup& a, const EffectTreeGroup& b) { return LessTextNoCase(a.name, b.name); });
        return t;
    }();
    return tree;
}
