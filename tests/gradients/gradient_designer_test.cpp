#include "gradients/gradient_designer.h"

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "cli/command_line.h"
#include "core/number_format.h"
#include "commands/session_commands.h"
#include "commands/dispatch.h"
#include "commands/effect_log.h"
#include "commands/panel_model.h"
#include "io/image_files.h"
#include "support/logged_document.h"
#include "support/cli_run.h"
#include "support/test_support.h"

namespace {

// Red sits in the low byte and blue in the high one, so 0x800000 reads as R 0, G 0, B 128 in the
// log text below.
constexpr TColor kNavy = 0x800000;
constexpr TColor kAqua = 0xFFFF00;
const std::string kDefaultTexts =
    "Gradient vertical centre, From Color R: 0 G: 0 B: 128, To Color R: 0 G: 255 B: 255, Angle 0";

bool Same(const TFastDIB& a, const TFastDIB& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (!(a.PixelAt(y, x) == b.PixelAt(y, x))) return false;
    return true;
}

TFastDIB Expected(int w, int h, const GradientSettings& g) {
    TFastDIB s;
    RenderGradient(s, w, h, g);
    return s;
}

// A document with logging on, holding a 300 x 200 picture.
struct TestSession : LoggedDocument {
    TestSession() : LoggedDocument(Gradient(300, 200)) {}
};

// Puts a routine under an effect number for one test.
class RoutineFor {
public:
    // ReplaceEffectRoutine hands back the routine it displaces, and the destructor puts that one
    // in again. Without the swap back, tests that run later would meet the replaced routine.
    RoutineFor(int n, EffectRoutine r) : n_(n), saved_(ReplaceEffectRoutine(n, r)) {}
    ~RoutineFor() { ReplaceEffectRoutine(n_, saved_); }

private:
    int n_;
    EffectRoutine saved_;
};

int gMergeRuns = 0;
bool CountMerge(Session&, EffectArgs) {
    ++gMergeRuns;
    return true;
}

}  // namespace

TEST(GradientDesigner, StartsAsTheDialogIsCreated) {
    GradientDesigner g;
    EXPECT_EQ(g.WideText(), "256");
    EXPECT_EQ(g.HighText(), "256");
    EXPECT_EQ(g.AngleText(), "0");
    EXPECT_EQ(g.StyleIndex(), 1);
    EXPECT_EQ(g.StyleText(), "vertical centre");
    EXPECT_EQ(g.hGrad.Width(), 256);
    EXPECT_EQ(g.hGrad.Height(), 256);
    EXPECT_EQ(g.hGrad.GradientStyle(), TGradientStyle::gsVertCenter);
    EXPECT_EQ(g.hGrad.BeginColor(), kNavy);
    EXPECT_EQ(g.hGrad.EndColor(), kAqua);
    EXPECT_EQ(g.hGrad.StartAngle(), 0);
    EXPECT_EQ(g.hGrad.Steps(), 255);
    // A new designer has settings and texts but no picture. RenderFirstGradient or an accepted
    // dialog raises these flags.
    EXPECT_FALSE(g.GradientExists);
    EXPECT_FALSE(g.LabelRaised);
    EXPECT_FALSE(g.ThumbnailVisible);
}

TEST(GradientDesigner, StyleListSelectsTheStyles) {
    const TGradientStyle expected[] = {TGradientStyle::gsVertical,   TGradientStyle::gsVertCenter,
                                       TGradientStyle::gsHorizontal, TGradientStyle::gsHorizCenter,
                                       TGradientStyle::gsRectangle,  TGradientStyle::gsElliptic,
                                       TGradientStyle::gsRadial1,    TGradientStyle::gsRadial2};
    GradientDesigner g;
    for (int i = 0; i < 8; ++i) {
        g.SelectStyle(i);
        EXPECT_EQ(g.hGrad.GradientStyle(), expected[i]) << i;
        EXPECT_EQ(g.StyleIndex(), i);
        EXPECT_EQ(g.StyleText(), kGradientStyleItems[static_cast<std::size_t>(i)].text);
    }
    g.SelectStyle(-1);  // no selection
    g.SelectStyle(8);
    // Both calls lie outside 0 to 7 and are ignored, so the loop's last choice, 7, is still there.
    EXPECT_EQ(g.StyleIndex(), 7);
    EXPECT_EQ(g.hGrad.GradientStyle(), TGradientStyle::gsRadial2);
}

