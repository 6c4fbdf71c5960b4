#include "commands/catalogue.h"

#include <gtest/gtest.h>

#include <QKeySequence>
#include <set>
#include <string>
#include <vector>

namespace {

TEST(Catalogue, RowsAreInNumberOrderWithUniqueNamesMenuItemsAndShortcuts) {
    std::set<std::string> names, items, keys;
    for (int n = 0; n < EffectCount(); ++n) {
        const EffectInfo& e = EffectTable()[static_cast<std::size_t>(n)];
        EXPECT_EQ(e.number, n);
        EXPECT_TRUE(names.insert(std::string(e.name)).second) << e.name;
        EXPECT_TRUE(items.insert(std::string(e.menuItem)).second) << e.menuItem;
        EXPECT_TRUE(keys.insert(std::string(e.shortcut)).second) << e.shortcut;
        EXPECT_EQ(EffectNames()[static_cast<std::size_t>(n)], e.name);
    }
    EXPECT_EQ(EffectNames().size(), EffectTable().size());
}

TEST(Catalogue, ShortcutsAreQtPortableText) {
    for (const EffectInfo& e : EffectTable()) {
        const QString text = QString::fromUtf8(e.shortcut.data(), static_cast<int>(e.shortcut.size()));
        const QKeySequence key = QKeySequence::fromString(text, QKeySequence::PortableText);
        EXPECT_EQ(key.count(), 1) << e.shortcut;
        EXPECT_EQ(key.toString(QKeySequence::PortableText), text) << e.shortcut;
    }
}

struct RowCase {
    int n;
    const char* name;
    EffectGroup group;
    const char* menuItem;
    const char* shortcut;
    // Can differ from name, as HiPass does from Hi Pass, and is empty for Design Your Own.
    const char* logName;
};
// Takes in the first and last rows, 0 and 65, and rows whose menu item or log name does not follow
// from the name, such as Gradient2.
const RowCase kRows[] = {
    {0, "Soften More", EffectGroup::Filters, "SoftenMore1", "Ctrl+Alt+Y", "Soften More"},
    {7, "Hi Pass", EffectGroup::Filters, "HiPass1", "Ctrl+I", "HiPass"},
    {14, "Design Your Own", EffectGroup::Filters, "DesignYourOwn1", "Ctrl+F5", ""},
    {15, "SineWave U/D", EffectGroup::Distortions, "SineWaveUD1", "Ctrl+D", "SineWave Up/Down"},
    {19, "Fisheye", EffectGroup::Distortions, "FishEye1", "Ctrl+F", "FishEye"},
    {35, "Gray Scale", EffectGroup::Color, "GrayScale1", "Ctrl+Alt+V", "GrayScale"},
    {40, "Rotate 90 Clockwise", EffectGroup::SizeAspect, "Rotate901", "Ctrl+Alt+X", "Rotate 90"},
    {45, "Scroll", EffectGroup::SizeAspect, "Scroll1", "Ctrl+Alt+K", "Scroll"},
    {48, "Gradient", EffectGroup::Draw, "Gradient2", "Ctrl+J", "Draw Gradient"},
    {60, "Split Gauss", EffectGroup::Filters, "SplitGauss1", "Ctrl+Shift+F12", "Split Gauss"},
    {61, "Trace", EffectGroup::Distortions, "Trace1", "Shift+F1", "Trace"},
    {65, "Whirl/Pinch", EffectGroup::Distortions, "WhirlPinch1", "Shift+F5", "Whirl/Pinch"},
};

TEST(Catalogue, SampleRows) {
    for (const RowCase& c : kRows) {
        const EffectInfo& e = EffectTable()[static_cast<std::size_t>(c.n)];
        EXPECT_EQ(e.name, c.name) << c.n;
        EXPECT_EQ(e.group, c.group) << c.n;
        EXPECT_EQ(e.menuItem, c.menuItem) << c.n;
        EXPECT_EQ(e.shortcut, c.shortcut) << c.n;
        EXPECT_EQ(e.menuLogName, c.logName) << c.n;
    }
}

TEST(Catalogue, GroupsAndTheirMenus) {
    const char* names[] = {"Color", "Distortions", "Draw", "Filters", "Size/Aspect"};
    const char* menus[] = {"Color1", "Distortions1", "Draw1", "Filters1", "SizeAspect1"};
    ASSERT_EQ(EffectGroups().size(), 5u);
    std::size_t total = 0;
    for (std::size_t i = 0; i < 5; ++i) {
        const EffectGroupInfo& g = EffectGroups()[i];
        EXPECT_EQ(g.name, names[i]);
        EXPECT_EQ(g.menuItem, menus[i]);
        EXPECT_EQ(&GroupInfo(g.group), &g);
        // Every item of a sub-menu is an effect of that group, each effect once.
        for (const EffectInfo* e : MenuEffects(g.group)) {
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(e->group, g.group) << e->name;
        }
        total += MenuEffects(g.group).size();
    }
    EXPECT_EQ(total, EffectTable().size());
}

TEST(Catalogue, MenuOrderOfDistortionsAndColor) {
    const std::vector<std::string> colour = {"Brighten1",  "ColorRotate1", "ErasetoBlack1", "ExchangeColor1",
                                             "GrayScale1", "Lighten1",     "Negative1",     "Tint1"};
    std::vector<std::string> got;
    for (const EffectInfo* e : MenuEffects(EffectGroup::Color)) got.emplace_back(e->menuItem);
    EXPECT_EQ(got, colour);
    // VornSwizzle stands between FishEye and HeightMap, out of alphabetical order.
    const auto d = MenuEffects(EffectGroup::Distortions);
    // Guards the fixed positions below, 24 being the last of 25.
    ASSERT_EQ(d.size(), 25u);
    EXPECT_EQ(d[5]->menuItem, "FishEye1");
    EXPECT_EQ(d[6]->menuItem, "VornSwizzle1");
    EXPECT_EQ(d[7]->menuItem, "HeightMap1");
    EXPECT_EQ(d[24]->menuItem, "WhirlPinch1");
}

// Leaves are sorted by effect name, so VornSwizzle stands after Twist here, unlike in its menu.
// The outer lists follow the order of groups, and the two have to be changed together.
TEST(Catalogue, TreeHoldsTheGroupsWithSortedLeaves) {
    const std::vector<std::vector<std::string>> expected = {
        {"Brighten", "Color Rotate", "Erase to Black", "Exchange Color", "Gray Scale", "Lighten", "Negative",
         "Tint"},
        {"Astroid", "Circle Mosaic", "Circular", "Color Noise", "Concentric Rects", "Fisheye", "HeightMap",
         "Map Texture", "Marble", "Mosaic", "RippleTooth", "Seamless Edge", "SineWave Both", "SineWave L/R",
         "SineWave U/D", "Spray", "StretchBlur with Buffer", "StretchBlur with Self", "Trace", "Twist",
         "VornSwizzle", "Water with Buffer", "Water with Self", "Waves", "Whirl/Pinch"},
        {"Buttonize", "Cycloid Mosaic", "Gradient", "Gradient Bars", "Merge Buffer", "Merge Gradient",
         "Plasma Cloud", "SuperNova"},
        {"Blur", "Classic Emboss", "Design Your Own", "Edge Emboss Less", "Edge Emboss More", "Edge Enhance Less",
         "Edge Enhance More", "Find Edges", "Gaussian Blur", "Gaussian Soft", "Hi Pass", "Laplace", "Sharpen",
         "Soften Less", "Soften More", "Split Blur", "Split Gauss"},
        {"Mirror L/R", "Mirror U/D", "ReSize Fast", "ReSize Smooth", "Rotate 90 Clockwise", "Rotate Angle",
         "Rotate Seamless", "Scroll"},
    };
    const char* groups[] = {"Color", "Distortions", "Draw", "Filters", "Size/Aspect"};
    const auto& tree = EffectTree();
    ASSERT_EQ(tree.size(), 5u);
    for (std::size_t g = 0; g < 5; ++g) {
        EXPECT_EQ(tree[g].name, groups[g]);
        std::vector<std::string> leaves;
        for (const EffectInfo* e : tree[g].leaves) leaves.emplace_back(e->name);
        EXPECT_EQ(leaves, expected[g]) << groups[g];
    }
}

struct FindCase {
    const char* text;
    int number;  // -1: not found
};
const FindCase kFind[] = {
    {"Hi Pass", 7},      {"hipass", 7},        {"HIPASS", 7},     {"Twist", 18},      {"fisheye", 19},
    {"Draw Gradient", 48}, {"Gradient", 48},   {"SineWave Up/Down", 15}, {"sinewave u/d", 15},
    {"18", 18},          {"0", 0},             {"65", 65},        {"-1", -1},
    {"", -1},            {"Filters", -1},      {"Size/Aspect", -1}, {"Design Your Own", 14},
    {"Rotate 90", 40},
};

TEST(Catalogue, FindEffectByNameLogNameOrNumber) {
    for (const FindCase& c : kFind) {
        const EffectInfo* e = FindEffect(c.text);
        EXPECT_EQ(e ? e->number : -1, c.number) << '"' << c.text << '"';
    }
    EXPECT_EQ(FindEffect(std::to_string(EffectCount())), nullptr);  // one past the last number
}

// Narrower than FindEffect: case is still ignored, but HiPass gives -1 here and 7 there, so the
// two cannot be swapped.
TEST(Catalogue, EffectNumberOfNameIsTheTreesLookup) {
    EXPECT_EQ(EffectNumberOfName("Hi Pass"), 7);
    EXPECT_EQ(EffectNumberOfName("whirl/pinch"), 65);
    EXPECT_EQ(EffectNumberOfName("HiPass"), -1);  // a log name is not a leaf
    EXPECT_EQ(EffectNumberOfName("Filters"), -1);
    EXPECT_EQ(EffectNumberOfName(""), -1);
}

TEST(Catalogue, FindEffectByMenuItem) {
    for (const EffectInfo& e : EffectTable()) EXPECT_EQ(FindEffectByMenuItem(e.menuItem), &e) << e.menuItem;
    EXPECT_EQ(FindEffectByMenuItem("twist1")->number, 18);
    EXPECT_EQ(FindEffectByMenuItem("Gradient1"), nullptr);
    EXPECT_EQ(FindEffectByMenuItem("MergeWithImage1"), nullptr);
}

}  // namespace
