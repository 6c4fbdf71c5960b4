/*
 * Holds one table of 66 effects and answers lookups on it by name, log name, menu item or number.
 * A second table describes the five groups and gives each a hand-set menu order. The effect number
 * doubles as the index into the first table, so searches return either that index or a pointer to
 * the row. Two views are derived from the tables: the menu view follows the hand-set order, while
 * the tree view collects rows by their group and sorts them by name. The name list and the tree
 * are built on first use and then kept, so the tables have to stay constant.
 */
#include "effects/catalogue.h"

#include <algorithm>

#include "core/number_format.h"

using G = EffectGroup;

// The first value of a row must equal its position, because the lookups below index by number
// without reading that value. Inserting or reordering rows would therefore renumber effects; a new
// one belongs at the end, as Split Blur at 59 shows, sitting far from the other filters. The last
// text is the log name, which can differ from the display name: row 7 is "Hi Pass" but "HiPass",
// row 48 "Gradient" but "Draw Gradient". Row 14 leaves it empty.
const std::array<EffectInfo, kEffectCount> kEffects = {{
    {0, "Soften More", G::Filters, "SoftenMore1", "Ctrl+Alt+Y", "Soften More"},
    {1, "Soften Less", G::Filters, "SoftenLess1", "Ctrl+Y", "Soften Less"},
    {2, "Edge Enhance More", G::Filters, "EdgeEnhanceMore1", "Ctrl+Alt+A", "Edge Enhance More"},
    {3, "Edge Enhance Less", G::Filters, "EdgeEnhanceLess1", "Ctrl+Alt+B", "Edge Enhance Less"},
    {4, "Edge Emboss More", G::Filters, "EdgeEmbossMore1", "Ctrl+Alt+C", "Edge Emboss More"},
    {5, "Edge Emboss Less", G::Filters, "EdgeEmbossLess1", "Ctrl+Alt+D", "Edge Emboss Less"},
    {6, "Classic Emboss", G::Filters, "ClassicEmboss1", "Ctrl+Alt+E", "Classic Emboss"},
    {7, "Hi Pass", G::Filters, "HiPass1", "Ctrl+I", "HiPass"},
    {8, "Sharpen", G::Filters, "Sharpen1", "Ctrl+S", "Sharpen"},
    {9, "Laplace", G::Filters, "Laplace1", "Ctrl+P", "Laplace"},
    {10, "Blur", G::Filters, "Blur1", "Ctrl+Alt+H", "Blur"},
    {11, "Find Edges", G::Filters, "FindEdges1", "Ctrl+Alt+F", "Find Edges"},
    {12, "Gaussian Soft", G::Filters, "GaussianSoft1", "Ctrl+Alt+G", "Gaussian Soft"},
    {13, "Gaussian Blur", G::Filters, "GaussianBlur1", "Ctrl+G", "Gaussian Blur"},
    {14, "Design Your Own", G::Filters, "DesignYourOwn1", "Ctrl+F5", ""},
    {15, "SineWave U/D", G::Distortions, "SineWaveUD1", "Ctrl+D", "SineWave Up/Down"},
    {16, "SineWave L/R", G::Distortions, "SineWaveLR1", "Ctrl+E", "SineWave Left/Right"},
    {17, "SineWave Both", G::Distortions, "SineWaveBoth1", "Ctrl+X", "SineWave Both"},
    {18, "Twist", G::Distortions, "Twist1", "Ctrl+T", "Twist"},
    {19, "Fisheye", G::Distortions, "FishEye1", "Ctrl+F", "FishEye"},
    {20, "Circular", G::Distortions, "Circular1", "Ctrl+W", "Circular"},
    {21, "Astroid", G::Distortions, "Astroid1", "Ctrl+A", "Astroid"},
    {22, "Concentric Rects", G::Distortions, "ConcentricRects1", "Ctrl+Alt+O", "Concentric Rects"},
    {23, "Mosaic", G::Distortions, "Mosaic1", "Ctrl+Alt+M", "Mosaic"},
    {24, "Circle Mosaic", G::Distortions, "CircleMosaic1", "Ctrl+Alt+N", "Circle Mosaic"},
    {25, "Color Noise", G::Distortions, "ColorNoise1", "Ctrl+Alt+P", "Color Noise"},
    {26, "Spray", G::Distortions, "Spray1", "Ctrl+Alt+Q", "Spray"},
    {27, "VornSwizzle", G::Distortions, "VornSwizzle1", "Ctrl+H", "VornSwizzle"},
    {28, "Map Texture", G::Distortions, "MapTexture1", "Ctrl+F2", "Map Texture"},
    {29, "Marble", G::Distortions, "Marble1", "Ctrl+F3", "Marble"},
    {30, "Color Rotate", G::Color, "ColorRotate1", "Ctrl+O", "Color Rotate"},
    {31, "Negative", G::Color, "Negative1", "Ctrl+N", "Negative"},
    {32, "Brighten", G::Color, "Brighten1", "Ctrl+B", "Brighten"},
    {33, "Lighten", G::Color, "Lighten1", "Ctrl+Alt+T", "Lighten"},
    {34, "Tint", G::Color, "Tint1", "Ctrl+Alt+U", "Tint"},
    {35, "Gray Scale", G::Color, "GrayScale1", "Ctrl+Alt+V", "GrayScale"},
    {36, "Erase to Black", G::Color, "ErasetoBlack1", "Ctrl+K", "Erase to Black"},
    {37, "Exchange Color", G::Color, "ExchangeColor1", "Ctrl+Alt+Z", "Exchange Color"},
    {38, "ReSize Fast", G::SizeAspect, "ReSizeFast1", "Ctrl+Q", "ReSize Fast"},
    {39, "ReSize Smooth", G::SizeAspect, "ReSizeSmooth1", "Ctrl+R", "ReSize Smooth"},
    {40, "Rotate 90 Clockwise", G::SizeAspect, "Rotate901", "Ctrl+Alt+X", "Rotate 90"},
    {41, "Mirror L/R", G::SizeAspect, "MirrorLR1", "Ctrl+L", "Mirror L/R"},
    {42, "Mirror U/D", G::SizeAspect, "MirrorUD1", "Ctrl+M", "Mirror U/D"},
    {43, "Rotate Angle", G::SizeAspect, "RotateAngle1", "Ctrl+Alt+R", "Rotate Angle"},
    {44, "Rotate Seamless", G::SizeAspect, "RotateSeamless1", "Ctrl+Alt+S", "Rotate Seamless"},
    {45, "Scroll", G::SizeAspect, "Scroll1", "Ctrl+Alt+K", "Scroll"},
    {46, "Cycloid Mosaic", G::Draw, "CycloidMosaic1", "Ctrl+Alt+L", "Cycloid Mosaic"},
    {47, "Gradient Bars", G::Draw, "GradientBars1", "Ctrl+Alt+W", "Gradient Bars"},
    {48, "Gradient", G::Draw, "Gradient2", "Ctrl+J", "Draw Gradient"},
    {49, "Merge Gradient", G::Draw, "MergeGradient1", "Ctrl+Alt+I", "Merge Gradient"},
    {50, "Merge Buffer", G::Draw, "MergeBuffer1", "Ctrl+Alt+J", "Merge Buffer"},
    {51, "Buttonize", G::Draw, "Buttonize1", "Ctrl+U", "Buttonize"},
    {52, "Plasma Cloud", G::Draw, "PlasmaCloud1", "Ctrl+F4", "Plasma Cloud"},
    {53, "StretchBlur with Buffer", G::Distortions, "StretchBlurwithBuffer1", "Ctrl+F6", "StretchBlur with Buffer"},
    {54, "StretchBlur with Self", G::Distortions, "StretchBlurwithSelf1", "Ctrl+F7", "StretchBlur with Self"},
    {55, "Water with Buffer", G::Distortions, "WaterwithBuffer1", "Ctrl+F8", "Water with Buffer"},
    {56, "Water with Self", G::Distortions, "WaterwithSelf1", "Ctrl+F9", "Water with Self"},
    {57, "SuperNova", G::Draw, "SuperNova1", "Ctrl+F10", "SuperNova"},
    {58, "HeightMap", G::Distortions, "HeightMap1", "Ctrl+F11", "HeightMap"},
    {59, "Split Blur", G::Filters, "SplitBlur1", "Ctrl+F12", "Split Blur"},
    {60, "Split Gauss", G::Filters, "SplitGauss1", "Ctrl+Shift+F12", "Split Gauss"},
    {61, "Trace", G::Distortions, "Trace1", "Shift+F1", "Trace"},
    {62, "RippleTooth", G::Distortions, "RippleTooth1", "Shift+F2", "RippleTooth"},
    {63, "Seamless Edge", G::Distortions, "SeamlessEdge1", "Shift+F3", "Seamless Edge"},
    {64, "Waves", G::Distortions, "Waves1", "Shift+F4", "Waves"},
    {65, "Whirl/Pinch", G::Distortions, "WhirlPinch1", "Shift+F5", "Whirl/Pinch"},
}};