TEST(GradientDesigner, SizeEditsIgnoreEmptyTextAndSizesBelowTwo) {
    GradientDesigner g;
    std::string error;
    // Typing 128 into the height: 1 leaves it, 12 and 128 resize at once.
    const std::pair<const char*, int> typing[] = {{"", 256}, {"1", 256}, {"12", 12}, {"128", 128},
                                                  {"0", 128}, {"-7", 128}, {" 64 ", 64}};
    // The entries build on one another: each height is what remains after the texts up to that
    // point. After 128, the texts 0 and -7 leave 128, and the blanks around 64 do not hinder the
    // number.
    for (const auto& [text, height] : typing) {
        EXPECT_TRUE(g.EditHigh(text, &error)) << text;
        EXPECT_EQ(g.hGrad.Height(), height) << text;
        // The field keeps what was typed even where the height did not follow, so the text and
        // hGrad can disagree while someone is typing.
        EXPECT_EQ(g.HighText(), text);
    }
    EXPECT_EQ(g.hGrad.Width(), 256);
    EXPECT_TRUE(g.EditWide("2"));
    EXPECT_EQ(g.hGrad.Width(), 2);
}

TEST(GradientDesigner, TextsThatAreNoWholeNumberAreReportedAndChangeNothing) {
    GradientDesigner g;
    const char* bad[] = {"-", "12a", "1.5", "99999999999"};
    for (const char* text : bad) {
        std::string error;
        EXPECT_FALSE(g.EditWide(text, &error)) << text;
        EXPECT_EQ(error, InvalidIntegerMessage(text));
        error.clear();
        EXPECT_FALSE(g.EditHigh(text, &error)) << text;
        EXPECT_EQ(error, InvalidIntegerMessage(text));
        error.clear();
        EXPECT_FALSE(g.EditAngle(text, &error)) << text;
        EXPECT_EQ(error, InvalidIntegerMessage(text));
    }
    EXPECT_EQ(g.hGrad.Width(), 256);
    EXPECT_EQ(g.hGrad.Height(), 256);
    EXPECT_EQ(g.hGrad.StartAngle(), 0);
    // A size the program cannot hold is refused with the picture-size message.
    std::string error;
    EXPECT_FALSE(g.EditWide("20000", &error));
    EXPECT_EQ(error, CheckPictureSize(20000, 256));
    EXPECT_EQ(g.hGrad.Width(), 256);
    EXPECT_TRUE(g.EditHigh("16384"));
    EXPECT_FALSE(g.EditWide("16385", &error));  // 16385 x 16384 is more than the pixels allowed
    EXPECT_EQ(error, CheckPictureSize(16385, 16384));
    EXPECT_EQ(g.hGrad.Width(), 256);
}

TEST(GradientDesigner, AngleTakesAnyWholeNumberAndDefaultBringsBackTheStart) {
    GradientDesigner g;
    EXPECT_TRUE(g.EditAngle("45"));
    EXPECT_EQ(g.hGrad.StartAngle(), 45);
    EXPECT_TRUE(g.EditAngle(""));
    EXPECT_EQ(g.hGrad.StartAngle(), 45);
    // The angle is stored as typed and not brought into 0 to 359.
    EXPECT_TRUE(g.EditAngle("-720"));
    EXPECT_EQ(g.hGrad.StartAngle(), -720);
    g.SelectStyle(6);
    g.SetBeginColor(RGBColour(255, 0, 0));
    g.SetEndColor(RGBColour(0, 0, 255));
    g.EditWide("40");
    g.EditHigh("30");
    g.Default();
    const GradientDesigner fresh;
    EXPECT_EQ(g.AngleText(), "0");
    EXPECT_EQ(g.WideText(), "256");
    EXPECT_EQ(g.HighText(), "256");
    EXPECT_EQ(g.StyleIndex(), 1);
    // Settings() does not include the size, hence the separate checks of width and height.
    EXPECT_EQ(g.hGrad.Settings(), fresh.hGrad.Settings());
    EXPECT_EQ(g.hGrad.Width(), 256);
    EXPECT_EQ(g.hGrad.Height(), 256);
}

