#include "commands/log_replay.h"

#include <functional>
#include <set>

#include <gtest/gtest.h>

#include "commands/command_routines.h"
#include "commands/session_commands.h"
#include "commands/catalogue.h"
#include "effects/colour_sliders.h"
#include "commands/dispatch.h"
#include "commands/effect_log.h"
#include "effects/texture_model.h"
#include "gradients/gradient_designer.h"
#include "commands/panel_model.h"
#include "gradients/generator_commands.h"
#include "gradients/gradient_designer.h"
#include "gradients/multi_gradient_model.h"
#include "io/file_commands.h"
#include "io/image_files.h"
#include "io/new_image.h"
#include "log/log_template.h"
#include "support/logged_document.h"
#include "support/test_support.h"
#include "tools/drawing_tools.h"
#include "tools/selection.h"
#include "tools/text_tool.h"

namespace {

// --- Reading the file -------------------------------------------------------------------

TEST(LogEntries, TextStampsSpanTheirLineBreaks) {
    struct Case {
        const char* name;
        std::string content;
        std::vector<LogEntry> entries;
    };
    const std::string stampLf = "Text Tool, Font Arial, Size 8, Color R: 0 G: 0 B: 0, Style Normal \"one\ntwo\" , Location X 1 Y 2";
    const std::string stampCrLf = "Text Tool, Font Arial, Size 8, Color R: 0 G: 0 B: 0, Style Normal \"one\r\ntwo\" , Location X 1 Y 2";
    // Numbers count the lines of the file, with blank lines counted but yielding no entry: "Blur",
    // a blank line and "Sharpen" give 1 and 3.
    const Case cases[] = {
        {"plain lines", "Blur\r\nMosaic, Size of Cell 3\r\n", {{1, "Blur"}, {2, "Mosaic, Size of Cell 3"}}},
        {"no last break, blank lines", "Blur\r\n\r\nSharpen", {{1, "Blur"}, {3, "Sharpen"}}},
        {"text with LF", "Blur\r\n" + stampLf + "\r\nSharpen\r\n", {{1, "Blur"}, {2, stampLf}, {4, "Sharpen"}}},
        {"text with CR LF", stampCrLf + "\r\nSharpen\r\n", {{1, stampCrLf}, {3, "Sharpen"}}},
        // A stamp that never closes is one line of no known form.
        {"unclosed", "Text Tool, Font A, Size 8 \"open\r\nBlur\r\n",
         {{1, "Text Tool, Font A, Size 8 \"open"}, {2, "Blur"}}},
    };
    for (const Case& c : cases) {
        const auto entries = ReadLogEntries(c.content);
        ASSERT_EQ(entries.size(), c.entries.size()) << c.name;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            EXPECT_EQ(entries[i].line, c.entries[i].line) << c.name;
            EXPECT_EQ(entries[i].text, c.entries[i].text) << c.name;
        }
    }
}

// --- The effects' lines, written and read back ------------------------------------------

class EffectTemplates : public ::testing::Test {
protected:
    // The hooks as the program has them (other tests may have cleared them).
};

// Values unlike the defaults, so a value the reader dropped shows.
void Distinctive(Session& doc, bool peaks) {
    for (int n = 0; n < EffectCount(); ++n) doc.Params.EffectVals[static_cast<std::size_t>(n)] = 3 + n;
    EffectStore& p = doc.Params;
    p.Set("UDPeakVal", 2.5f);
    p.Set("UDWavVal", 31.25f);
    p.Set("LRPeakVal", 4.5f);
    p.Set("LRWavVal", 17.5f);
    p.Set("FishVal", 1.25f);
    p.Set("ScaleVal", 3.5f);
    p.Set("TurbVal", 77);
    p.Set("UDSBlurBuf", 5);
    p.Set("UDSBlurSelf", 6);
    p.Set("SBlurReps", 7);
    p.Set("UDWatBuf", 8);
    p.Set("UDWatSelf", 9);
    p.Set("NovaSpok", 11);
    p.Set("NovaHue", 12);
    p.Set("NovaX", 13);
    p.Set("NovaY", 14);
    p.Set("HytEl", 15);
    p.Set("HytDp", 16);
    p.Set("HytBm", false);
    p.Set("TrUseVal", true);
    p.Set("WvLenVal", 17);
    p.Set("WvPhsVal", 18);
    p.Set("WvRflVal", true);
    p.Set("WhPchVal", -0.25f);
    p.Set("WhRadVal", 2.75f);
    doc.PenColor = RGBColour(1, 2, 3);
    doc.BrushColor = RGBColour(4, 5, 6);
    doc.TintColour = RGBColour(7, 8, 9);
    doc.UsePeaks = peaks;
    doc.WrapAround = false;
}

