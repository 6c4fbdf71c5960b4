// A stored value's text is read by one set of rules wherever it comes from:
// the tool box panel, the settings file and the command line's --set take
// and refuse the same texts.  Each keeps its own way of saying so.

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "commands/panel_model.h"
#include "core/number_format.h"
#include "document/effect_store.h"
#include "document/ini_file.h"
#include "document/settings.h"
#include "document/working_document.h"
#include "support/cli_run.h"
#include "support/test_support.h"

namespace {

using P = ValueTextProblem;

// One text and the reading expected of it. The two tables below feed the reader's own test and the
// panel, settings and --set tests, so a row added here is tried in all four places.
struct TextCase {
    const char* text;
    P problem;
    // Compared exactly, as a long double, with what ReadValueText returns, and cast to float or
    // int32 where a stored value is checked. Refused rows hold 0, which no test reads.
    long double value;  // when taken
};

// Texts for a single-precision value (FishVal): a decimal number.
const TextCase kDecimalCases[] = {
    {"1.5", P::None, 1.5L},
    {" 2.25\t", P::None, 2.25L},
    {"-4E-1", P::None, -0.4L},
    {"3.4e38", P::None, 3.4e38L},
    {"-3.4e38", P::None, -3.4e38L},
    {"1e300", P::OutOfRange, 0},
    {"-1e300", P::OutOfRange, 0},
    {"3.5e38", P::OutOfRange, 0},
    {"inf", P::NotNumber, 0},
    {"nan", P::NotNumber, 0},
    {"", P::NotNumber, 0},
    {"  ", P::NotNumber, 0},
    {"abc", P::NotNumber, 0},
    {"1.2.3", P::NotNumber, 0},
    {"1,5", P::NotNumber, 0},
    {"1e", P::NotNumber, 0},
    {"0x10", P::NotNumber, 0},
};

// Texts for an EffectVals slot (EffectVals18): a whole number.
const TextCase kWholeCases[] = {
    {"300", P::None, 300},
    {" -7 ", P::None, -7},
    {"+12", P::None, 12},
    {"2147483647", P::None, 2147483647},
    {"-2147483648", P::None, -2147483648.0L},
    {"2147483648", P::NotInteger, 0},
    {"1.5", P::NotInteger, 0},
    {"1e3", P::NotInteger, 0},
    {"", P::NotInteger, 0},
    {"x", P::NotInteger, 0},
    {"12 3", P::NotInteger, 0},
};

// The arrays differ in length and so in type; turning each into a span gives the conditional one
// common type.
std::span<const TextCase> CasesFor(bool whole) {
    return whole ? std::span<const TextCase>(kWholeCases) : std::span<const TextCase>(kDecimalCases);
}

// What the panel, the settings reader and --set say about a refused text.
std::string PanelMessage(const TextCase& c, bool whole) {
    // The panel has one message per kind of field, so "1e300" is reported here as an invalid
    // number, while ProblemMessage gives the out-of-range text for the same row.
    return whole ? InvalidIntegerMessage(c.text) : InvalidFloatMessage(c.text);
}
// Wording shared by the settings reader and --set, chosen by the problem and not by the kind of
// field. Callers pass refused rows only, so the empty string for None is never compared.
std::string ProblemMessage(const TextCase& c) {
    switch (c.problem) {
        case P::NotInteger: return InvalidIntegerMessage(c.text);
        case P::NotNumber: return InvalidFloatMessage(c.text);
        case P::OutOfRange: return OutOfRangeMessage(c.text);
        case P::None: break;
    }
    return {};
}

}  // namespace