TEST(GradientDesigner, StartUpRendersTheFirstGradientAtTheDisplaysSize) {
    ScriptedHost host;
    Session doc(host);
    RenderFirstGradient(doc);
    const GradientDesigner& g = doc.Gradient;
    EXPECT_EQ(g.WideText(), "256");
    EXPECT_EQ(g.HighText(), "256");
    EXPECT_TRUE(g.GradientExists);
    EXPECT_TRUE(g.LabelRaised);
    EXPECT_TRUE(g.ThumbnailVisible);
    EXPECT_TRUE(Same(g.Thumbnail, Expected(256, 256, g.hGrad.Settings())));
    EXPECT_EQ(host.gradientReadyCalls, 1);
    EXPECT_EQ(host.gradientReadySize, std::make_pair(256, 256));
    EXPECT_EQ(host.gradientReadyHint, "");
    EXPECT_EQ(host.gradientDialogShowings, 0);
    EXPECT_TRUE(doc.Undo.UndoEmpty());
}

TEST(GradientDesigner, DesignOpensAtTheWorkImagesSizeAndOkFillsTheThumbnail) {
    TestSession s;
    s.host.gradientDialogAnswers.push_back([](GradientDesigner& g, const std::function<void()>&) {
        EXPECT_EQ(g.WideText(), "300");
        EXPECT_EQ(g.HighText(), "200");
        EXPECT_EQ(g.hGrad.Width(), 300);
        EXPECT_EQ(g.hGrad.Height(), 200);
        g.SelectStyle(6);
        g.EditAngle("90");
        g.SetBeginColor(RGBColour(255, 0, 0));
        return true;
    });
    EXPECT_TRUE(RunRowNamed(s.doc, "Design1"));  // the menu item's row, which logs
    const GradientDesigner& g = s.doc.Gradient;
    EXPECT_EQ(g.ThumbnailHint, "W: 300  H: 200 - Dbl Click to Paste into Image");
    EXPECT_EQ(s.host.gradientReadyHint, g.ThumbnailHint);
    EXPECT_TRUE(g.GradientExists);
    EXPECT_TRUE(g.LabelRaised);
    EXPECT_TRUE(Same(g.Thumbnail, Expected(300, 200, g.hGrad.Settings())));
    EXPECT_EQ(s.Log(),
              "Design Gradient, Width 300, Height 200, Gradient radial 1, From Color R: 255 G: 0 B: 0, "
              "To Color R: 0 G: 255 B: 255, Angle 90\r\n");
    // Designing changes no picture.
    EXPECT_TRUE(s.doc.Undo.UndoEmpty());
    EXPECT_TRUE(Same(s.doc.WorkImage, Gradient(300, 200)));
}

TEST(GradientDesigner, DesignLogsTheTextsAsTheFieldsShowThem) {
    TestSession s;
    s.host.gradientDialogAnswers.push_back([](GradientDesigner& g, const std::function<void()>&) {
        g.EditHigh("1");  // on the way to something longer; the height stays
        g.EditAngle("45");
        g.Default();
        return true;
    });
    RunRowNamed(s.doc, "Design1");
    EXPECT_EQ(s.Log(), "Design Gradient, Width 256, Height 256, " + kDefaultTexts + "\r\n");
    s.host.gradientDialogAnswers.push_back([](GradientDesigner& g, const std::function<void()>&) {
        g.EditHigh("1");
        return true;
    });
    RunRowNamed(s.doc, "Design1");
    EXPECT_EQ(s.doc.Gradient.hGrad.Height(), 200);
    EXPECT_EQ(s.Log(), "Design Gradient, Width 256, Height 256, " + kDefaultTexts +
                           "\r\nDesign Gradient, Width 300, Height 1, " + kDefaultTexts + "\r\n");
}

