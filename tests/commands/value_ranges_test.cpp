// A stored value outside the range its row accepts is refused with one
// message wherever it enters: the panel's Apply, a menu command, a replayed
// log line, --set, --settings and the window's settings file.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "commands/catalogue.h"
#include "commands/dispatch.h"
#include "commands/value_ranges.h"
#include "effects/effect_numbers.h"
#include "support/cli_run.h"
#include "support/logged_document.h"
#include "support/test_support.h"

namespace {

struct RefusedCase {
    int effect;
    const char* key;     // the stored value
    const char* field;   // the panel's text for it (the field that shows it)
    const char* logged;  // the effect's log line holding it
    const char* message;
};

// The panel's field for each value: which of the five edits shows it.
PanelEdit& FieldFor(PanelModel& panel, int effect) {
    switch (effect) {
        case kEffectStretchBlurWithSelf:
        case kEffectStretchBlurWithBuffer: return panel.ePeaks2;
        case kEffectSuperNova: return panel.eAmtSecond;
        case kEffectWaves: return panel.eAmtSecond;
        default: return panel.eAmtMain;
    }
}

// clang-format off
const RefusedCase kCases[] = {
    {kEffectSplitGauss, "EffectVals60", "2147483647", "Split Gauss, Amount 2147483647",
     "Split Gauss: Blur Amount 2147483647 cannot be used (Range: at most 100; advised: 0 - 100)."},
    {kEffectStretchBlurWithSelf, "SBlurReps", "2147483647",
     "StretchBlur with Self, Left/Right -1, Up/Down 1, Repetitions 2147483647",
     "StretchBlur with Self: Repetitions 2147483647 cannot be used (Range: at most 256; advised: 1 - 256)."},
    {kEffectGaussianBlur, "EffectVals13", "-1", "Gaussian Blur, Blurriness -1",
     "Gaussian Blur: Blurriness -1 cannot be used (Range: 0 - 5; advised: 1 - 5)."},
    {kEffectSuperNova, "NovaSpok", "0",
     "SuperNova, Colors: R: 0 G: 0 B: 0, Radius 32, Spokes 0, Hue 32, X Pos: 24, Y Pos: 36",
     "SuperNova: Spokes 0 cannot be used (Range: 1 - 1000000)."},
    {kEffectMergeBuffer, "EffectVals50", "101", "Merge Buffer, % of Buffer 101",
     "Merge Buffer: % of Buffer 101 cannot be used (Range: 0 - 100; advised: 1 - 99)."},
    {kEffectWaves, "WvLenVal", "0", "Waves, Amplitude 24, Wave Length 0, Phase 8, Reflective False",
     "Waves: Wave Length 0 cannot be used (Range: any whole number but 0)."},
};
// clang-format on

TEST(ValueRanges, OneCheckGivesOneMessage) {
    for (const RefusedCase& c : kCases) {
        SCOPED_TRACE(c.key);
        const auto refusal = CheckStoredValue(c.key, std::stold(c.field));
        ASSERT_TRUE(refusal);
        EXPECT_EQ(*refusal, c.message);
    }
    // Inside the range, and a value without one, pass.
    EXPECT_FALSE(CheckStoredValue("EffectVals60", 100));
    EXPECT_FALSE(CheckStoredValue("EffectVals60", -5));  // a negative Split Gauss does nothing
    EXPECT_FALSE(CheckStoredValue("sblurreps", 256));
    EXPECT_FALSE(CheckStoredValue("EffectVals6", 100000));
    // The defaults are all accepted.
    EXPECT_TRUE(RefusedStoredValues(EffectStore{}).empty());
}

// Every accepted range the rows declare, written out: a range changed in a
// row shows here.
TEST(ValueRanges, TheRowsDeclareTheseRanges) {
    const std::vector<std::string> expected = {
        "EffectVals13 (Gaussian Blur: Blurriness): 0 - 5; advised: 1 - 5",
        "EffectVals18 (Twist: Looseness): any whole number but 0; advised: 1 - 500",
        "FishVal (FishEye: Magnification): any number but 0; advised: 0.01 - 5.00",
        "EffectVals21 (Astroid: Thickness): 1 or more; advised: 1 - 9 (Odd)",
        "EffectVals26 (Spray: Scatterosity): 0 - 1073741824; advised: 1 - 250",
        "EffectVals46 (Cycloid Mosaic: Size of Cell): 1 - 2147483647; advised: 3 - 30",
        "EffectVals47 (Gradient Bars: Number of Bars): 1 - 2147483647; advised: 1 - 50",
        "EffectVals49 (Merge Gradient: % of Gradient): 0 - 100; advised: 1 - 99",
        "EffectVals50 (Merge Buffer: % of Buffer): 0 - 100; advised: 1 - 99",
        "SBlurReps (StretchBlur with Self: Repetitions): at most 256; advised: 1 - 256",
        "EffectVals57 (SuperNova: Radius): any whole number but 0",
        "NovaSpok (SuperNova: Spokes): 1 - 1000000",
        "EffectVals60 (Split Gauss: Blur Amount): at most 100; advised: 0 - 100",
        "WvLenVal (Waves: Wave Length): any whole number but 0",
    };
    EXPECT_EQ(ValueRangeTexts(), expected);
}

// The command line lists the same ranges, one a line.
TEST(ValueRanges, EffectsRangesListsThem) {
    const CliRun r = Cli({"effects", "--ranges"});
    ASSERT_EQ(r.status, 0) << r.err;
    std::string expected;
    for (const std::string& t : ValueRangeTexts()) expected += t + "\n";
    EXPECT_EQ(r.out, expected);
    EXPECT_NE(r.out.find("EffectVals60 (Split Gauss: Blur Amount): at most 100; advised: 0 - 100\n"),
              std::string::npos);
}

TEST(ValueRanges, ApplyRefusesTheFieldWithTheMessageAndChangesNothing) {
    for (const RefusedCase& c : kCases) {
        SCOPED_TRACE(c.key);
        LoggedDocument d(Gradient(5, 5, 10, 20, 30));
        const TFastDIB before = d.doc.WorkImage;
        ChooseEffectFromTree(d.doc, d.panel, EffectNames()[static_cast<std::size_t>(c.effect)]);
        FieldFor(d.panel, c.effect).text = c.field;
        EXPECT_EQ(Apply(d.doc, d.panel), EffectOutcome::BadField);
        ASSERT_EQ(d.host.errors.size(), 1u);
        EXPECT_EQ(d.host.errors[0], c.message);
        EXPECT_TRUE(SameImage(d.doc.WorkImage, before));
        EXPECT_EQ(d.doc.Undo.UndoCount(), 0);
        EXPECT_EQ(d.LogText(), "");
        EXPECT_FALSE(CheckEffectValues(d.doc.Params, c.effect)) << "the store keeps its accepted values";
    }
}

TEST(ValueRanges, AStoredValueOutsideItsRangeIsRefusedByTheMenuCommand) {
    LoggedDocument d(Gradient(5, 5, 10, 20, 30));
    d.doc.Params.EffectVals[kEffectSplitGauss] = 2147483647;
    const TFastDIB before = d.doc.WorkImage;
    EXPECT_EQ(RunMenuCommand(d.doc, d.panel, kEffectSplitGauss), EffectOutcome::Cancelled);
    ASSERT_EQ(d.host.errors.size(), 1u);
    EXPECT_EQ(d.host.errors[0], kCases[0].message);
    EXPECT_TRUE(SameImage(d.doc.WorkImage, before));
    EXPECT_EQ(d.LogText(), "");
}

TEST(ValueRanges, TheCommandLineRefusesSetSettingsAndLogLinesBeforeAnyWork) {
    const std::string dir = TempFolder();
    for (const RefusedCase& c : kCases) {
        SCOPED_TRACE(c.key);
        const std::string out = dir + "/out.bmp";
        // --set
        CliRun r = Cli({"apply", "black:5x5", out, "Negative", "--set", std::string(c.key) + "=" + c.field});
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find(std::string("--set ") + c.key + ": " + c.message), std::string::npos) << r.err;
        EXPECT_FALSE(std::filesystem::exists(out));
        // --settings
        const std::string ini = dir + "/VornTile.ini";
        {
            std::ofstream f(ini);
            f << "[EffectVals]\nEffectVals6=250\n" << c.key << "=" << c.field << "\n";
        }
        r = Cli({"apply", "black:5x5", out, "Negative", "--settings", ini});
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_FALSE(std::filesystem::exists(out));
        // a log line: the replay stops before the first line runs
        const std::string log = dir + "/recipe.txt";
        {
            std::ofstream f(log, std::ios::binary);
            f << "Negative\r\n" << c.logged << "\r\n";
        }
        r = Cli({"replay", log, "black:5x5", out});
        EXPECT_NE(r.status, 0);
        EXPECT_NE(r.err.find(std::string("line 2: ") + c.logged + ": " + c.message), std::string::npos) << r.err;
        EXPECT_FALSE(std::filesystem::exists(out));
    }
}

TEST(ValueRanges, TheSettingsFilesRefusedValuesGoBackToTheirDefaults) {
    EffectStore store;
    store.EffectVals[kEffectSplitGauss] = 2147483647;
    store.Set("SBlurReps", -3);  // no lower limit: nothing to refuse
    store.Set("NovaSpok", 0);
    const std::string text = ResetRefusedValues(store);
    EXPECT_EQ(text, std::string(kCases[3].message) + "\n" + kCases[0].message);  // in the table's order
    EXPECT_EQ(store.EffectVals[kEffectSplitGauss], 3);
    EXPECT_EQ(store.Get("NovaSpok"), 64);
    EXPECT_EQ(store.Get("SBlurReps"), -3);
}

}  // namespace