TEST_F(EffectTemplates, EveryEffectsLineReadsBackIntoTheSameLine) {
    for (const bool peaks : {true, false}) {
        for (const EffectInfo& e : EffectTable()) {
            if (e.number == 45) continue;
            for (const std::string_view name : {e.name, e.menuLogName}) {
                if (name.empty()) continue;
                ScriptedHost h1, h2;
                Session written(h1), read(h2);
                Distinctive(written, peaks);
                const auto line = EffectLogLine(written, e.number, name);
                ASSERT_TRUE(line) << e.number;
                const auto match = MatchEffectLogLine(*line);
                ASSERT_TRUE(match) << *line;
                // Effects that log the same text (names alone) may answer
                // with another number of that name; the line is the same.
                EffectLogTarget target(read);
                ApplyEffectLogMatch(*match, target);
                EXPECT_EQ(read.EffectLogName, name) << *line;
                if (target.colourAnswer) read.TintColour = *target.colourAnswer;
                EXPECT_EQ(EffectLogLine(read, match->n, name), *line) << *line;
                if (EffectLogSuffixTemplate(e.number).empty()) continue;
                EXPECT_EQ(match->n, e.number) << *line;
            }
        }
    }
}

TEST_F(EffectTemplates, ReadingStoresIntoTheDocument) {
    ScriptedHost host;
    Session doc(host);
    const auto match = MatchEffectLogLine("SineWave U/D, WaveLength 12.5, Height 9, Wrap = False");
    ASSERT_TRUE(match);
    EXPECT_EQ(match->n, 15);
    EffectLogTarget target(doc);
    ApplyEffectLogMatch(*match, target);
    EXPECT_FALSE(doc.UsePeaks);
    EXPECT_FALSE(doc.WrapAround);
    EXPECT_EQ(doc.Params.Get("UDWavVal"), 12.5f);
    EXPECT_EQ(doc.Params.EffectVals[15], 9);
    EXPECT_EQ(doc.CurrentEffect, 15);

    const auto tint = MatchEffectLogLine("Tint, Color R: 10 G: 20 B: 30");
    ASSERT_TRUE(tint);
    EffectLogTarget t2(doc);
    ApplyEffectLogMatch(*tint, t2);
    EXPECT_EQ(t2.colourAnswer, RGBColour(10, 20, 30));

    for (const char* bad : {"Mosaic, Size of Cell x", "Mosaic, Size of Cell 3 ", "Tint, Color R: 300 G: 0 B: 0",
                            "SineWave U/D, Peeks 3, Height 50, Wrap = True", "Blurr"})
        EXPECT_FALSE(MatchEffectLogLine(bad)) << bad;
}

// --- Sessions replayed ---------------------------------------------------------------------

// A document as the window has it: the first gradient, a picture, the tools
// wired, logging into a file of its own.
struct TestSession {
    // Recording and replaying sessions are both built this way, so they begin from equal state.
    // The log is opened after the gradient and the picture are in place, which keeps this
    // preparation out of it.
    explicit TestSession(Host& h, const TFastDIB& start, const std::string& logPath) : doc(h), tools(doc), text(doc) {
        RenderFirstGradient(doc);
        doc.TakeNewPicture(TFastDIB(start));
        std::string error;
        EXPECT_TRUE(doc.Log.StartNew(logPath, &error)) << error;
        // The hooks capture this, so the object must stay where it was built; in a copy they would
        // still call into the first object.
        tools.onTextPress = [this](int x, int y) { text.Start(tools, x, y); };
        tools.onSelectRelease = [this](int x1, int y1, int x2, int y2) { SelectRelease(doc, tools, x1, y1, x2, y2); };
    }
    // Has to stay the first member, since tools and text are constructed from it.
    Session doc;
    DrawingTools tools;
    TextTool text;
};

TFastDIB Start() {
    TFastDIB p = Gradient(24, 20);
    p.PutPixel(5, 5, MakePixel(250, 0, 0));
    return p;
}

