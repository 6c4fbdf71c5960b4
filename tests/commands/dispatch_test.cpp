#include "commands/effect_table.h"
#include "commands/dispatch.h"
#include "commands/value_ranges.h"

#include <set>

#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "commands/session_commands.h"
#include "commands/catalogue.h"
#include "effects/convolution.h"
#include "commands/effect_log.h"
#include "commands/panel_model.h"
#include "support/test_support.h"

namespace {

// Answers the custom filter dialog from a queue; an empty queue or nullopt
// is Cancel.
class FilterHost : public ScriptedHost {
public:
    bool RunFilterDialog(FilterModel& model) override {
        // Counted before the queue is looked at, so cancelled dialogs count too and a test can
        // tell that the dialog was opened exactly once.
        ++filterDialogs;
        if (filterAnswers.empty()) return false;
        const auto answer = filterAnswers.front();
        // A queued nullopt is used up like any other answer, and the model's texts are left alone
        // on both cancel paths.
        filterAnswers.pop_front();
        if (!answer) return false;
        model.texts = *answer;
        return true;
    }
    // An answer holds the ten texts of the dialog, the last of them the divisor.
    std::deque<std::optional<std::array<std::string, 10>>> filterAnswers;
    int filterDialogs = 0;
};

int gCalls = 0;
bool gResult = true;
bool Stub(Session&, EffectArgs) {
    ++gCalls;
    return gResult;
}
bool ResizeStub(Session& doc, EffectArgs) {
    ++gCalls;
    doc.WriteLogLine("Resize to 128 x 128");
    return true;
}

// Puts a stand-in routine under the given effects for one test.
class StubRoutines {
public:
    explicit StubRoutines(std::vector<int> effects, EffectRoutine routine = &Stub) {
        gCalls = 0;
        gResult = true;
        for (int n : effects) saved_.emplace_back(n, ReplaceEffectRoutine(n, routine));
    }
    // Puts the former routines back even when an ASSERT leaves the test early, so later tests in
    // the same process find the table as it was.
    ~StubRoutines() {
        for (auto [n, r] : saved_) ReplaceEffectRoutine(n, r);
    }

private:
    std::vector<std::pair<int, EffectRoutine>> saved_;
};

std::vector<int> AllEffects() {
    std::vector<int> v;
    for (int n = 0; n < EffectCount(); ++n) v.push_back(n);
    return v;
}

struct TestSession {
    TestSession() {
        std::string error;
        logPath = TempFolder() + "/VornLog.txt";
        // Sessions use the same path one after another, so the comparisons rely on StartNew
        // beginning with an empty file.
        EXPECT_TRUE(doc.Log.StartNew(logPath, &error)) << error;
        doc.TakeNewPicture(Gradient(17, 13));
    }
    // Reads the file from disk, so the tests see what was written while the session is still open.
    std::string Log() const { return ReadFile(logPath); }

