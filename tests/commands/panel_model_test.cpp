#include "commands/panel_model.h"

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <map>
#include <set>
#include <string>

#include "commands/session_commands.h"
#include "commands/catalogue.h"
#include "support/test_support.h"

namespace {

// Expected state of one edit box. A default Field means a hidden box, so a table row lists just
// the boxes it needs and the remaining slots stay hidden.
struct Field {
    const char* text = nullptr;  // nullptr: hidden
    const char* label = "";
};

// Expected panel for one effect with parameters. A field's position decides which box it
// describes: in the row for 17 the third pair belongs to ePeaks2 and the fourth to eHeight2, in
// the same order as the edits array of the test below.
struct PanelCase {
    int n;
    const char* help;
    std::array<Field, 5> fields;  // eAmtMain, eAmtSecond, ePeaks2, eHeight2, eYPos
    unsigned extras;
    const char* bumpCaption;  // nullptr: cbBump hidden
    bool bumpChecked;
};
// Bits for PanelCase::extras. kPeaksWrap covers two check boxes and kScrollBars two bars, so the
// members of each pair are expected to appear and vanish together.
enum : unsigned { kPeaksWrap = 1, kScrollBars = 2, kButtonNote = 4 };

// Builds a row from a field list of any length up to five. The index is not checked, so a longer
// list must not be passed.
PanelCase P(int n, const char* help, std::initializer_list<Field> fields, unsigned extras = 0,
            const char* bumpCaption = nullptr, bool bumpChecked = false) {
    // The empty braces give all five slots a null text, so the slots that the loop does not reach
    // count as hidden.
    PanelCase c{n, help, {}, extras, bumpCaption, bumpChecked};
    std::size_t i = 0;
    for (const Field& f : fields) c.fields[i++] = f;
    return c;
}

// What the panel shows for each effect with the default store.
const PanelCase kPanel[] = {
    P(6, "Range: 1 - 510", {{"250", "Lightness"}}),
    P(13, "Range: 1 - 5", {{"2", "Blurriness"}}),
    P(15, "Range: 1 - Height", {{"3", "Peaks"}, {"50", "Height"}}, kPeaksWrap),
    P(16, "Range: 1 - Width", {{"2", "Peaks"}, {"64", "Height"}}, kPeaksWrap),
    P(17, "", {{"3", "Peaks U/D"}, {"50", "Height"}, {"2", "Peaks L/R"}, {"64", "Height"}}),
    P(18, "Range: 1 - 500", {{"100", "Looseness"}}),
    P(19, "Range: 0.01 - 5.00", {{"0.75", "Magnification"}}),
    P(21, "Range: 1 - 9 (Odd)", {{"5", "Thickness"}}),
    P(22, "Range: 1 - 100", {{"25", "Size Difference"}}),
    P(23, "Range: 2 - 30", {{"3", "Size of Cell"}}),
    P(24, "Range: 4 - 40", {{"6", "Size of Circle"}}),
    P(25, "Range: 1 - 500", {{"50", "Noisiness"}}),
    P(26, "Range: 1 - 250", {{"15", "Scatterosity"}}),
    P(27, "Range: 1 - 200", {{"64", "SwizzleWidth"}}),
    P(28, "Range: 10 - 30", {{"18", "Brightness"}}),
    P(29, "Marble Ctls", {{"700", "Graininess"}, {"2", "Scale"}, {"120", "Turbulence"}}),
    P(30, "Range: 1 - 8", {{"8", "Bits to Rotate"}}),
    P(37, "Exchg Pen < Brush", {{"25", "Tolerance Amt"}}),
    P(43, "Range: 1 - 359", {{"45", "Angle"}}),
    P(45, "Range: 1 - Width", {{"64", "Scroll Amt"}}, kScrollBars),
    P(46, "Range: 3 - 30", {{"3", "Size of Cell"}}),
    P(47, "Range: 1 - 50", {{"3", "Number of Bars"}}),
    P(49, "Range: 1 - 99", {{"50", "% of Gradient"}}),
    P(50, "Range: 1 - 99", {{"50", "% of Buffer"}}),
    P(51, "Range: 1 - 45", {{"20", "Edge Size"}}, kButtonNote),
    P(52, "Lower = Smoother", {{"700", "Graininess"}}),
    P(53, "-Width/Hgt to Width/Hgt", {{"1", "U/D Amount"}, {"1", "L/R Amount"}, {"32", "Repetitions"}}),
    P(54, "-Width/Hgt to Width/Hgt", {{"1", "U/D Amount"}, {"-1", "L/R Amount"}, {"32", "Repetitions"}}),
    P(55, "-Width/Hgt to Width/Hgt", {{"100", "U/D Amount"}, {"64", "L/R Amount"}}),
    P(56, "-Width/Hgt to Width/Hgt", {{"-128", "U/D Amount"}, {"128", "L/R Amount"}}),
    P(57, "Hue 0 - 360",
      {{"32", "Radius"}, {"64", "Spokes"}, {"32", "Random Hue"}, {"24", "X Pos"}, {"36", "Y Pos"}}),
    P(58, "Azimuth is Angle", {{"32", "Azimuth"}, {"20", "Elevation"}, {"16", "Depth"}}, 0, "Bump Map", true),
    P(59, "Split offset", {{"4", "Split Amount"}}),
    P(60, "Bluriness", {{"3", "Blur Amount"}}),
    P(61, "Default is Black", {{"1", "Intensity"}}, 0, "Use Pen Color", false),
    P(62, "Width of Ripple", {{"16", "Amount"}}),
    P(63, "Width of Seam", {{"16", "Amount"}}),
    P(64, "Phase is Shift Point", {{"24", "Amplitude"}, {"10", "Wave Length"}, {"8", "Phase"}}, 0, "Reflective",
      false),
    P(65, "Angle is Amount of Effect", {{"270", "Angle"}, {"0.50", "Pinch (-1 to 1)"}, {"1.00", "Radius (0 to 2)"}}),
};

// Text and label are compared for a visible box alone. A hidden box may still hold the text of an
// earlier effect, and a null f.text must not reach a string comparison.
void ExpectField(const PanelEdit& e, const Field& f, const std::string& what) {
    EXPECT_EQ(e.visible, f.text != nullptr) << what;
    if (f.text) {
        EXPECT_EQ(e.text, f.text) << what;
        EXPECT_EQ(e.label, f.label) << what;
    }
}

// The state shared by an effect without parameters and by no effect at all. The help text differs
// between the two, so the callers check it themselves.
void ExpectNoFields(const PanelModel& p, const std::string& what) {
    for (const PanelEdit* e : {&p.eAmtMain, &p.eAmtSecond, &p.ePeaks2, &p.eHeight2, &p.eYPos})
        EXPECT_FALSE(e->visible) << what;
    EXPECT_FALSE(p.ckbxPeaksVisible) << what;
    EXPECT_FALSE(p.ckbxWrapVisible) << what;
    EXPECT_FALSE(p.cbBump.visible) << what;
    EXPECT_FALSE(p.sbLR.visible) << what;
    EXPECT_FALSE(p.sbUD.visible) << what;
    EXPECT_FALSE(p.lblBtnVisible) << what;
    EXPECT_FALSE(p.btnDefaultVisible) << what;
    // The help line stays visible because it carries the message that replaces the fields.
    EXPECT_TRUE(p.lblHelpVisible) << what;
}

TEST(PanelModel, EveryEffectsConfiguration) {
    std::map<int, const PanelCase*> rows;
    for (const PanelCase& c : kPanel) rows[c.n] = &c;
    for (int n = 0; n < EffectCount(); ++n) {
        ScriptedHost host;
        Session doc(host);
        PanelModel panel(doc);
        const std::string name(EffectTable()[static_cast<std::size_t>(n)].name);
        const std::string what = std::to_string(n) + " " + name;
        panel.ConfigurePanel(n, name);
        EXPECT_EQ(panel.lblEffect, name) << what;
        EXPECT_EQ(host.status[4], name) << what;
        const auto it = rows.find(n);
        const PanelSpec& layout = EffectTable()[static_cast<std::size_t>(n)].panel;
        EXPECT_EQ(PanelModel::HasParameters(n), it != rows.end() || layout.Shown()) << what;
        if (it == rows.end() && !layout.Shown()) {
            EXPECT_EQ(panel.lblHelp, "No User Settings") << what;
            ExpectNoFields(panel, what);
            continue;
        }
        if (it == rows.end()) {
            // An effect not listed above: its row's help line and labels.
            EXPECT_EQ(panel.lblHelp, layout.help) << what;
            const PanelEdit* edits[] = {&panel.eAmtMain, &panel.eAmtSecond, &panel.ePeaks2, &panel.eHeight2,
                                        &panel.eYPos};
            for (std::size_t i = 0; i < 5; ++i) {
                EXPECT_EQ(edits[i]->visible, layout.fields[i].value.Used()) << what << " field " << i;
                if (layout.fields[i].value.Used()) {
                    EXPECT_EQ(edits[i]->label, layout.fields[i].label) << what;
                }
            }
            continue;
        }
        const PanelCase& c = *it->second;
        EXPECT_EQ(panel.lblHelp, c.help) << what;
        const PanelEdit* edits[] = {&panel.eAmtMain, &panel.eAmtSecond, &panel.ePeaks2, &panel.eHeight2,
                                    &panel.eYPos};
        for (std::size_t i = 0; i < 5; ++i) ExpectField(*edits[i], c.fields[i], what + " field " + std::to_string(i));
        EXPECT_EQ(panel.ckbxPeaksVisible, (c.extras & kPeaksWrap) != 0) << what;
        EXPECT_EQ(panel.ckbxWrapVisible, (c.extras & kPeaksWrap) != 0) << what;
        EXPECT_EQ(panel.sbLR.visible, (c.extras & kScrollBars) != 0) << what;
        EXPECT_EQ(panel.sbUD.visible, (c.extras & kScrollBars) != 0) << what;
        EXPECT_EQ(panel.lblBtnVisible, (c.extras & kButtonNote) != 0) << what;
        EXPECT_EQ(panel.cbBump.visible, c.bumpCaption != nullptr) << what;
        if (c.bumpCaption) {
            EXPECT_EQ(panel.cbBump.caption, c.bumpCaption) << what;
            EXPECT_EQ(panel.cbBump.checked, c.bumpChecked) << what;
        }
        EXPECT_TRUE(panel.btnDefaultVisible) << what;
        EXPECT_TRUE(panel.lblHelpVisible) << what;
    }
}

TEST(PanelModel, FisheyeShowsTwoDecimalsAndTheDefaultButton) {
    ScriptedHost host;
    Session doc(host);
    PanelModel panel(doc);
    panel.ConfigurePanel(19, "Fisheye");
    EXPECT_EQ(panel.eAmtMain.text, "0.75");
    EXPECT_EQ(panel.eAmtMain.label, "Magnification");
    EXPECT_EQ(panel.lblHelp, "Range: 0.01 - 5.00");
    EXPECT_TRUE(panel.btnDefaultVisible);
}

TEST(PanelModel, NegativeHasNoUserSettings) {
    ScriptedHost host;
    Session doc(host);
    PanelModel panel(doc);
    // Effect 6 first shows a box and the default button, so the next call has to hide them instead
    // of finding them hidden already.
    panel.ConfigurePanel(6, "Classic Emboss");
    panel.ConfigurePanel(31, "Negative");
    EXPECT_EQ(panel.lblHelp, "No User Settings");
    EXPECT_EQ(panel.lblEffect, "Negative");
    ExpectNoFields(panel, "Negative");
}

TEST(PanelModel, NoEffectAsksForOneAndShowsIdle) {
    ScriptedHost host;
    Session doc(host);
    PanelModel panel(doc);
    // Twist comes first so that its box, its name and its status text have to be cleared. The
    // number -1 then stands for no effect.
    panel.ConfigurePanel(18, "Twist");
    panel.ConfigurePanel(-1, "");
    EXPECT_EQ(panel.lblHelp, "Choose an effect...");
    EXPECT_EQ(panel.lblEffect, "");
    EXPECT_EQ(host.status[4], "Idle...");
    ExpectNoFields(panel, "none");
}

// For effects 15 and 16 the main box has two meanings: peaks while UsePeaks is set, wavelength
// otherwise. Clearing the check writes the document and refills the box at once, for 15 from 3
// peaks to a wavelength of 32, while the height of 50 stays.
TEST(PanelModel, UsePeaksSwitchesTheMainFieldAndFollowsTheDocument) {
    ScriptedHost host;
    Session doc(host);
    PanelModel panel(doc);
    // Effect number and name also go into the document, because SetPeaksChecked receives neither
    // as an argument.
    doc.CurrentEffect = 15;
    doc.EffectLogName = "SineWave U/D";
    panel.ConfigurePanel(15, doc.EffectLogName);
    EXPECT_TRUE(panel.PeaksChecked());
    panel.SetPeaksChecked(false);
    EXPECT_FALSE(doc.UsePeaks);
    EXPECT_EQ(panel.eAmtMain.text, "32");
    EXPECT_EQ(panel.eAmtMain.label, "Wavelength");
    EXPECT_EQ(panel.eAmtSecond.text, "50");
    doc.CurrentEffect = 16;
    panel.ConfigurePanel(16, "SineWave L/R");
    // UsePeaks is still false from effect 15, so 16 opens with its own wavelength of 17 and not
    // with its 2 peaks.
    EXPECT_EQ(panel.eAmtMain.text, "17");
    panel.SetWrapChecked(false);
    EXPECT_FALSE(doc.WrapAround);
    EXPECT_FALSE(panel.WrapChecked());
    // The states persist across effects without the boxes.
    panel.ConfigurePanel(18, "Twist");
    EXPECT_FALSE(panel.PeaksChecked());
    // The setter reaches the document even while the panel shows an effect without the box.
    panel.SetPeaksChecked(true);
    EXPECT_TRUE(doc.UsePeaks);
}

TEST(PanelModel, FloatsShowFifteenDigitsOfTheSinglePrecisionValue) {
    ScriptedHost host;
    Session doc(host);
    PanelModel panel(doc);
    doc.Params.Set("UDPeakVal", 2.7f);
    doc.Params.Set("LRPeakVal", 3.0f);
    panel.ConfigurePanel(17, "SineWave Both");
    EXPECT_EQ(panel.eAmtMain.text, "2.70000004768372");
    EXPECT_EQ(panel.ePeaks2.text, "3");
}

TEST(PanelModel, PhaseIsRoundedHalfToEven) {
    ScriptedHost host;
    Session doc(host);
    PanelModel panel(doc);
    for (auto [phase, shown] : {std::pair{2.5, "2"}, {3.5, "4"}, {-2.5, "-2"}, {7.49, "7"}}) {
        doc.Params.Set("WvPhsVal", phase);
        panel.ConfigurePanel(64, "Waves");
        EXPECT_EQ(panel.ePeaks2.text, shown) << phase;
    }
}

TEST(PanelModel, LocaleDecimalSeparatorForShowingAndReading) {
    ScriptedHost host;
    Session doc(host);
    PanelModel panel(doc, ',');
    panel.ConfigurePanel(65, "Whirl/Pinch");
    EXPECT_EQ(panel.eAmtSecond.text, "0,50");
    panel.ConfigurePanel(19, "Fisheye");
    EXPECT_EQ(panel.eAmtMain.text, "0,75");
    panel.eAmtMain.text = "1,5";
    EXPECT_TRUE(panel.StoreFields(19));
    EXPECT_EQ(doc.Params.Get("FishVal"), 1.5f);
    panel.eAmtMain.text = "2.5";
    EXPECT_FALSE(panel.StoreFields(19));
    EXPECT_EQ(doc.Params.Get("FishVal"), 1.5f);
    ASSERT_EQ(host.errors.size(), 1u);
    EXPECT_EQ(host.errors[0], "'2.5' is not a valid floating point value");
}

TEST(PanelModel, ScrollBarsSpanTheDisplay) {
    ScriptedHost host;
    Session doc(host);
    // The picture must be in place before ConfigurePanel, which takes the ranges from its size.
    // Each bar runs from minus to plus one dimension, and the unequal 17 and 13 reveal swapped
    // axes.
    doc.TakeNewPicture(Gradient(17, 13));
    PanelModel panel(doc);
    panel.ConfigurePanel(45, "Scroll");
    EXPECT_EQ(panel.sbLR.min, -17);
    EXPECT_EQ(panel.sbLR.max, 17);
    EXPECT_EQ(panel.sbUD.min, -13);
    EXPECT_EQ(panel.sbUD.max, 13);
    EXPECT_EQ(panel.sbLR.largeChange, 16);
    EXPECT_EQ(panel.sbUD.largeChange, 16);
    panel.ConfigurePanel(18, "Twist");
    EXPECT_FALSE(panel.sbLR.visible);
}

// Hiding a box changes its visibility and not its text: 1.00 from effect 65 survives in ePeaks2,
// while the main box, which effect 6 uses too, changes to 250.
TEST(PanelModel, HiddenFieldsKeepTheirTexts) {
    ScriptedHost host;
    Session doc(host);
    PanelModel panel(doc);
    panel.ConfigurePanel(65, "Whirl/Pinch");
    panel.ConfigurePanel(6, "Classic Emboss");
    EXPECT_FALSE(panel.ePeaks2.visible);
    EXPECT_EQ(panel.ePeaks2.text, "1.00");
    EXPECT_EQ(panel.eAmtMain.text, "250");
}

TEST(PanelModel, DefaultButtonOnWhirlPinch) {
    ScriptedHost host;
    Session doc(host);
    PanelModel panel(doc);
    doc.CurrentEffect = 65;
    doc.EffectLogName = "WhirlPinch";
    doc.Params.EffectVals[65] = 10;
    doc.Params.Set("WhPchVal", -0.25f);
    doc.Params.Set("WhRadVal", 1.75f);
    panel.DefaultClick();
    EXPECT_EQ(panel.eAmtMain.text, "270");
    EXPECT_EQ(panel.eAmtSecond.text, "0.50");
    EXPECT_EQ(panel.ePeaks2.text, "1.00");
    EXPECT_EQ(panel.lblEffect, "Whirl/Pinch");
    EXPECT_EQ(host.status[4], "Whirl/Pinch");
}

// Sets every value of the store away from its default.
void Disturb(EffectStore& s) {
    // 999 serves as long as no effect has it as its default, or that slot would count as restored.
    // A Bool is flipped, because adding 7 would not reliably give the opposite state.
    for (auto& v : s.EffectVals) v = 999;
    for (const NamedValue& v : NamedValues()) s.Set(v, v.type == ValueType::Bool ? !v.builtIn : v.builtIn + 7);
}

// The keys that still (or again) hold their default.
std::set<std::string> RestoredKeys(const EffectStore& s) {
    std::set<std::string> keys;
    for (int i = 0; i < EffectCount(); ++i)
        if (s.EffectVals[static_cast<std::size_t>(i)] == TheEffectStoreLayout().effectDefaults[static_cast<std::size_t>(i)])
            keys.insert("EffectVals" + std::to_string(i));
    for (const NamedValue& v : NamedValues())
        if (s.Get(v) == v.builtIn) keys.insert(std::string(v.key));
    return keys;
}

// What the "D" button of an effect not listed below restores: its own value
// and the values its row's fields, check box and trace colour name.
std::set<std::string> ValuesNamedByThePanel(int n) {
    const PanelSpec& layout = EffectTable()[static_cast<std::size_t>(n)].panel;
    std::set<std::string> keys = {"EffectVals" + std::to_string(n)};
    auto add = [&keys](const PanelValue& v) {
        if (v.ev >= 0) keys.insert("EffectVals" + std::to_string(v.ev));
        if (!v.key.empty()) keys.insert(std::string(v.key));
    };
    for (const PanelField& f : layout.fields) {
        add(f.value);
        add(f.unpeaked);
    }
    if (!layout.checkKey.empty()) keys.insert(std::string(layout.checkKey));
    if (layout.extras & kPenToTrace) keys.insert("TrColVal");
    return keys;
}

TEST(PanelModel, DefaultButtonRestoresTheEffectsValuesOnly) {
    const std::map<int, std::set<std::string>> extras = {
        {15, {"UDPeakVal", "UDWavVal"}},
        {16, {"LRPeakVal", "LRWavVal"}},
        {17, {"UDPeakVal", "LRPeakVal", "EffectVals15", "EffectVals16"}},
        {19, {"FishVal"}},
        {29, {"ScaleVal", "TurbVal"}},
        {53, {"UDSBlurBuf", "SBlurReps"}},
        {54, {"UDSBlurSelf", "SBlurReps"}},
        {55, {"UDWatBuf"}},
        {56, {"UDWatSelf"}},
        {57, {"NovaSpok", "NovaHue", "NovaX", "NovaY"}},
        {58, {"HytEl", "HytDp", "HytBm"}},
        {61, {"TrColVal", "TrUseVal"}},
        {64, {"WvLenVal", "WvPhsVal", "WvRflVal"}},
        {65, {"WhPchVal", "WhRadVal"}},
    };
    for (int n = 0; n < EffectCount(); ++n) {
        ScriptedHost host;
        Session doc(host);
        PanelModel panel(doc);
        doc.CurrentEffect = n;
        Disturb(doc.Params);
        const TFastDIB before = Gradient(5, 5);
        CopySurface(before, doc.WorkImage);
        panel.DefaultClick();
        std::set<std::string> expected = {"EffectVals" + std::to_string(n)};
        if (auto it = extras.find(n); it != extras.end()) expected.insert(it->second.begin(), it->second.end());
        else expected = ValuesNamedByThePanel(n);
        EXPECT_EQ(RestoredKeys(doc.Params), expected) << n;
        EXPECT_EQ(panel.lblEffect, EffectNames()[static_cast<std::size_t>(n)]) << n;
        EXPECT_TRUE(doc.Undo.UndoEmpty()) << n;
    }
}

TEST(PanelModel, DefaultButtonWithoutAnEffectDoesNothing) {
    ScriptedHost host;
    Session doc(host);
    PanelModel panel(doc);
    // CurrentEffect is left as a new session has it. If that state were taken for effect 0, the
    // click would overwrite this slot.
    doc.Params.EffectVals[0] = 5;
    panel.DefaultClick();
    EXPECT_EQ(doc.Params.EffectVals[0], 5);
}

TEST(PanelModel, RefusesAFloatTheValueCannotHold) {
    ScriptedHost host;
    Session doc(host);
    PanelModel panel(doc);
    panel.ConfigurePanel(19, "Fisheye");
    panel.eAmtMain.text = "1e300";
    EXPECT_FALSE(panel.StoreFields(19));
    EXPECT_EQ(doc.Params.Get("FishVal"), 0.75f);
    ASSERT_EQ(host.errors.size(), 1u);
    EXPECT_EQ(host.errors[0], "'1e300' is not a valid floating point value");
}

}  // namespace