void Drag(TestSession& s, DrawingTool tool, int x1, int y1, int x2, int y2) {
    s.tools.SelectTool(tool);
    s.tools.MouseDown(MouseButton::Left, x1, y1);
    // An extra move to the midpoint imitates a real drag, which passes through places between
    // press and release. Integer division drops the fraction: from (2, 3) to (15, 12) it is (8,
    // 7).
    s.tools.MouseMove((x1 + x2) / 2, (y1 + y2) / 2);
    s.tools.MouseMove(x2, y2);
    s.tools.MouseUp(MouseButton::Left, x2, y2);
}

void Stamp(TestSession& s, ScriptedHost& h, std::string text, int x, int y) {
    // The answer is queued before the mouse goes down, because the press leads through onTextPress
    // to text.Start. Each setting is written both to the field and to its Sample twin, so that the
    // two agree whichever is read.
    h.textDialogAnswers.push_back([text](TextDialogModel& m) {
        m.FontName = m.SampleFontName = "DejaVu Sans";
        m.SizeText = "12";
        m.SampleSize = 12;
        m.StyleIndex = m.SampleStyle = 1;
        m.Colour = m.SampleColour = RGBColour(200, 10, 90);
        m.Text = m.SampleText = text;
        return true;
    });
    s.tools.SelectTool(DrawingTool::Text);
    s.tools.MouseDown(MouseButton::Left, x, y);
    s.tools.MouseUp(MouseButton::Left, x, y);
    s.text.Stamp(s.tools);
}

struct TestSessionCase {
    const char* name;
    std::function<void(TestSession&, ScriptedHost&, const std::string& folder)> act;
    bool sameLog = true;  // the replay logs the very same lines
    bool wrapTools = false;  // Pen > Wrap Tools on in the session
};

