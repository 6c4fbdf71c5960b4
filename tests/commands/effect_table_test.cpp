#include "commands/effect_table.h"
#include "commands/effect_table_check.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "commands/catalogue.h"

namespace {

std::string Joined(const std::vector<std::string>& problems) {
    std::string all;
    // Each problem gets an indented line of its own, so a failure with several findings stays
    // readable.
    for (const std::string& p : problems) all += "  " + p + "\n";
    return all;
}

// Looks for part of a message, so an expected text may leave out the end of what the check
// reports, and other problems in the list do not matter.
bool Mentions(const std::vector<std::string>& problems, const std::string& text) {
    for (const std::string& p : problems)
        if (p.find(text) != std::string::npos) return true;
    return false;
}

TEST(EffectTable, TheProgramsTableIsSound) {
    const auto problems = CheckEffectTable(EffectTable());
    EXPECT_TRUE(problems.empty()) << Joined(problems);
}

struct BrokenCase {
    const char* what;
    std::function<void(std::vector<EffectRow>&)> breakIt;
    std::string problem;  // a text the check must report
};

// Returns a pointer into the row itself, null if the key is absent. The case that copies UDPeakVal
// into another effect dereferences the result at once, so it depends on the U/D sine wave row
// owning that key.
const NamedValue* Owned(const EffectRow& e, std::string_view key) {
    for (const NamedValue& v : e.owns)
        if (v.key == key) return &v;
    return nullptr;
}

// Each case breaks one thing in a copy of the table; the check names it.
const BrokenCase kBroken[] = {
    {"a row without a name", [](auto& t) { t[kEffectTwist].name = {}; }, "effect 18: no name"},
    {"a row without a routine", [](auto& t) { t[kEffectTwist].routine = nullptr; },
     "effect 18 (Twist): no routine"},
    {"a row without a menu item", [](auto& t) { t[kEffectTwist].menuItem = {}; },
     "effect 18 (Twist): no menu item"},
    {"a row without a menu place", [](auto& t) { t[kEffectTwist].menuOrder = 0; },
     "effect 18 (Twist): no place in its menu"},
    {"a row without a log line", [](auto& t) { t[kEffectTwist].logSuffix.reset(); },
     "effect 18 (Twist): no log line"},
    {"a menu command without a log name", [](auto& t) { t[kEffectTwist].menuLogName = {}; },
     "effect 18 (Twist): no name for its menu command's log line"},
    {"a name used twice, in another letter case", [](auto& t) { t[kEffectCircleMosaic].name = "astroid"; },
     "effect 24 (astroid): name \"astroid\" used twice"},
    {"a tree name used as another effect's log name", [](auto& t) { t[kEffectMosaic].menuLogName = "Astroid"; },
     "effect 23 (Mosaic): name \"Astroid\" used twice"},
    {"a menu item used twice", [](auto& t) { t[kEffectCircleMosaic].menuItem = "Astroid1"; },
     "effect 24 (Circle Mosaic): menu item \"Astroid1\" used twice"},
    {"a shortcut used twice", [](auto& t) { t[kEffectFishEye].shortcut = "Ctrl+T"; },
     "effect 19 (Fisheye): shortcut Ctrl+T used twice"},
    {"a menu place used twice",
     [](auto& t) { t[kEffectCircleMosaic].menuOrder = t[kEffectAstroid].menuOrder; },
     "effect 24 (Circle Mosaic): menu place 1 of its group used twice"},
    {"a number used twice", [](auto& t) { t[kEffectCircleMosaic].number = kEffectAstroid; },
     "effect 21 (Circle Mosaic): number used twice"},
    {"a number missing", [](auto& t) { t[kEffectCircleMosaic].number = kEffectAstroid; }, "effect 24 is missing"},
    {"a row out of order", [](auto& t) { std::swap(t[kEffectTwist], t[kEffectFishEye]); },
     "effect 18 (Twist): stands in row 19"},
    {"a number outside the effects", [](auto& t) { t[kEffectWhirlPinch].number = EffectCount(); },
     "row " + std::to_string(kEffectWhirlPinch) + ": number " + std::to_string(EffectCount()) + " is outside 0.." +
         std::to_string(EffectCount() - 1)},
    {"a named value owned twice",
     [](auto& t) { t[kEffectSineWaveLR].owns[0] = *Owned(t[kEffectSineWaveUD], "UDPeakVal"); },
     "effect 16 (SineWave L/R): named value \"UDPeakVal\" owned twice"},
    {"a field naming a value no effect owns",
     [](auto& t) { t[kEffectSineWaveUD].owns[0] = {}; },
     "effect 15 (SineWave U/D): a field names \"UDPeakVal\", which no effect owns"},
    {"a field naming an EffectVals entry that does not exist",
     [](auto& t) { t[kEffectTwist].panel.fields[0].value.ev = EffectCount(); },
     "effect 18 (Twist): a field names EffectVals" + std::to_string(EffectCount())},
    {"a check box naming a value no effect owns", [](auto& t) { t[kEffectHeightMap].panel.checkKey = "HytBump"; },
     "effect 58 (HeightMap): the check box names \"HytBump\", which no effect owns"},
    {"a field whose value declares no label", [](auto& t) { t[kEffectTwist].panel.fields[0].label = ""; },
     "effect 18 (Twist): a field shows a value without a label"},
    {"a check box without a caption", [](auto& t) { t[kEffectHeightMap].panel.checkCaption = ""; },
     "effect 58 (HeightMap): the check box has no caption"},
    {"a log slot no line knows", [](auto& t) { t[kEffectTwist].logSuffix = ", Looseness {Loose}"; },
     "effect 18 (Twist): log slot {Loose} is unknown"},
    {"a log slot naming a value no effect owns",
     [](auto& t) { t[kEffectTwist].logSuffix = ", Looseness {I:Looseness}"; },
     "effect 18 (Twist): log slot {I:Looseness} names \"Looseness\", which no effect owns"},
};

TEST(EffectTable, TheCheckFindsEachBrokenRow) {
    for (const BrokenCase& c : kBroken) {
        std::vector<EffectRow> table(EffectTable().begin(), EffectTable().end());
        c.breakIt(table);
        const auto problems = CheckEffectTable(table);
        EXPECT_TRUE(Mentions(problems, c.problem)) << c.what << ", found:\n" << Joined(problems);
    }
}

TEST(EffectTable, ScrollNeedsNeitherRoutineNorLogLine) {
    std::vector<EffectRow> table(EffectTable().begin(), EffectTable().end());
    ASSERT_EQ(table[kEffectScroll].routine, nullptr);
    ASSERT_FALSE(table[kEffectScroll].logSuffix.has_value());
    EXPECT_TRUE(CheckEffectTable(table).empty());
    // Without its flag the same row is incomplete.
    table[kEffectScroll].flags = 0;
    const auto problems = CheckEffectTable(table);
    EXPECT_TRUE(Mentions(problems, "effect 45 (Scroll): no routine")) << Joined(problems);
    EXPECT_TRUE(Mentions(problems, "effect 45 (Scroll): no log line")) << Joined(problems);
}

// The five sub-menus of the Effects menu, item by item.
TEST(EffectTable, EverySubMenuHoldsItsItemsInOrder) {
    // The strings are menuItem values in the order the menu must hold them. The lists have 8, 25,
    // 8, 17 and 8 items, together 66, one for each number from 0 to 65; a new effect therefore
    // needs an entry here as well as its row in the table.
    const std::vector<std::pair<EffectGroup, std::vector<std::string>>> menus = {
        {EffectGroup::Color,
         {"Brighten1", "ColorRotate1", "ErasetoBlack1", "ExchangeColor1", "GrayScale1", "Lighten1", "Negative1",
          "Tint1"}},
        {EffectGroup::Distortions,
         {"Astroid1", "CircleMosaic1", "Circular1", "ColorNoise1", "ConcentricRects1", "FishEye1", "VornSwizzle1",
          "HeightMap1", "MapTexture1", "Marble1", "Mosaic1", "RippleTooth1", "SeamlessEdge1", "SineWaveBoth1",
          "SineWaveLR1", "SineWaveUD1", "Spray1", "StretchBlurwithBuffer1", "StretchBlurwithSelf1", "Trace1",
          "Twist1", "WaterwithBuffer1", "WaterwithSelf1", "Waves1", "WhirlPinch1"}},
        {EffectGroup::Draw,
         {"Buttonize1", "CycloidMosaic1", "Gradient2", "GradientBars1", "MergeBuffer1", "MergeGradient1",
          "PlasmaCloud1", "SuperNova1"}},
        {EffectGroup::Filters,
         {"Blur1", "ClassicEmboss1", "DesignYourOwn1", "EdgeEmbossLess1", "EdgeEmbossMore1", "EdgeEnhanceLess1",
          "EdgeEnhanceMore1", "FindEdges1", "GaussianBlur1", "GaussianSoft1", "HiPass1", "Laplace1", "Sharpen1",
          "SoftenLess1", "SoftenMore1", "SplitBlur1", "SplitGauss1"}},
        {EffectGroup::SizeAspect,
         {"MirrorLR1", "MirrorUD1", "ReSizeFast1", "ReSizeSmooth1", "Rotate901", "RotateAngle1", "RotateSeamless1",
          "Scroll1"}},
    };
    for (const auto& [group, expected] : menus) {
        std::vector<std::string> got;
        for (const EffectInfo* e : MenuEffects(group)) got.emplace_back(e->menuItem);
        // Whole vectors are compared, so a missing item, an extra one or two swapped ones fail
        // alike.
        EXPECT_EQ(got, expected) << GroupInfo(group).name;
    }
}

}  // namespace