namespace {

// Entries in these menu lists must match the menu item text of a row in kEffects, apart from case;
// one that matches no row becomes a null pointer in MenuEffects. An effect added to kEffects shows
// up in the tree by itself but in the menu view only once it is listed here too.
constexpr std::string_view kColorMenu[] = {"Brighten1", "ColorRotate1", "ErasetoBlack1", "ExchangeColor1",
                                           "GrayScale1", "Lighten1",    "Negative1",     "Tint1"};
// Not strictly alphabetical: VornSwizzle1 stands between FishEye1 and HeightMap1, whereas the
// sorted tree puts it after Twist. That is why the order is written out and not computed.
constexpr std::string_view kDistortionsMenu[] = {
    "Astroid1",        "CircleMosaic1",          "Circular1",            "ColorNoise1",
    "ConcentricRects1", "FishEye1",              "VornSwizzle1",         "HeightMap1",
    "MapTexture1",     "Marble1",                "Mosaic1",              "RippleTooth1",
    "SeamlessEdge1",   "SineWaveBoth1",          "SineWaveLR1",          "SineWaveUD1",
    "Spray1",          "StretchBlurwithBuffer1", "StretchBlurwithSelf1", "Trace1",
    "Twist1",          "WaterwithBuffer1",       "WaterwithSelf1",       "Waves1",
    "WhirlPinch1"};
// Gradient2 is the one item here whose suffix is not 1, so item names cannot be derived from
// display names by adding a 1.
constexpr std::string_view kDrawMenu[] = {"Buttonize1",   "CycloidMosaic1", "Gradient2",    "GradientBars1",
                                          "MergeBuffer1", "MergeGradient1", "PlasmaCloud1", "SuperNova1"};
constexpr std::string_view kFiltersMenu[] = {
    "Blur1",           "ClassicEmboss1",   "DesignYourOwn1", "EdgeEmbossLess1", "EdgeEmbossMore1",
    "EdgeEnhanceLess1", "EdgeEnhanceMore1", "FindEdges1",     "GaussianBlur1",   "GaussianSoft1",
    "HiPass1",         "Laplace1",         "Sharpen1",       "SoftenLess1",     "SoftenMore1",
    "SplitBlur1",      "SplitGauss1"};
constexpr std::string_view kSizeAspectMenu[] = {"MirrorLR1", "MirrorUD1",    "ReSizeFast1",    "ReSizeSmooth1",
                                                "Rotate901", "RotateAngle1", "RotateSeamless1", "Scroll1"};

// The rows have to stand in the order of the EffectGroup values, counted from 0, since GroupInfo
// uses the value as an index.
const EffectGroupInfo kGroups[] = {
    {G::Color, "Color", "Color1", kColorMenu},
    {G::Distortions, "Distortions", "Distortions1", kDistortionsMenu},
    {G::Draw, "Draw", "Draw1", kDrawMenu},
    {G::Filters, "Filters", "Filters1", kFiltersMenu},
    {G::SizeAspect, "Size/Aspect", "SizeAspect1", kSizeAspectMenu},
};

}  // namespace