const std::vector<TestSessionCase>& SessionCases() {
    static const std::vector<TestSessionCase> cases = {
        {"ellipse and filled rectangle",
         [](TestSession& s, ScriptedHost&, const std::string&) {
             s.doc.PenColor = RGBColour(10, 200, 30);
             s.doc.BrushColor = RGBColour(90, 80, 70);
             s.tools.PenSize = "3";
             Drag(s, DrawingTool::Ellipse, 2, 3, 15, 12);
             s.tools.Filled = true;
             s.tools.PenSize = "1";
             Drag(s, DrawingTool::Rectangle, 20, 18, 6, 9);
         }},
        {"xor line, flood fill, eyedropper",
         [](TestSession& s, ScriptedHost&, const std::string&) {
             s.doc.PenMode = 11;
             s.tools.PenSize = "2";
             s.doc.PenColor = RGBColour(255, 255, 0);
             Drag(s, DrawingTool::Line, 0, 0, 23, 19);
             s.doc.BrushColor = RGBColour(0, 0, 255);
             s.tools.SelectTool(DrawingTool::Fill);
             s.tools.MouseDown(MouseButton::Left, 20, 2);
             s.tools.MouseUp(MouseButton::Left, 20, 2);
             s.tools.SelectTool(DrawingTool::EyeDropper);
             s.tools.MouseDown(MouseButton::Left, 5, 5);
             s.tools.MouseUp(MouseButton::Left, 5, 5);
             s.doc.PenMode = 0;
             Drag(s, DrawingTool::Line, 3, 17, 18, 4);
         }},
        {"select: crop, to the buffer and pasted, to the clipboard and pasted",
         [](TestSession& s, ScriptedHost& h, const std::string&) {
             h.selectAnswers = {7, 1, 6};
             Drag(s, DrawingTool::Select, 2, 2, 9, 7);
             Drag(s, DrawingTool::Select, 12, 10, 4, 3);
             RunRowNamed(s.doc, "PasteBuffertoImage1");
             RunRowNamed(s.doc, "ReplaceImage1");
             Drag(s, DrawingTool::Select, 1, 1, 5, 4);
         }},
        {"paste as selection, buffer round trip, undo, reset, new image",
         [](TestSession& s, ScriptedHost&, const std::string&) {
             RunRowNamed(s.doc, "Copy1");
             RunRowNamed(s.doc, "CopyImagetoBuffer1");
             PanelModel panel(s.doc);
             RunMenuCommand(s.doc, panel, 41);  // Mirror L/R
             ASSERT_TRUE(s.doc.Floating.Start(s.doc));
             s.doc.Floating.MoveTo(7, -3);
             RunRowNamed(s.doc, "AsSelection1");
             RunMenuCommand(s.doc, panel, 42);
             RunRowNamed(s.doc, "UnDo1");
             RunRowNamed(s.doc, "UnDo1");
             RunRowNamed(s.doc, "Redo1");
             RunRowNamed(s.doc, "PasteBuffertoImage1");
             RunMenuCommand(s.doc, panel, 31);
             RunRowNamed(s.doc, "Reset1");
             s.doc.BrushColor = RGBColour(9, 99, 199);
             RunRowNamed(s.doc, "New1");
         }},
        {"text stamps, one line and with line breaks",
         [](TestSession& s, ScriptedHost& h, const std::string&) {
             Stamp(s, h, "Tile", 2, 3);
             Stamp(s, h, "two\nlines", 0, 6);
             Stamp(s, h, "cr\r\nlf", 4, 1);
         }},
        {"gradients, generators, sliders and tint",
         [](TestSession& s, ScriptedHost& h, const std::string&) {
             h.gradientDialogAnswers.push_back([](GradientDesigner& d, const std::function<void()>&) {
                 d.SelectStyle(4);
                 d.SetBeginColor(RGBColour(250, 0, 0));
                 d.EditWide("30");
                 d.EditAngle("20");
                 return true;
             });
             RunRowNamed(s.doc, "Design1");
             RunRowNamed(s.doc, "PasteToImage1");
             ColourSliders sliders;
             sliders.Scroll(s.doc, ColourSlider::Contrast, 300);
             sliders.Scroll(s.doc, ColourSlider::Blue, 200);
             AcceptColourSliders(s.doc, sliders);
             h.colourAnswers.push_back(RGBColour(0, 120, 240));
             PanelModel panel(s.doc);
             RunMenuCommand(s.doc, panel, 34);
             h.multiGradientAnswers.push_back([](MultiGradientModel& m) {
                 m.EditWide("40");
                 m.SetColour(MultiHandle::Left, RGBColour(1, 2, 3));
                 m.PlaceHandles(10, 30);
                 return true;
             });
             RunRowNamed(s.doc, "MultiGradient1");
             RunMenuCommand(s.doc, panel, 49);
             RunRowNamed(s.doc, "ColorWheel1");
             RunRowNamed(s.doc, "Rainbow1");
         }},
        {"shapes, a line and a fill across the edges with Wrap Tools",
         [](TestSession& s, ScriptedHost&, const std::string&) {
             s.doc.PenColor = RGBColour(240, 20, 20);
             s.tools.PenSize = "2";
             Drag(s, DrawingTool::Ellipse, 18, 14, 30, 26);
             Drag(s, DrawingTool::Line, -4, 10, 8, 10);
             s.tools.Filled = true;
             Drag(s, DrawingTool::Rectangle, 20, -3, 27, 4);
         },
         true, true},
        {"the designer's own Paste button, pressed before it closes",
         [](TestSession& s, ScriptedHost& h, const std::string&) {
             h.gradientDialogAnswers.push_back([](GradientDesigner& d, const std::function<void()>& paste) {
                 d.SelectStyle(6);
                 d.SetEndColor(RGBColour(0, 250, 0));
                 d.EditHigh("12");
                 paste();
                 return true;
             });
             RunRowNamed(s.doc, "Design1");
         }},
        {"a file opened and a buffer loaded later",
         [](TestSession& s, ScriptedHost& h, const std::string& folder) {
             ASSERT_TRUE(SaveImageFile(folder + "/other.bmp", Gradient(9, 7, 100, 50, 0), nullptr));
             PanelModel panel(s.doc);
             RunMenuCommand(s.doc, panel, 40);
             h.openAnswers.push_back(folder + "/other.bmp");
             RunRowNamed(s.doc, "LoadBufferfromFile1");
             RunMenuCommand(s.doc, panel, 50);
             RunRowNamed(s.doc, "Open1", {folder + "/other.bmp"});
             RunMenuCommand(s.doc, panel, 41);
         }},
    };
    return cases;
}

class ReplaySessions : public ::testing::Test {
protected:
    // The hooks as the program has them (other tests may have cleared them).
};