TEST(GradientDesigner, CloseBoxKeepsTheThumbnailButPasteTakesTheChangedGradient) {
    TestSession s;
    RenderFirstGradient(s.doc);
    const TFastDIB before = s.doc.Gradient.Thumbnail;
    s.host.gradientDialogAnswers.push_back([](GradientDesigner& g, const std::function<void()>&) {
        g.SelectStyle(2);
        return false;  // the close box
    });
    // The chosen style went into hGrad as soon as it was selected, and the close box does not take
    // it back. It only skips the thumbnail, the call to the host and the log line.
    EXPECT_FALSE(DesignGradient(s.doc));
    EXPECT_TRUE(Same(s.doc.Gradient.Thumbnail, before));
    EXPECT_EQ(s.host.gradientReadyCalls, 1);  // only the start-up's
    EXPECT_EQ(s.Log(), "");
    // Paste renders from hGrad and not from the thumbnail. Opening the dialog had set hGrad to the
    // picture's 300 x 200, so the paste has that size.
    EXPECT_TRUE(PasteGradientToImage(s.doc));
    GradientSettings horizontal = s.doc.Gradient.hGrad.Settings();
    EXPECT_EQ(horizontal.GradientStyle, TGradientStyle::gsHorizontal);
    EXPECT_TRUE(Same(s.doc.WorkImage, Expected(300, 200, horizontal)));
    EXPECT_FALSE(Same(s.doc.WorkImage, before));
}

TEST(GradientDesigner, PasteMakesTheGradientTheWholeNewPicture) {
    TestSession s;
    s.doc.Gradient.EditWide("17");
    s.doc.Gradient.EditHigh("13");
    EXPECT_TRUE(RunRowNamed(s.doc, "PasteToImage1"));  // the menu item's row, which logs
    const TFastDIB expected = Expected(17, 13, s.doc.Gradient.hGrad.Settings());
    EXPECT_TRUE(Same(s.doc.WorkImage, expected));
    EXPECT_TRUE(Same(s.doc.Display, expected));
    EXPECT_TRUE(Same(s.doc.LoadedImage, expected));
    EXPECT_EQ(s.host.status[0], "Width: 17");
    EXPECT_EQ(s.host.status[1], "Height: 13");
    EXPECT_EQ(s.Log(), "Paste Gradient to Image\r\n");
    // Reset brings back the gradient, not the picture before it...
    s.doc.WorkImage.Fill(MakePixel(1, 2, 3));
    s.doc.ResetImage();
    EXPECT_TRUE(Same(s.doc.WorkImage, expected));
    // ... and undo goes back through the reset to the picture before the paste.
    s.doc.UndoCommand();
    s.doc.UndoCommand();
    EXPECT_TRUE(Same(s.doc.WorkImage, Gradient(300, 200)));
}

TEST(GradientDesigner, PasteButtonWorksWithTheDialogOpen) {
    TestSession s;
    s.host.gradientDialogAnswers.push_back([](GradientDesigner& g, const std::function<void()>& paste) {
        g.SelectStyle(0);
        paste();
        g.SelectStyle(2);
        paste();
        return true;
    });
    RunRowNamed(s.doc, "Design1");
    EXPECT_EQ(s.doc.Undo.UndoCount(), 2);
    EXPECT_TRUE(Same(s.doc.WorkImage, Expected(300, 200, s.doc.Gradient.hGrad.Settings())));
    EXPECT_EQ(s.Log(), "Paste Gradient to Image\r\nPaste Gradient to Image\r\nDesign Gradient, Width 300, "
                       "Height 200, Gradient horizontal, From Color R: 0 G: 0 B: 128, To Color R: 0 G: 255 B: 255, "
                       "Angle 0\r\n");
}