std::span<const EffectGroupInfo> EffectGroups() { return kGroups; }

// There is no range check: a value outside the enumerators would read past the table.
const EffectGroupInfo& GroupInfo(EffectGroup group) { return kGroups[static_cast<int>(group)]; }

const std::vector<std::string>& EffectNames() {
    // A function-local static is initialised once, even with several threads calling, and the
    // returned reference stays valid afterwards.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> v;
        for (const EffectInfo& e : kEffects) v.emplace_back(e.name);
        return v;
    }();
    return names;
}

// A linear search that ignores case. The names are in table order, so the position found is the
// effect number: "twist" gives 18, and an unknown name gives -1.
int EffectNumberOfName(std::string_view name) {
    const auto& names = EffectNames();
    for (std::size_t i = 0; i < names.size(); ++i)
        if (SameTextNoCase(names[i], name)) return static_cast<int>(i);
    return -1;
}

// Tries the readings of the text in a fixed order and returns the first hit: display name, log
// name, menu item, then number. "Rotate 90" is no display name but is the log name of row 40;
// "Gradient2" fails both and is found as the menu item of row 48; "48" reaches the same row as a
// number. Null means that nothing matched.
const EffectInfo* FindEffect(std::string_view text) {
    if (text.empty()) return nullptr;
    if (const int n = EffectNumberOfName(text); n >= 0) return &kEffects[static_cast<std::size_t>(n)];
    // Row 14 has no log name and is skipped in this step; it is still found by its name, menu item
    // or number.
    for (const EffectInfo& e : kEffects)
        if (!e.menuLogName.empty() && SameTextNoCase(e.menuLogName, text)) return &e;
    if (const EffectInfo* e = FindEffectByMenuItem(text)) return e;
    // The range test must come before the indexing: "65" gives the last effect, while "66" or a
    // negative number falls through to null.
    if (const auto n = ParseInt32(text); n && *n >= 0 && *n < kEffectCount)
        return &kEffects[static_cast<std::size_t>(*n)];
    return nullptr;
}