TEST_F(ReplaySessions, ReplayingASessionsLogGivesItsPictureAndItsLog) {
    for (const TestSessionCase& c : SessionCases()) {
        const std::string folder = TempFolder();
        ScriptedHost original;
        TestSession s(original, Start(), folder + "/original.txt");
        s.doc.WrapTools = c.wrapTools;
        c.act(s, original, folder);
        s.doc.Log.Close();
        const std::string log = ReadFile(folder + "/original.txt");
        // An empty log would replay without error and prove nothing, so it ends the test here.
        ASSERT_FALSE(log.empty()) << c.name;

        ScriptedHost outer;
        // ReplayHost stands between the session and the outer host. No answers are queued in the
        // outer one, so whatever the dialogs returned in the original has to come from the log.
        ReplayHost host(outer);
        TestSession r(host, Start(), folder + "/replayed.txt");
        const std::vector<PlannedLine> plan = PlanReplay(ReadLogEntries(log));
        // The part after << is evaluated only if the expectation fails, so front() is not called
        // on an empty list.
        EXPECT_TRUE(UnreplayableLines(plan).empty()) << c.name << ": " << UnreplayableLines(plan).front();
        ReplayOptions options;
        // Wrap Tools is passed as an option of the replay and must equal the recorded session's
        // setting, or the shapes across the edges would come out differently.
        options.wrapTools = c.wrapTools;
        const ReplayResult result = ReplayPlan(r.doc, host, plan, options);
        EXPECT_TRUE(result.ok) << c.name << ": " << result.error;
        r.doc.Log.Close();
        EXPECT_TRUE(SameImage(r.doc.WorkImage, s.doc.WorkImage)) << c.name;
        EXPECT_TRUE(SameImage(r.doc.BufferImage, s.doc.BufferImage)) << c.name;
        if (c.sameLog) {
            EXPECT_EQ(ReadFile(folder + "/replayed.txt"), log) << c.name;
        }
        EXPECT_TRUE(outer.errors.empty()) << c.name << ": " << outer.errors.front();
    }
}

TEST_F(ReplaySessions, AFileOpenedFirstIsTheInput) {
    const std::string folder = TempFolder();
    ASSERT_TRUE(SaveImageFile(folder + "/in.bmp", Gradient(9, 7, 100, 50, 0), nullptr));
    ScriptedHost original;
    TestSession s(original, Start(), folder + "/log.txt");
    RunRowNamed(s.doc, "Open1", {folder + "/in.bmp"});
    PanelModel panel(s.doc);
    RunMenuCommand(s.doc, panel, 41);
    s.doc.Log.Close();

    ScriptedHost outer;
    ReplayHost host(outer);
    TestSession r(host, Flat(3, 3, MakePixel(1, 1, 1)), folder + "/replayed.txt");
    r.doc.TakeNewPicture(Gradient(9, 7, 100, 50, 0));
    const ReplayResult result = ReplayPlan(r.doc, host, PlanReplay(ReadLogEntries(ReadFile(folder + "/log.txt"))), {});
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_TRUE(SameImage(r.doc.WorkImage, s.doc.WorkImage));
}