    // The order of these members matters: doc is built from host and panel from doc, so each must
    // be declared after the one it needs. They are destroyed in the reverse order.
    FilterHost host;
    Session doc{host};
    PanelModel panel{doc};
    std::string logPath;
};

using Stored = std::vector<std::pair<std::string, long double>>;

// Sends a key to the right half of the store: a key such as EffectVals13 goes into the integer
// array, other keys such as FishVal are looked up among the named values. The lookup is
// dereferenced unchecked, so a key in a test table must exist.
void Put(EffectStore& s, const std::string& key, long double v) {
    if (const auto ev = EffectValsIndex(key))
        s.EffectVals[static_cast<std::size_t>(*ev)] = static_cast<std::int32_t>(v);
    else
        s.Set(*FindNamedValue(key), v);
}

void ExpectSameStore(const EffectStore& got, const EffectStore& want, const std::string& what) {
    for (int i = 0; i < EffectCount(); ++i)
        EXPECT_EQ(got.EffectVals[static_cast<std::size_t>(i)], want.EffectVals[static_cast<std::size_t>(i)])
            << what << ": EffectVals" << i;
    for (const NamedValue& v : NamedValues()) EXPECT_EQ(got.Get(v), want.Get(v)) << what << ": " << v.key;
}

// Texts go to the fields by position, so a list may hold at most five. An empty text means leave
// the field alone, so an empty field cannot be typed this way; the bad cases use a single space.
void SetFields(PanelModel& p, const std::vector<std::string>& texts) {
    PanelEdit* edits[] = {&p.eAmtMain, &p.eAmtSecond, &p.ePeaks2, &p.eHeight2, &p.eYPos};
    for (std::size_t i = 0; i < texts.size(); ++i)
        if (!texts[i].empty()) edits[i]->text = texts[i];
}

struct ReadCase {
    int n;
    std::vector<std::string> texts;  // eAmtMain, eAmtSecond, ePeaks2, eHeight2, eYPos; "" keeps the shown text
    // Just the values expected to be set. The rest of the store must stay as it was before Apply.
    Stored stored;
    // State of the cbBump box when Apply runs.
    bool bump;
    // Set on the session before the effect is chosen. For the two sine waves it decides whether
    // the first field is a peak count or a wavelength.
    bool usePeaks;
};
ReadCase R(int n, std::vector<std::string> texts, Stored stored, bool bump = true, bool usePeaks = true) {
    return {n, std::move(texts), std::move(stored), bump, usePeaks};
}

// The pen colour given to each session, so that the row for effect 61 can show the pen being
// copied into TrColVal.
const TColor kPen = RGBColour(7, 8, 9);

// What Apply reads from the panel and stores, with the corrections.
const std::vector<ReadCase>& ReadCases() {
    // Built once, on the first call. Several rows show a correction. Effect 13 turns 9 into 1 but
    // keeps -3. Effect 21 moves even numbers up to the next odd one and stops at 9: 4 gives 5, 0
    // gives 1, -4 gives -3, and both 11 and 12 give 9. Effect 65 holds its second field between -1
    // and 1 and its third at 0 or more, so 3 and -2 are stored as 1 and 0.
    static const std::vector<ReadCase> cases = [] {
        // Effects 15 and 16 store the first field as a peak value or a wave value depending on
        // usePeaks, and 17 fills the peak values and heights of both. The row with 2.7 expects
        // 2.7f because the value is kept as a float: the long double 2.7 would differ from it in
        // the last digits. Effect 58 runs with cbBump unticked and so expects HytBm 0.
        std::vector<ReadCase> c = {
            R(6, {"100"}, {{"EffectVals6", 100}}),
            R(13, {"4"}, {{"EffectVals13", 4}}),
            R(13, {"9"}, {{"EffectVals13", 1}}),
            R(13, {"-3"}, {{"EffectVals13", -3}}),
            R(15, {"4.5", "60"}, {{"UDPeakVal", 4.5}, {"EffectVals15", 60}}),
            R(15, {"20", "61"}, {{"UDWavVal", 20}, {"EffectVals15", 61}}, true, false),
            R(16, {"2.5", "70"}, {{"LRPeakVal", 2.5}, {"EffectVals16", 70}}),
            R(16, {"9.25", "71"}, {{"LRWavVal", 9.25}, {"EffectVals16", 71}}, true, false),
            R(17, {"1.5", "40", "2.5", "30"},
              {{"UDPeakVal", 1.5}, {"EffectVals15", 40}, {"LRPeakVal", 2.5}, {"EffectVals16", 30}}),
            R(17, {"2.7"}, {{"UDPeakVal", 2.7f}}),
            R(18, {"200"}, {{"EffectVals18", 200}}),
            R(19, {"1.25"}, {{"FishVal", 1.25}}),
            R(21, {"4"}, {{"EffectVals21", 5}}),
            R(21, {"12"}, {{"EffectVals21", 9}}),
            R(21, {"7"}, {{"EffectVals21", 7}}),
            R(21, {"0"}, {{"EffectVals21", 1}}),
            R(21, {"11"}, {{"EffectVals21", 9}}),
            R(21, {"-4"}, {{"EffectVals21", -3}}),
            R(29, {"500", "3.5", "90"}, {{"EffectVals29", 500}, {"ScaleVal", 3.5}, {"TurbVal", 90}}),
            R(53, {"5", "6", "7"}, {{"UDSBlurBuf", 5}, {"EffectVals53", 6}, {"SBlurReps", 7}}),
            R(54, {"5", "6", "7"}, {{"UDSBlurSelf", 5}, {"EffectVals54", 6}, {"SBlurReps", 7}}),
            R(55, {"5", "6"}, {{"UDWatBuf", 5}, {"EffectVals55", 6}}),
            R(56, {"-5", "-6"}, {{"UDWatSelf", -5}, {"EffectVals56", -6}}),
            R(57, {"10", "20", "30", "40", "50"},
              {{"EffectVals57", 10}, {"NovaSpok", 20}, {"NovaHue", 30}, {"NovaX", 40}, {"NovaY", 50}}),
            R(58, {"90", "30", "8"}, {{"EffectVals58", 90}, {"HytEl", 30}, {"HytDp", 8}, {"HytBm", 0}}, false),
            R(61, {"3"}, {{"EffectVals61", 3}, {"TrColVal", kPen}, {"TrUseVal", 1}}, true),
            R(64, {"12", "20", "5"}, {{"EffectVals64", 12}, {"WvLenVal", 20}, {"WvPhsVal", 5}, {"WvRflVal", 1}}),
            R(65, {"90", "3", "-2"}, {{"EffectVals65", 90}, {"WhPchVal", 1}, {"WhRadVal", 0}}),
            R(65, {"90", "-0.25", "1.5"}, {{"EffectVals65", 90}, {"WhPchVal", -0.25}, {"WhRadVal", 1.5}}),
            R(65, {"90", "-7", "0"}, {{"EffectVals65", 90}, {"WhPchVal", -1}, {"WhRadVal", 0}}),
        };
        // These effects take one whole number, which goes unchanged into the EffectVals entry of
        // their own number.
        for (int n : {22, 23, 24, 25, 26, 27, 28, 30, 37, 43, 45, 46, 47, 49, 50, 51, 52, 59, 60, 62, 63})
            c.push_back(R(n, {"11"}, {{"EffectVals" + std::to_string(n), 11}}));
        // Effects without fields read nothing, whatever the fields hold.
        for (int n : {0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 14, 20, 31, 32, 33, 34, 35, 36, 38, 39, 40, 41, 42, 44, 48})
            c.push_back(R(n, {"x", "x", "x", "x", "x"}, {}));
        return c;
    }();
    return cases;
}

TEST(Dispatch, ApplyReadsEveryEffectsFieldsIntoTheStore) {
    StubRoutines stubs(AllEffects());
    for (const ReadCase& c : ReadCases()) {
        TestSession s;
        const std::string name(EffectTable()[static_cast<std::size_t>(c.n)].name);
        const std::string what = std::to_string(c.n) + " " + name + " " + (c.texts.empty() ? "" : c.texts[0]);
        s.doc.UsePeaks = c.usePeaks;
        s.doc.PenColor = kPen;
        ChooseEffectFromTree(s.doc, s.panel, name);
        SetFields(s.panel, c.texts);
        s.panel.cbBump.checked = c.bump;
        EffectStore expected = s.doc.Params;
        // A value outside its accepted range is refused with its message
        // before the routine runs, and the store stays as it was.
        bool refused = false;
        for (const auto& [key, v] : c.stored) refused = refused || CheckStoredValue(key, v).has_value();
        if (!refused)
            for (const auto& [key, v] : c.stored) Put(expected, key, v);
        gCalls = 0;
        EXPECT_EQ(Apply(s.doc, s.panel), refused ? EffectOutcome::BadField : EffectOutcome::Done) << what;
        ExpectSameStore(s.doc.Params, expected, what);
        EXPECT_EQ(s.host.errors.size(), refused ? 1u : 0u) << what;
        // Scroll only stores its amount.
        EXPECT_EQ(gCalls, c.n == 45 || refused ? 0 : 1) << what;
        const auto line = EffectLogLine(s.doc, c.n, name);
        EXPECT_EQ(s.Log(), line && !refused ? *line + "\r\n" : "") << what;
    }
}

struct BadCase {
    int n;
    std::vector<std::string> texts;
    Stored stored;  // values read before the bad field
    std::string message;
};

TEST(Dispatch, AFieldThatIsNotANumberStopsTheBranch) {
    const BadCase cases[] = {
        {6, {"abc"}, {}, "'abc' is not a valid integer value"},
        {13, {"x"}, {}, "'x' is not a valid integer value"},
        {18, {"1.5"}, {}, "'1.5' is not a valid integer value"},
        {19, {"abc"}, {}, "'abc' is not a valid floating point value"},
        {15, {"x", "60"}, {{"EffectVals15", 60}}, "'x' is not a valid floating point value"},
        {17, {"1.5", "40", "2.5", "1.5"}, {{"UDPeakVal", 1.5}, {"EffectVals15", 40}, {"LRPeakVal", 2.5}},
         "'1.5' is not a valid integer value"},
        {29, {"500", "3.5", "q"}, {{"EffectVals29", 500}, {"ScaleVal", 3.5}}, "'q' is not a valid integer value"},
        {53, {"z", "6"}, {{"EffectVals53", 6}}, "'z' is not a valid integer value"},
        {54, {"z", "6"}, {{"EffectVals54", 6}}, "'z' is not a valid integer value"},
        {55, {"z", "6"}, {{"EffectVals55", 6}}, "'z' is not a valid integer value"},
        {56, {"z", "6"}, {{"EffectVals56", 6}}, "'z' is not a valid integer value"},
        {16, {"x", "60"}, {{"EffectVals16", 60}}, "'x' is not a valid floating point value"},
        {57, {"1", "2", "3", "4", " "}, {{"EffectVals57", 1}, {"NovaSpok", 2}, {"NovaHue", 3}, {"NovaX", 4}},
         "' ' is not a valid integer value"},
        {64, {"12", "20", "2.5"}, {{"EffectVals64", 12}, {"WvLenVal", 20}}, "'2.5' is not a valid integer value"},
        {65, {"90", "1e99"}, {{"EffectVals65", 90}}, "'1e99' is not a valid floating point value"},
        {45, {"x"}, {}, "'x' is not a valid integer value"},
    };
    StubRoutines stubs(AllEffects());
    for (const BadCase& c : cases) {
        TestSession s;
        const std::string name(EffectTable()[static_cast<std::size_t>(c.n)].name);
        const std::string what = std::to_string(c.n) + " " + name;
        ChooseEffectFromTree(s.doc, s.panel, name);
        SetFields(s.panel, c.texts);
        EffectStore expected = s.doc.Params;
        for (const auto& [key, v] : c.stored) Put(expected, key, v);
        const TFastDIB before = Gradient(17, 13);
        gCalls = 0;
        EXPECT_EQ(Apply(s.doc, s.panel), EffectOutcome::BadField) << what;
        ExpectSameStore(s.doc.Params, expected, what);
        EXPECT_EQ(s.host.errors, std::vector<std::string>{c.message}) << what;
        EXPECT_EQ(gCalls, 0) << what;
        EXPECT_EQ(s.Log(), "") << what;
        // Nothing began: no snapshot, no busy cursor left on.
        EXPECT_TRUE(s.doc.Undo.UndoEmpty()) << what;
        EXPECT_TRUE(s.host.busyCalls.empty()) << what;
        EXPECT_TRUE(SameImage(s.doc.WorkImage, before)) << what;
    }
}

TEST(Dispatch, GaussianBlurAboveFiveStartsAgainFromOne) {
    StubRoutines stubs({13});
    TestSession s;
    ChooseEffectFromTree(s.doc, s.panel, "Gaussian Blur");
    // Above the limit of five, so it becomes 1. The correction has to reach the field, the store
    // and the log line alike, which is why all three are compared.
    s.panel.eAmtMain.text = "9";
    EXPECT_EQ(Apply(s.doc, s.panel), EffectOutcome::Done);
    EXPECT_EQ(s.panel.eAmtMain.text, "1");
    EXPECT_EQ(s.doc.Params.EffectVals[13], 1);
    EXPECT_EQ(s.Log(), "Gaussian Blur, Blurriness 1\r\n");
}

TEST(Dispatch, MosaicFromTheTreeLogsItsCellSize) {
    StubRoutines stubs({23});
    TestSession s;
    ChooseEffectFromTree(s.doc, s.panel, "Mosaic");
    // The log line is made from the stored value, so the 7 must be in the store before the line is
    // built.
    s.panel.eAmtMain.text = "7";
    EXPECT_EQ(Apply(s.doc, s.panel), EffectOutcome::Done);
    EXPECT_EQ(s.Log(), "Mosaic, Size of Cell 7\r\n");
}

TEST(Dispatch, WhirlPinchClampsPinchAndRadius) {
    StubRoutines stubs({65});
    TestSession s;
    ChooseEffectFromTree(s.doc, s.panel, "Whirl/Pinch");
    // Pinch 3 is cut to 1 and radius -2 to 0. The angle is not typed here, so the 270 in the line
    // is the value the field already showed.
    s.panel.eAmtSecond.text = "3";
    s.panel.ePeaks2.text = "-2";
    EXPECT_EQ(Apply(s.doc, s.panel), EffectOutcome::Done);
    EXPECT_EQ(s.Log(), "Whirl/Pinch, Angle 270, Pinch 1.00, Radius 0.00\r\n");
}

TEST(Dispatch, TwistMenuCommandWithTheDefaultStore) {
    StubRoutines stubs({18});
    TestSession s;
    // Ties the menu item's name to the number used below, so a renumbered table fails here first.
    ASSERT_EQ(FindEffectByMenuItem("Twist1")->number, 18);
    EXPECT_EQ(RunMenuCommand(s.doc, s.panel, 18), EffectOutcome::Done);
    EXPECT_EQ(gCalls, 1);
    EXPECT_EQ(s.Log(), "Twist, Looseness 100\r\n");
    // A menu command takes its number from the store and also makes the effect the current one,
    // which is why the panel, the log name and the status text are checked after it.
    EXPECT_EQ(s.doc.CurrentEffect, 18);
    EXPECT_EQ(s.doc.EffectLogName, "Twist");
    EXPECT_EQ(s.panel.lblEffect, "Twist");
    EXPECT_EQ(s.panel.eAmtMain.text, "100");
    EXPECT_EQ(s.host.status[4], "Twist");
}

TEST(Dispatch, MenuCommandsDoNotReadThePanelNorCorrect) {
    StubRoutines stubs({21});
    TestSession s;
    // Through Apply a 4 would become 5 and the text junk would be refused. The menu route must
    // leave the 4 and raise no error, which shows that it neither corrects nor reads the field.
    s.doc.Params.EffectVals[21] = 4;
    ChooseEffectFromTree(s.doc, s.panel, "Astroid");
    s.panel.eAmtMain.text = "junk";
    EXPECT_EQ(RunMenuCommand(s.doc, s.panel, 21), EffectOutcome::Done);
    EXPECT_EQ(s.doc.Params.EffectVals[21], 4);
    EXPECT_TRUE(s.host.errors.empty());
    EXPECT_EQ(s.Log(), "Astroid, Thickness 4\r\n");
}

TEST(Dispatch, HiPassFromTheTreeAndFromTheMenu) {
    TestSession s;
    // The effect has two spellings, Hi Pass from the tree and HiPass from the menu. Both lead to
    // number 7, and the log line follows the route that was used, so the two lines differ.
    ChooseEffectFromTree(s.doc, s.panel, "Hi Pass");
    EXPECT_EQ(s.doc.CurrentEffect, 7);
    EXPECT_EQ(s.doc.EffectLogName, "Hi Pass");
    EXPECT_EQ(s.host.status[4], "Hi Pass");
    EXPECT_EQ(s.panel.lblHelp, "No User Settings");
    EXPECT_EQ(Apply(s.doc, s.panel), EffectOutcome::Done);
    EXPECT_EQ(RunMenuCommand(s.doc, s.panel, 7), EffectOutcome::Done);
    EXPECT_EQ(s.doc.CurrentEffect, 7);
    EXPECT_EQ(s.doc.EffectLogName, "HiPass");
    EXPECT_EQ(s.panel.lblEffect, "HiPass");
    EXPECT_EQ(s.Log(), "Hi Pass\r\nHiPass\r\n");
}

TEST(Dispatch, FixedFiltersRunTheirKernelThroughTheApplyCycle) {
    for (int n : {0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12}) {
        TestSession s;
        const std::string name(EffectTable()[static_cast<std::size_t>(n)].name);
        TFastDIB expected = Gradient(17, 13);
        ASSERT_TRUE(Convolve3x3(expected, *FixedKernel(n)));
        ChooseEffectFromTree(s.doc, s.panel, name);
        EXPECT_EQ(Apply(s.doc, s.panel), EffectOutcome::Done) << name;
        EXPECT_TRUE(SameImage(s.doc.WorkImage, expected)) << name;
        EXPECT_TRUE(SameImage(s.doc.Display, expected)) << name;
        EXPECT_FALSE(s.doc.Undo.UndoEmpty()) << name;
        EXPECT_EQ(s.host.busyCalls, (std::vector<bool>{true, false})) << name;
        EXPECT_EQ(s.Log(), name + "\r\n") << name;
    }
}

TEST(Dispatch, ClassicEmbossUsesTheStoredLightness) {
    TestSession s;
    TFastDIB expected = Gradient(17, 13), scratch;
    ClassicEmboss(expected, scratch, 100);
    ChooseEffectFromTree(s.doc, s.panel, "Classic Emboss");
    s.panel.eAmtMain.text = "100";
    EXPECT_EQ(Apply(s.doc, s.panel), EffectOutcome::Done);
    EXPECT_TRUE(SameImage(s.doc.WorkImage, expected));
    EXPECT_EQ(s.Log(), "Classic Emboss, Lightness 100\r\n");

    TFastDIB again = Gradient(17, 13);
    // Starts again from the unfiltered picture, since the second emboss would otherwise work on
    // the result of the first. The log goes on, so the last check expects both lines.
    s.doc.TakeNewPicture(Gradient(17, 13));
    ClassicEmboss(again, scratch, 250);
    // Written straight into the store, where the menu command finds it; the field still holds 100
    // from before.
    s.doc.Params.EffectVals[6] = 250;
    EXPECT_EQ(RunMenuCommand(s.doc, s.panel, 6), EffectOutcome::Done);
    EXPECT_TRUE(SameImage(s.doc.WorkImage, again));
    EXPECT_EQ(s.Log(), "Classic Emboss, Lightness 100\r\nClassic Emboss, Lightness 250\r\n");
}

// Takes at most ten texts, as the index is not checked against the array. Places not given stay
// empty.
std::array<std::string, 10> FilterTexts(std::initializer_list<const char*> texts) {
    std::array<std::string, 10> a;
    std::size_t i = 0;
    for (const char* t : texts) a[i++] = t;
    return a;
}

TEST(Dispatch, DesignYourOwnFiltersAndLogsBothLines) {
    TestSession s;
    const auto texts = FilterTexts({"0", "1", "0", "1", "4", "1", "0", "1", "0", "8"});
    s.host.filterAnswers.push_back(texts);
    FilterModel model;
    model.texts = texts;
    TFastDIB expected = Gradient(17, 13);
    ASSERT_TRUE(Convolve3x3(expected, *model.ToKernel(nullptr)));
    ChooseEffectFromTree(s.doc, s.panel, "Design Your Own");
    EXPECT_EQ(Apply(s.doc, s.panel), EffectOutcome::Done);
    EXPECT_TRUE(SameImage(s.doc.WorkImage, expected));
    EXPECT_EQ(s.Log(), "Design Your Own Filter, Settings: 0 1 0 1 4 1 0 1 0 , Divisor 8\r\nDesign Your Own\r\n");
    EXPECT_EQ(s.doc.CustomFilter.texts, texts);
}

TEST(Dispatch, DesignYourOwnMenuCommandKeepsTheChoice) {
    TestSession s;
    ChooseEffectFromTree(s.doc, s.panel, "Twist");
    s.host.filterAnswers.push_back(FilterTexts({"1", "1", "1", "1", "1", "1", "1", "1", "1", "9"}));
    EXPECT_EQ(RunMenuCommand(s.doc, s.panel, 14), EffectOutcome::Done);
    EXPECT_EQ(s.doc.CurrentEffect, 18);
    EXPECT_EQ(s.panel.lblEffect, "Twist");
    EXPECT_EQ(s.panel.eAmtMain.label, "Looseness");
    EXPECT_EQ(s.Log(), "Design Your Own Filter, Settings: 1 1 1 1 1 1 1 1 1 , Divisor 9\r\n");
}

TEST(Dispatch, DesignYourOwnCancelledOrRefusedChangesNothing) {
    struct Case {
        const char* what;
        std::optional<std::array<std::string, 10>> answer;
        bool error;
    };
    // An accepted dialog with unusable texts ends as Cancelled too, but with an error shown. 65536
    // is 10000 in hexadecimal, so its low 16 bits are 0 and it is refused like a plain zero.
    const Case cases[] = {
        {"cancel", std::nullopt, false},
        {"not an integer", FilterTexts({"x", "1", "1", "1", "1", "1", "1", "1", "1", "9"}), true},
        {"zero divisor", FilterTexts({"1", "1", "1", "1", "1", "1", "1", "1", "1", "0"}), true},
        {"divisor with low 16 bits 0", FilterTexts({"1", "1", "1", "1", "1", "1", "1", "1", "1", "65536"}), true},
    };
    for (const Case& c : cases) {
        // Both routes have to stop in the same way, before any snapshot, change or log line.
        for (bool menu : {false, true}) {
            TestSession s;
            s.host.filterAnswers.push_back(c.answer);
            ChooseEffectFromTree(s.doc, s.panel, "Design Your Own");
            const EffectOutcome outcome = menu ? RunMenuCommand(s.doc, s.panel, 14) : Apply(s.doc, s.panel);
            EXPECT_EQ(outcome, EffectOutcome::Cancelled) << c.what;
            EXPECT_EQ(s.host.filterDialogs, 1) << c.what;
            EXPECT_TRUE(SameImage(s.doc.WorkImage, Gradient(17, 13))) << c.what;
            EXPECT_TRUE(s.doc.Undo.UndoEmpty()) << c.what;
            EXPECT_EQ(s.Log(), "") << c.what;
            EXPECT_EQ(s.host.errors.size(), c.error ? 1u : 0u) << c.what;
            if (c.error) {
                std::string message;
                FilterModel m;
                // The expected message is taken from the model itself, so its wording is not
                // repeated here. The answer can be dereferenced because the cases with an error
                // all have one.
                m.texts = *c.answer;
                EXPECT_FALSE(m.ToKernel(&message));
                EXPECT_EQ(s.host.errors[0], message) << c.what;
            }
        }
    }
}

TEST(Dispatch, ACancelledRoutineWritesNoLogLine) {
    StubRoutines stubs({34});
    // Has to follow the StubRoutines above, whose constructor sets the result back to true.
    gResult = false;
    TestSession s;
    ChooseEffectFromTree(s.doc, s.panel, "Tint");
    EXPECT_EQ(Apply(s.doc, s.panel), EffectOutcome::Cancelled);
    EXPECT_EQ(RunMenuCommand(s.doc, s.panel, 34), EffectOutcome::Cancelled);
    // Both routes did reach the routine, so the empty log is due to its result and not to a call
    // that was skipped.
    EXPECT_EQ(gCalls, 2);
    EXPECT_EQ(s.Log(), "");
    // The menu command still chooses the effect.
    EXPECT_EQ(s.doc.CurrentEffect, 34);
    EXPECT_EQ(s.doc.EffectLogName, "Tint");
}

TEST(Dispatch, NoEffectChosen) {
    TestSession s;
    // A real effect is chosen first, so the checks below show that picking a node that is no
    // effect clears the earlier choice.
    ChooseEffectFromTree(s.doc, s.panel, "Twist");
    ChooseEffectFromTree(s.doc, s.panel, "Filters");
    EXPECT_EQ(s.doc.CurrentEffect, -1);
    EXPECT_EQ(s.doc.EffectLogName, "");
    EXPECT_EQ(s.host.status[4], "Idle...");
    EXPECT_EQ(s.panel.lblEffect, "");
    EXPECT_EQ(s.panel.lblHelp, "Choose an effect...");
    EXPECT_FALSE(s.panel.eAmtMain.visible);
    EXPECT_FALSE(s.panel.btnDefaultVisible);
    // Apply without an effect tells the user so, but takes no snapshot and writes no line.
    EXPECT_EQ(Apply(s.doc, s.panel), EffectOutcome::NoEffect);
    EXPECT_EQ(s.host.informs, std::vector<std::string>{"First Select an Effect"});
    EXPECT_EQ(s.Log(), "");
    EXPECT_TRUE(s.doc.Undo.UndoEmpty());
}

TEST(Dispatch, DoubleClickOnAGroupNodeAppliesNothing) {
    StubRoutines stubs(AllEffects());
    TestSession s;
    ChooseEffectFromTree(s.doc, s.panel, "Twist");
    // Choosing the group clears Twist before anything could be applied, so a double click cannot
    // run the effect chosen earlier. No message is shown, unlike Apply with no effect.
    EXPECT_EQ(DoubleClickTree(s.doc, s.panel, "Distortions"), EffectOutcome::NoEffect);
    EXPECT_EQ(gCalls, 0);
    EXPECT_EQ(s.panel.lblEffect, "");
    EXPECT_EQ(s.host.status[4], "Idle...");
    EXPECT_TRUE(s.host.informs.empty());
    EXPECT_EQ(s.Log(), "");
}

TEST(Dispatch, DoubleClickAndEnterApply) {
    TestSession s;
    EXPECT_EQ(DoubleClickTree(s.doc, s.panel, "sharpen"), EffectOutcome::Done);
    EXPECT_EQ(s.doc.CurrentEffect, 8);
    EXPECT_EQ(s.host.status[4], "sharpen");
    // Takes no name: Enter applies the effect that the double click left chosen.
    EXPECT_EQ(TreeEnterKey(s.doc, s.panel), EffectOutcome::Done);
    EXPECT_EQ(s.Log(), "sharpen\r\nsharpen\r\n");
    // Two runs leave two undo steps, one for each.
    EXPECT_EQ(s.doc.Undo.UndoCount(), 2);
}

TEST(Dispatch, ScrollStoresItsAmountAndChangesNothing) {
    TestSession s;
    ChooseEffectFromTree(s.doc, s.panel, "Scroll");
    s.panel.eAmtMain.text = "10";
    EXPECT_EQ(Apply(s.doc, s.panel), EffectOutcome::Done);
    // Done here means the amount was stored. The picture, the undo list and the log are checked
    // below to be untouched.
    EXPECT_EQ(s.doc.Params.EffectVals[45], 10);
    EXPECT_EQ(RunMenuCommand(s.doc, s.panel, FindEffectByMenuItem("Scroll1")->number), EffectOutcome::Done);
    EXPECT_EQ(s.doc.CurrentEffect, 45);
    EXPECT_EQ(s.doc.EffectLogName, "Scroll");
    EXPECT_TRUE(s.panel.sbLR.visible);
    // The field shows the 10 that Apply stored, now filled in by the menu command.
    EXPECT_EQ(s.panel.eAmtMain.text, "10");
    EXPECT_TRUE(SameImage(s.doc.WorkImage, Gradient(17, 13)));
    EXPECT_TRUE(s.doc.Undo.UndoEmpty());
    EXPECT_EQ(s.Log(), "");
}

TEST(Dispatch, ResizeMenuCommandsLogOnlyTheirOwnLine) {
    StubRoutines stubs({38, 39}, &ResizeStub);
    TestSession s;
    EXPECT_EQ(RunMenuCommand(s.doc, s.panel, 38), EffectOutcome::Done);
    EXPECT_EQ(s.doc.CurrentEffect, 38);
    EXPECT_EQ(s.doc.EffectLogName, "ReSize Fast");
    EXPECT_EQ(s.Log(), "Resize to 128 x 128\r\n");
    // Applied from the tree the dispatch adds the effect's name.
    ChooseEffectFromTree(s.doc, s.panel, "ReSize Smooth");
    EXPECT_EQ(Apply(s.doc, s.panel), EffectOutcome::Done);
    EXPECT_EQ(s.Log(), "Resize to 128 x 128\r\nResize to 128 x 128\r\nReSize Smooth\r\n");
}

TEST(Dispatch, AnEffectNotYetWiredIsNotAvailable) {
    // Unwire one effect for the test, whichever effects are built.
    const EffectRoutine saved = ReplaceEffectRoutine(46, nullptr);  // Cycloid Mosaic
    TestSession s;
    EXPECT_FALSE(EffectAvailable(46));
    ChooseEffectFromTree(s.doc, s.panel, "Cycloid Mosaic");
    s.panel.eAmtMain.text = "7";
    EXPECT_EQ(Apply(s.doc, s.panel), EffectOutcome::NotAvailable);
    EXPECT_EQ(RunMenuCommand(s.doc, s.panel, 46), EffectOutcome::NotAvailable);
    EXPECT_EQ(s.host.informs, (std::vector<std::string>{"\"Cycloid Mosaic\" is not available yet.",
                                                        "\"Cycloid Mosaic\" is not available yet."}));
    // Still 3 and not the 7 typed above, so the missing routine is noticed before the field is
    // read into the store.
    EXPECT_EQ(s.doc.Params.EffectVals[46], 3);
    EXPECT_EQ(s.Log(), "");
    EXPECT_TRUE(s.doc.Undo.UndoEmpty());
    ReplaceEffectRoutine(46, saved);
}

TEST(Dispatch, TheWiredEffects) {
    // Every effect has its routine but Scroll, whose scroll bars do the work.
    std::set<int> built;
    for (int n = 0; n < EffectCount(); ++n)
        if (n != kEffectScroll) built.insert(n);
    for (int n = 0; n < EffectCount(); ++n) {
        const bool wired = built.count(n) > 0;
        EXPECT_EQ(EffectRoutineOf(n) != nullptr, wired) << n;
        EXPECT_EQ(EffectAvailable(n), wired || n == kEffectScroll) << n;
    }
    EXPECT_FALSE(EffectAvailable(-1));
    EXPECT_FALSE(EffectAvailable(EffectCount()));
    EXPECT_EQ(ReplaceEffectRoutine(EffectCount(), &Stub), nullptr);
}

TEST(Dispatch, SineWaveApplyFollowsUsePeaks) {
    StubRoutines stubs({15});
    TestSession s;
    ChooseEffectFromTree(s.doc, s.panel, "SineWave U/D");
    s.doc.CurrentEffect = 15;
    s.panel.SetPeaksChecked(false);
    EXPECT_EQ(s.panel.eAmtMain.text, "32");
    s.panel.eAmtMain.text = "40";
    EXPECT_EQ(Apply(s.doc, s.panel), EffectOutcome::Done);
    EXPECT_EQ(s.doc.Params.Get("UDWavVal"), 40.0f);
    EXPECT_EQ(s.doc.Params.Get("UDPeakVal"), 3.0f);
    EXPECT_EQ(s.Log(), "SineWave U/D, WaveLength 40, Height 50, Wrap = True\r\n");
}

}  // namespace