const EffectInfo* FindEffectByMenuItem(std::string_view menuItem) {
    for (const EffectInfo& e : kEffects)
        if (SameTextNoCase(e.menuItem, menuItem)) return &e;
    return nullptr;
}

// Builds a new vector on each call, in menu order and not in number order. The pointers refer to
// rows of kEffects, so they outlive the vector and must not be freed.
std::vector<const EffectInfo*> MenuEffects(EffectGroup group) {
    std::vector<const EffectInfo*> items;
    for (std::string_view item : GroupInfo(group).menuOrder) items.push_back(FindEffectByMenuItem(item));
    return items;
}

const std::vector<EffectTreeGroup>& EffectTree() {
    static const std::vector<EffectTreeGroup> tree = [] {
        std::vector<EffectTreeGroup> t;
        for (const EffectGroupInfo& g : kGroups) {
            EffectTreeGroup node{g.name, {}};
            // Membership comes from the row's own group, not from the menu lists, so the two must
            // be kept in step by hand.
            for (const EffectInfo& e : kEffects)
                if (e.group == g.group) node.leaves.push_back(&e);
            // Rows were collected by number, which scatters related effects: Water with Buffer is
            // 55 but Waves is 64. Sorting by display name brings them together.
            std::sort(node.leaves.begin(), node.leaves.end(),
                      [](const EffectInfo* a, const EffectInfo* b) { return LessTextNoCase(a->name, b->name); });
            t.push_back(std::move(node));
        }
        // The groups already stand in this order in kGroups; sorting keeps the tree alphabetical
        // even if the enumerators, and with them that table, are rearranged.
        std::sort(t.begin(), t.end(), [](const EffectTreeGroup& a, const EffectTreeGroup& b) {
            return LessTextNoCase(a.name, b.name);
        });
        return t;
    }();
    return tree;
}