// Every line form of the table is met by the sessions above (and the
// custom filter, the resizes and scrolling by the command line's tests):
// each form's writer and reader are each other's inverse.
TEST_F(ReplaySessions, EveryFormsLineFillsBackToItself) {
    std::vector<std::string> lines;
    for (const TestSessionCase& c : SessionCases()) {
        const std::string folder = TempFolder();
        ScriptedHost original;
        TestSession s(original, Start(), folder + "/original.txt");
        s.doc.WrapTools = c.wrapTools;
        c.act(s, original, folder);
        s.doc.Log.Close();
        for (const LogEntry& e : ReadLogEntries(ReadFile(folder + "/original.txt"))) lines.push_back(e.text);
    }
    std::set<std::string_view> met;
    const std::vector<LogLineForm> forms = ReplayLineForms();
    for (const PlannedLine& p : PlanReplay([&] {
             std::vector<LogEntry> entries;
             for (const std::string& l : lines) entries.push_back({0, l});
             return entries;
         }())) {
        if (p.form < 0) {
            EXPECT_TRUE(p.effect) << p.entry.text;
            continue;
        }
        met.insert(forms[static_cast<std::size_t>(p.form)].name);
        EXPECT_EQ(FormatLogLine(forms[static_cast<std::size_t>(p.form)].pattern, p.texts), p.entry.text);
    }
    // Lines no session writes here, in the form their writers give them.
    const std::pair<const char*, const char*> others[] = {
        {"LogthisSession1", "Log starts  - current Gradient: Width 256, Height 256, Gradient vertical centre, From Color R: 0 G: 0 "
                      "B: 128, To Color R: 0 G: 255 B: 255, Angle 0"},
        {"AppendtoLog1", "<=Appending to Existing Log=>"},
        {"Design Your Own", "Design Your Own Filter, Settings: 0 -1 0 -1 5 -1 0 -1 0 , Divisor 1"},
        {"ReSize Fast", "Resize Fast, Width 20, Height 14"},
        {"ReSize Smooth", "Resize Smooth, Width 20, Height 14"},
        {"N1161", "Edge Merge 1/16"},
        {"N181", "Edge Merge 1/8"},
        {"N141", "Edge Merge 1/4"},
        {"N4WayFlip1", "4 Way Flip"},
        {"MakeSeamless1", "Make Seamless"},
        {"QuiltSeamless1", "Quilt Seamless, Band 32"},
        {"QuiltSeamlessSeed", "Quilt Seamless, Band 32, Seed 4294967295"},
        {"Synthesize1", "Synthesize, Width 2048, Height 1024"},
        {"SynthesizeSeed", "Synthesize, Width 64, Height 48, Seed 12"},
        {"clone brush", "Clone Brush from X 3 Y -2, Pen Size 4, Wrap Tools On, Path 1,2 -3,4 5,6"},
        {"ScrollRight", "Scroll Right 3"},
        {"ScrollLeft", "Scroll Left 3"},
        {"ScrollDown", "Scroll Down -2"},
        {"ScrollUp", "Scroll Up 2"},
        {"CopyBuffertoClipboard1", "Copy Buffer to Clipboard"},
        {"PasteClipboardtoBuffer1", "Paste Clipboard to Buffer"},
        {"Transparent1", "Paste Transparent"},
        {"free-hand stroke", "FreeHand Drawing, Pen Size 2, Pen Color R: 0 G: 0 B: 0"},
        {"ReplayLog1", "Replay Log /tmp/VornLog.txt"},
    };
    for (const auto& [name, line] : others) {
        const auto plan = PlanReplay({{1, line}});
        ASSERT_GE(plan[0].form, 0) << line;
        EXPECT_EQ(forms[static_cast<std::size_t>(plan[0].form)].name, name) << line;
        EXPECT_EQ(FormatLogLine(forms[static_cast<std::size_t>(plan[0].form)].pattern, plan[0].texts), line);
        met.insert(name);
    }
    // A row whose line holds no values writes its template as it stands.
    for (const CommandRow* r : LoggedCommandRows()) {
        if (!LogTemplateSlots(r->log).empty()) continue;
        const std::string line = FillLogTemplate(r->log, {});
        const auto plan = PlanReplay({{1, line}});
        ASSERT_GE(plan[0].form, 0) << line;
        EXPECT_EQ(forms[static_cast<std::size_t>(plan[0].form)].name, r->name) << line;
        met.insert(r->name);
    }
    for (const LogLineForm& f : forms) EXPECT_TRUE(met.count(f.name)) << "no line of the form " << f.name;
}

TEST_F(ReplaySessions, UnreplayableLinesStopTheReplayBeforeItStarts) {
    const std::string log = "Negative\r\nFreeHand Drawing, Pen Size 2, Pen Color R: 0 G: 0 B: 0\r\nMirror L/R\r\nNo such line\r\n";
    const std::vector<PlannedLine> plan = PlanReplay(ReadLogEntries(log));
    ASSERT_EQ(UnreplayableLines(plan).size(), 2u);
    EXPECT_EQ(UnreplayableLines(plan)[0],
              "line 2: FreeHand Drawing, Pen Size 2, Pen Color R: 0 G: 0 B: 0 (the log does not hold a free-hand "
              "stroke's path)");
    EXPECT_EQ(UnreplayableLines(plan)[1], "line 4: No such line (no command logs a line of this form)");

    ScriptedHost outer;
    ReplayHost host(outer);
    Session doc(host);
    doc.TakeNewPicture(Gradient(4, 3));
    ReplayResult r = ReplayPlan(doc, host, plan, {});
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("line 2: FreeHand"), std::string::npos) << r.error;
    EXPECT_TRUE(SameImage(doc.WorkImage, Gradient(4, 3)));

    ReplayOptions skip;
    skip.skipUnreplayable = true;
    r = ReplayPlan(doc, host, plan, skip);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.skipped.size(), 2u);
    TFastDIB expected = Gradient(4, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) {
            // The row comes first in these calls. Column x takes the source's column 3 - x, so 0
            // takes 3, and each component is subtracted from 255, which is the result of
            // "Negative" and "Mirror L/R" together.
            const TPixel24 p = Gradient(4, 3).PixelAt(y, 3 - x);
            expected.PutPixel(y, x, MakePixel(255 - p.r, 255 - p.g, 255 - p.b));
        }
    EXPECT_TRUE(SameImage(doc.WorkImage, expected));
}