TEST(StoredValueText, OneSetOfRulesForEveryType) {
    for (const TextCase& c : kDecimalCases) {
        const ValueReading r = ReadValueText(c.text, ValueType::Float32, ValueText::Decimal);
        EXPECT_EQ(r.problem, c.problem) << "[" << c.text << "]";
        if (c.problem == P::None) {
            EXPECT_EQ(r.value, c.value) << c.text;
        }
    }
    for (const TextCase& c : kWholeCases) {
        // Read as Whole, "2147483648" counts as not an integer. The same text and type read as
        // Decimal, further down, is out of range instead, so the text form decides which problem
        // is named.
        const ValueReading r = ReadValueText(c.text, ValueType::Int32, ValueText::Whole);
        EXPECT_EQ(r.problem, c.problem) << "[" << c.text << "]";
        if (c.problem == P::None) {
            EXPECT_EQ(r.value, c.value) << c.text;
        }
    }
    // The range follows the value's type; the separator is the caller's.
    struct Case { const char* text; ValueType type; char decimal; P problem; };
    // The limits follow how each type becomes whole. Float64 fits rounding with halves to even:
    // 2147483647.5 would become 2147483648 and is refused, while -2147483648.5 becomes -2147483648
    // and is taken. Int32 drops the fraction, so 2147483647.9 still fits. Bool has no limit here,
    // and 1e300 passes.
    const Case cases[] = {
        {"8.5", ValueType::Float64, '.', P::None},
        {"2147483647.4", ValueType::Float64, '.', P::None},
        {"2147483647.5", ValueType::Float64, '.', P::OutOfRange},
        {"-2147483648.5", ValueType::Float64, '.', P::None},
        {"-2147483648.6", ValueType::Float64, '.', P::OutOfRange},
        {"1e300", ValueType::Float64, '.', P::OutOfRange},
        {"2147483647.9", ValueType::Int32, '.', P::None},
        {"2147483648", ValueType::Int32, '.', P::OutOfRange},
        {"-2147483648.9", ValueType::Int32, '.', P::None},
        {"-2147483649", ValueType::Int32, '.', P::OutOfRange},
        {"1e300", ValueType::Bool, '.', P::None},
        {"1,5", ValueType::Float32, ',', P::None},
        {"1.5", ValueType::Float32, ',', P::NotNumber},
    };
    // The separator is passed explicitly here; the calls above leave it out and take "1.5", so the
    // default is a point.
    for (const Case& c : cases)
        EXPECT_EQ(ReadValueText(c.text, c.type, ValueText::Decimal, c.decimal).problem, c.problem) << c.text;
    EXPECT_EQ(TextFormOf(ValueType::Float32), ValueText::Decimal);
    EXPECT_EQ(TextFormOf(ValueType::Float64), ValueText::Decimal);
    EXPECT_EQ(TextFormOf(ValueType::Int32), ValueText::Whole);
}

TEST(StoredValueText, ThePanelTakesAndRefusesTheSameTexts) {
    for (const bool whole : {false, true}) {
        for (const TextCase& c : CasesFor(whole)) {
            ScriptedHost host;
            WorkingDocument doc(host);
            PanelModel panel(doc);
            const int effect = whole ? 18 : 19;
            panel.ConfigurePanel(effect, "name");
            const EffectStore before = doc.Params;
            panel.eAmtMain.text = c.text;
            EXPECT_EQ(panel.StoreFields(effect), c.problem == P::None) << "[" << c.text << "]";
            if (c.problem == P::None) {
                EXPECT_TRUE(host.errors.empty()) << c.text;
                if (whole)
                    EXPECT_EQ(doc.Params.EffectVals[18], static_cast<std::int32_t>(c.value)) << c.text;
                else
                    EXPECT_EQ(doc.Params.Get("FishVal"), static_cast<float>(c.value)) << c.text;
            } else {
                EXPECT_EQ(host.errors, std::vector<std::string>{PanelMessage(c, whole)}) << c.text;
                EXPECT_EQ(doc.Params.EffectVals, before.EffectVals) << c.text;
                EXPECT_EQ(doc.Params.Get("FishVal"), before.Get("FishVal")) << c.text;
            }
        }
    }
}