TEST(GradientDesigner, DrawGradientLogsOnlyTheEffectsRecord) {
    TestSession s;
    RoutineFor wired(48, EffectRoutineOf(48));
    s.host.gradientDialogAnswers.push_back([](GradientDesigner& g, const std::function<void()>&) {
        g.SelectStyle(4);
        return true;
    });
    EXPECT_EQ(RunMenuCommand(s.doc, s.panel, 48), EffectOutcome::Done);
    const GradientDesigner& g = s.doc.Gradient;
    EXPECT_TRUE(g.GradientExists);
    EXPECT_TRUE(Same(s.doc.WorkImage, Expected(300, 200, g.hGrad.Settings())));
    EXPECT_TRUE(Same(s.doc.LoadedImage, s.doc.WorkImage));
    EXPECT_EQ(s.doc.Undo.UndoCount(), 1);
    EXPECT_EQ(s.Log(),
              "Draw Gradient, Width 300, Height 200, Gradient rectangle, From Color R: 0 G: 0 B: 128, "
              "To Color R: 0 G: 255 B: 255, Angle 0\r\n");
    // Closed with the close box, it still pastes; the thumbnail stays.
    const TFastDIB thumbnail = g.Thumbnail;
    s.host.gradientDialogAnswers.push_back([](GradientDesigner& d, const std::function<void()>&) {
        d.SelectStyle(3);
        return false;
    });
    EXPECT_EQ(RunMenuCommand(s.doc, s.panel, 48), EffectOutcome::Done);
    EXPECT_EQ(s.doc.Undo.UndoCount(), 2);
    EXPECT_TRUE(Same(g.Thumbnail, thumbnail));
    EXPECT_TRUE(Same(s.doc.WorkImage, Expected(300, 200, g.hGrad.Settings())));
    s.doc.UndoCommand();
    EXPECT_TRUE(Same(s.doc.WorkImage, thumbnail));
}

TEST(GradientDesigner, MergeWithImageRunsEffect49OnlyOnceAGradientExists) {
    TestSession s;
    RoutineFor wired(49, &CountMerge);
    gMergeRuns = 0;
    // No gradient has been rendered in this session yet, so the merge stops before the routine and
    // before the log.
    EXPECT_EQ(MergeGradientWithImage(s.doc, s.panel), EffectOutcome::Cancelled);
    EXPECT_EQ(gMergeRuns, 0);
    EXPECT_EQ(s.Log(), "");
    RenderFirstGradient(s.doc);
    EXPECT_EQ(MergeGradientWithImage(s.doc, s.panel), EffectOutcome::Done);
    EXPECT_EQ(gMergeRuns, 1);
    EXPECT_EQ(s.doc.CurrentEffect, 49);
    EXPECT_EQ(s.Log(), "Merge Gradient, % of Gradient 50\r\n");
}

TEST(GradientDesigner, CurrentGradientIsThePreviewPaintedForItsSize) {
    ScriptedHost host;
    Session doc(host);
    doc.Gradient.EditWide("5");
    doc.Gradient.SelectStyle(7);
    const TFastDIB& g = CurrentGradient(doc);
    EXPECT_TRUE(Same(g, Expected(5, 256, doc.Gradient.hGrad.Settings())));
    // With no setting and no size changed in between, the second call must hand out the finished
    // picture instead of rendering again.
    const int renders = doc.Gradient.hGrad.RenderCount();
    CurrentGradient(doc);
    EXPECT_EQ(doc.Gradient.hGrad.RenderCount(), renders);
}