TEST_F(ReplaySessions, APasteWithoutACopyInTheLogFails) {
    ScriptedHost outer;
    ReplayHost host(outer);
    Session doc(host);
    doc.TakeNewPicture(Gradient(4, 3));
    // Pasting has a valid line form, so the failure comes in the run, where no earlier copy
    // supplies a clipboard. The result names the line, and the outer host receives the message.
    const ReplayResult r = ReplayPlan(doc, host, PlanReplay({{1, "Negative"}, {2, "Paste Clipboard to Image"}}), {});
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("line 2: Paste Clipboard to Image"), std::string::npos) << r.error;
    ASSERT_FALSE(outer.errors.empty());
    EXPECT_NE(outer.errors.back().find("clipboard"), std::string::npos);
}

// --- The window's command ---------------------------------------------------------------

TEST_F(ReplaySessions, ReplayLogOntoTheDocumentIsOneUndoStep) {
    const std::string folder = TempFolder();
    const std::string recipe = folder + "/recipe.txt";
    {
        std::string error;
        ASSERT_TRUE(WriteWholeFile(recipe,
                                   [] {
                                       const std::string t = "Log starts  - current Gradient: Width 4, Height 3, Gradient "
                                                             "vertical centre, From Color R: 0 G: 0 B: 128, To Color R: 0 G: "
                                                             "255 B: 255, Angle 0\r\nNegative\r\nMirror L/R\r\n";
                                       return std::vector<std::uint8_t>(t.begin(), t.end());
                                   }(),
                                   &error))
            << error;
    }
    ScriptedHost h;
    Session doc(h);
    doc.TakeNewPicture(Gradient(4, 3));
    std::string error;
    ASSERT_TRUE(doc.Log.StartNew(folder + "/VornLog.txt", &error)) << error;
    ASSERT_TRUE(ReplayLogOntoDocument(doc, recipe, {}));
    TFastDIB expected = Gradient(4, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) {
            const TPixel24 p = Gradient(4, 3).PixelAt(y, 3 - x);
            expected.PutPixel(y, x, MakePixel(255 - p.r, 255 - p.g, 255 - p.b));
        }
    EXPECT_TRUE(SameImage(doc.WorkImage, expected));
    EXPECT_TRUE(SameImage(doc.Display, expected));
    doc.Log.Close();
    EXPECT_EQ(ReadFile(folder + "/VornLog.txt"), "Replay Log " + FullFileName(recipe) + "\r\n");
    doc.UndoCommand();
    EXPECT_TRUE(SameImage(doc.WorkImage, Gradient(4, 3)));

    // The "Replay Log" line replays that log again.
    ScriptedHost outer;
    ReplayHost host(outer);
    Session again(host);
    again.TakeNewPicture(Gradient(4, 3));
    // (The replayed log is read and checked before the run, as beside a
    // log in its folder.)
    const std::vector<PlannedLine> calling = PlanReplay({{1, "Replay Log " + recipe}});
    ReplayOptions prepared;
    ASSERT_EQ(PrepareReplay(folder + "/outer.txt", calling, prepared), "");
    const ReplayResult r = ReplayPlan(again, host, calling, prepared);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(SameImage(again.WorkImage, expected));

    // Unreplayable lines: the user is asked; No changes nothing.
    ASSERT_TRUE(WriteWholeFile(recipe, {'P', 'a', 's', 't', 'e', ' ', 'T', 'r', 'a', 'n', 's', 'p', 'a', 'r', 'e', 'n', 't'}, &error));
    EXPECT_FALSE(ReplayLogOntoDocument(doc, recipe, {}));
    ASSERT_EQ(h.confirms.size(), 1u);
    EXPECT_NE(h.confirms[0].find("line 1: Paste Transparent"), std::string::npos) << h.confirms[0];
    EXPECT_TRUE(SameImage(doc.WorkImage, Gradient(4, 3)));
    EXPECT_FALSE(ReplayLogOntoDocument(doc, folder + "/missing.txt", {}));
    EXPECT_FALSE(h.errors.empty());
}

}  // namespace