TEST(StoredValueText, TheSettingsReaderTakesAndRefusesTheSameTexts) {
    for (const bool whole : {false, true}) {
        for (const TextCase& c : CasesFor(whole)) {
            IniFile ini('.');
            ini.Parse(std::string("[EffectVals]\n") + (whole ? "EffectVals18=" : "FishVal=") + c.text + "\n");
            EffectStore store;
            store.EffectVals[18] = 42;
            std::vector<std::string> problems;
            ReadEffectValues(ini, store, &problems);
            if (c.problem == P::None) {
                EXPECT_TRUE(problems.empty()) << "[" << c.text << "] " << (problems.empty() ? "" : problems[0]);
                if (whole)
                    EXPECT_EQ(store.EffectVals[18], static_cast<std::int32_t>(c.value)) << c.text;
                else
                    EXPECT_EQ(store.Get("FishVal"), static_cast<float>(c.value)) << c.text;
            } else {
                // The file's own text, as the reader keeps it (trimmed).
                const std::string kept(TrimBlanks(c.text));
                TextCase trimmed = c;
                trimmed.text = kept.c_str();
                const std::string expected = whole ? "EffectVals18: " + ProblemMessage(trimmed) + "; 42 is used instead"
                                                   : "FishVal: " + ProblemMessage(trimmed) + "; 0.75 is used instead";
                EXPECT_EQ(problems, std::vector<std::string>{expected}) << "[" << c.text << "]";
                EXPECT_EQ(store.EffectVals[18], 42) << c.text;
                EXPECT_EQ(store.Get("FishVal"), 0.75f) << c.text;
            }
        }
    }
}

TEST(StoredValueText, SetOnTheCommandLineTakesAndRefusesTheSameTexts) {
    const std::string dir = TempFolder();
    for (const bool whole : {false, true}) {
        for (const TextCase& c : CasesFor(whole)) {
            const std::string log = dir + "/log.txt", out = dir + "/out.bmp";
            std::remove(log.c_str());
            const std::string key = whole ? "EffectVals18" : "FishVal";
            const CliRun r = Cli({"apply", "black:3x3", out, whole ? "Twist" : "Fisheye", "--set", key + "=" + c.text,
                                  "--log", log});
            if (c.problem == P::None) {
                EXPECT_EQ(r.status, 0) << "[" << c.text << "] " << r.err;
                const std::string shown =
                    whole ? "Twist, Looseness " + std::to_string(static_cast<std::int32_t>(c.value))
                          : "FishEye, Magnification " + FormatFixed2(static_cast<float>(c.value));
                EXPECT_EQ(LoggedLines(log), shown + "\r\n") << c.text;
            } else {
                EXPECT_EQ(r.status, 2) << "[" << c.text << "]";
                EXPECT_EQ(r.err.substr(0, r.err.find('\n')), "tessellor: --set " + key + ": " + ProblemMessage(c))
                    << c.text;
            }
        }
    }
}

// The wave phase is a double, but a whole number of degrees wherever it is
// shown: --set takes a fraction, and refuses what the log's rounding could
// not write.
TEST(StoredValueText, SetKeepsTheWavePhaseWithinWholeDegrees) {
    const std::string dir = TempFolder(), log = dir + "/log.txt", out = dir + "/out.bmp";
    struct Case { const char* text; int status; const char* shown; };
    const Case cases[] = {
        {"8.5", 0, "Phase 8,"},
        {"-2147483648", 0, "Phase -2147483648,"},
        {"2147483647.4", 0, "Phase 2147483647,"},
        {"2147483647.5", 2, "--set WvPhsVal: '2147483647.5' is out of range"},
        {"1e300", 2, "--set WvPhsVal: '1e300' is out of range"},
    };
    for (const Case& c : cases) {
        std::remove(log.c_str());
        const CliRun r =
            Cli({"apply", "black:3x3", out, "Waves", "--set", std::string("WvPhsVal=") + c.text, "--log", log});
        EXPECT_EQ(r.status, c.status) << c.text << ": " << r.err;
        const std::string said = c.status == 0 ? LoggedLines(log) : r.err;
        EXPECT_NE(said.find(c.shown), std::string::npos) << c.text << ": " << said;
    }
}