TEST(GradientOption, ParsesStyleColoursAndAngle) {
    GradientChoice c;
    std::string error;
    // Colours are written RRGGBB, in either letter case and with or without a leading #. FF0000 is
    // therefore red, although a TColor holds red in its low byte.
    ASSERT_TRUE(ParseGradientOption("3,FF0000,#0000ff,-45", c, &error)) << error;
    EXPECT_EQ(c.styleIndex, 3);
    EXPECT_EQ(c.beginColour, RGBColour(255, 0, 0));
    EXPECT_EQ(c.endColour, RGBColour(0, 0, 255));
    EXPECT_EQ(c.angle, -45);
    GradientDesigner g;
    ApplyGradientChoice(g, c);
    EXPECT_EQ(g.StyleText(), "horizontal centre");
    EXPECT_EQ(g.hGrad.GradientStyle(), TGradientStyle::gsHorizCenter);
    EXPECT_EQ(g.hGrad.BeginColor(), RGBColour(255, 0, 0));
    EXPECT_EQ(g.hGrad.EndColor(), RGBColour(0, 0, 255));
    EXPECT_EQ(g.AngleText(), "-45");
    EXPECT_EQ(g.hGrad.StartAngle(), -45);
}

TEST(GradientOption, RefusesMalformedTextsAndKeepsTheChoice) {
    struct Case {
        const char* text;
        // Empty where the test only requires some error text and leaves the wording open.
        const char* message;
    };
    // Three texts with the wrong number of fields, three bad styles, two bad colours and two bad
    // angles. The empty angle fails here, while the dialog's angle field accepts empty text.
    const Case cases[] = {
        {"", "a gradient is STYLE,BEGIN,END,ANGLE (style 0-7, colours RRGGBB, angle in degrees), not \"\""},
        {"1,000000,FFFFFF", "a gradient is STYLE,BEGIN,END,ANGLE (style 0-7, colours RRGGBB, angle in degrees), not "
                            "\"1,000000,FFFFFF\""},
        {"1,000000,FFFFFF,0,5", "a gradient is STYLE,BEGIN,END,ANGLE (style 0-7, colours RRGGBB, angle in degrees), "
                                "not \"1,000000,FFFFFF,0,5\""},
        {"8,000000,FFFFFF,0", "the gradient style is a number from 0 to 7, not \"8\""},
        {"-1,000000,FFFFFF,0", "the gradient style is a number from 0 to 7, not \"-1\""},
        {"x,000000,FFFFFF,0", "the gradient style is a number from 0 to 7, not \"x\""},
        {"1,GG0000,FFFFFF,0", "\"GG0000\" is not a colour RRGGBB"},
        {"1,000000,FFF,0", "\"FFF\" is not a colour RRGGBB"},
        {"1,000000,FFFFFF,", ""},
        {"1,000000,FFFFFF,9.5", ""},
    };
    for (const Case& c : cases) {
        GradientChoice choice;
        // A marker that no case asks for: a parser that stored the style before meeting a later
        // bad field would turn the 6 into 1.
        choice.styleIndex = 6;
        std::string error;
        EXPECT_FALSE(ParseGradientOption(c.text, choice, &error)) << c.text;
        if (*c.message) EXPECT_EQ(error, c.message);
        else EXPECT_FALSE(error.empty()) << c.text;
        EXPECT_EQ(choice.styleIndex, 6) << c.text;
    }
}

TEST(GradientCommands, PasteAndDesignFromTheCommandLine) {
    const std::string folder = TempFolder();
    const std::string out = folder + "/out.bmp", log = folder + "/log.txt";
    std::ostringstream o, e;
    EXPECT_EQ(RunCommandLine({"apply", "black:30x20", out, "design-gradient", "paste-gradient", "--log", log}, o, e), 0)
        << e.str();
    EXPECT_EQ(LoggedLines(log),
              "Design Gradient, Width 30, Height 20, " + kDefaultTexts + "\r\nPaste Gradient to Image\r\n");
    TFastDIB written;
    std::string error;
    ASSERT_TRUE(LoadImageFile(out, written, &error)) << error;
    GradientSettings g;
    g.GradientStyle = TGradientStyle::gsVertCenter;
    EXPECT_TRUE(Same(written, Expected(30, 20, g)));
}