namespace {

TEST_F(ReplaySessions, TheMenuCommandAsksForTheLogInTheProgramFolder) {
    const std::string folder = TempFolder();
    const std::string recipe = folder + "/recipe.txt";
    ASSERT_TRUE(WriteWholeFile(recipe, {'N', 'e', 'g', 'a', 't', 'i', 'v', 'e'}, nullptr));
    ScriptedHost h;
    Session doc(h);
    doc.ProgramFolder = folder;
    doc.TakeNewPicture(Flat(2, 2, MakePixel(10, 20, 30)));
    EXPECT_FALSE(ReplayLogCommand(doc));  // cancelled
    h.openAnswers.push_back(recipe);
    EXPECT_TRUE(ReplayLogCommand(doc));
    // The cancelled call opened a dialog as well, so the second entry belongs to the call that
    // succeeded.
    ASSERT_EQ(h.openDialogs.size(), 2u);
    EXPECT_EQ(h.openDialogs[1], "Replay Log|" + folder + "|Log files (*.txt)|*.txt|All files|*");
    // Each component is 255 minus the old one: 10, 20, 30 become 245, 235, 225.
    EXPECT_EQ(At(doc.WorkImage, 1, 1), MakePixel(245, 235, 225));
}

}  // namespace

namespace {

TEST_F(ReplaySessions, TheWindowsReplayBringsBackTheDesignersGradient) {
    const std::string folder = TempFolder();
    const std::string recipe = folder + "/recipe.txt";
    // The style's text is taken from the program's list at index 5, so the recipe follows that
    // list if its wording changes, and the index checked below stays right.
    const std::string line =
        "Design Gradient, Width 8, Height 6, Gradient " + std::string(kGradientStyleItems[5].text) +
        ", From Color R: 9 G: 8 B: 7, To Color R: 200 G: 100 B: 50, Angle 15\r\n";
    ASSERT_TRUE(WriteWholeFile(recipe, std::vector<std::uint8_t>(line.begin(), line.end()), nullptr));
    ScriptedHost h;
    Session doc(h);
    RenderFirstGradient(doc);
    doc.TakeNewPicture(Gradient(4, 3));
    // Noted after the set-up, which may already have signalled a gradient, so that only a rise
    // during the replay counts.
    const int before = h.gradientReadyCalls;
    ASSERT_TRUE(ReplayLogOntoDocument(doc, recipe, {}));
    EXPECT_EQ(doc.Gradient.StyleIndex(), 5);
    EXPECT_EQ(doc.Gradient.WideText(), "8");
    EXPECT_GT(h.gradientReadyCalls, before);
    EXPECT_EQ(h.gradientReadySize, std::make_pair(8, 6));
}

}  // namespace

namespace {

// The window's replay asks before it opens any file a line names, showing
// the path; No replays nothing.
TEST_F(ReplaySessions, TheWindowsReplayAsksBeforeEachFileALineOpens) {
    const std::string folder = TempFolder(), elsewhere = TempFolder();
    const std::string recipe = folder + "/recipe.txt", picture = elsewhere + "/buffer.bmp";
    ASSERT_TRUE(SaveImageFile(picture, Gradient(3, 2), nullptr));
    const std::string text = "Negative\r\nLoad Buffer from File " + picture + "\r\n";
    ASSERT_TRUE(WriteWholeFile(recipe, std::vector<std::uint8_t>(text.begin(), text.end()), nullptr));
    for (const bool yes : {false, true}) {
        ScriptedHost h;
        h.confirmAnswers.push_back(yes);
        Session doc(h);
        doc.TakeNewPicture(Flat(2, 2, MakePixel(10, 20, 30)));
        EXPECT_EQ(ReplayLogOntoDocument(doc, recipe, {}), yes);
        ASSERT_EQ(h.confirms.size(), 1u);
        EXPECT_EQ(h.confirms[0], "Line 2 of the log \"" + recipe + "\" opens the file\n" + picture + "\n\nOpen it?");
        EXPECT_EQ(doc.BufferFilled, yes);
        EXPECT_EQ(At(doc.WorkImage, 1, 1), yes ? MakePixel(245, 235, 225) : MakePixel(10, 20, 30));
        if (!yes) {
            ASSERT_EQ(h.errors.size(), 1u);
            EXPECT_NE(h.errors[0].find("line 2: Load Buffer from File " + picture), std::string::npos) << h.errors[0];
        }
    }
}

}  // namespace
