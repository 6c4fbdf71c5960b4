#include <filesystem>
#include <gtest/gtest.h>

#include "cli/command_line.h"
#include "core/number_format.h"
#include "commands/session_commands.h"
#include "gradients/generator_commands.h"
#include "gradients/generators.h"
#include "gradients/multi_gradient_model.h"
#include "io/image_files.h"
#include "commands/command_table.h"
#include "log/log_template.h"
#include "support/logged_document.h"
#include "support/cli_run.h"
#include "support/test_support.h"

#include <cstdlib>
#include <sstream>

namespace {

// The model's line: the multi-gradient row's template filled with its texts.
std::string LineOf(const MultiGradientModel& m) {
    return FillLogTemplate(FindCommandRow("MultiGradient1")->log, m.LogTexts());
}

using H = MultiGradientModel;

// Takes the new left edge of the handle, not its centre: the position that results is 6 higher, so
// 30 gives 36. The assertion sits in a void helper, so a refused press leaves this function early
// while the calling test carries on with its own checks.
void Drag(MultiGradientModel& m, MultiHandle h, int leftEdge) {
    ASSERT_TRUE(m.Press(h));
    m.DragTo(h, leftEdge);
    m.EndDrag(h);
}

// Copies the whole pixel buffer, so a result taken before a command stays unchanged while the
// command works on the picture. The width and height are not part of the result; tests that care
// about the shape check it separately.
std::vector<std::uint8_t> Bytes(const TFastDIB& pic) {
    return std::vector<std::uint8_t>(pic.Bits(), pic.Bits() + pic.ImageBytes());
}

// The log text of an untouched model, without the line end that the log adds. The model test and
// the command-line test share it, so both paths must give the same wording and the same defaults.
const char* const kDefaultLine =
    "MultiGradient,  Width 256, Height 256, Back Color R: 0 G: 0 B: 0, Left Color R: 255 G: 0 B: 255, "
    "Right Color R: 0 G: 255 B: 255, Left Position 85, Right Position 170";

}  // namespace

TEST(MultiGradientModel, StartsWithTheThirdsAndTheDefaultColours) {
    const H m;
    EXPECT_EQ(m.LeftPosition(), 85);
    EXPECT_EQ(m.RightPosition(), 170);
    EXPECT_EQ(m.HandleLeft(MultiHandle::Left), 79);
    EXPECT_EQ(m.HandleLeft(MultiHandle::Right), 164);
    EXPECT_EQ(m.Colour(MultiHandle::Side), RGBColour(0, 0, 0));
    EXPECT_EQ(m.Colour(MultiHandle::Left), 0xFF00FFu);
    EXPECT_EQ(m.Colour(MultiHandle::Right), 0xFFFF00u);
    EXPECT_EQ(m.WideText(), "256");
    EXPECT_EQ(m.HighText(), "256");
    EXPECT_EQ(LineOf(m), kDefaultLine);
    EXPECT_FALSE(m.Dragging(MultiHandle::Left));
    EXPECT_FALSE(m.SkippingPress(MultiHandle::Right));
}

// A handle that would reach past the bar's end is moved. At width 100 the right handle gets the
// edge 100 - 12 = 88 and the centre 94, while the left one, from 79 to 91, still fits and stays.
// At 78 neither fits, so they go to the edges 0 and 66.
TEST(MultiGradientModel, WidthRulesPullTheHandlesOntoANarrowerBar) {
    struct Case {
        const char* text;
        int previewWidth, leftEdge, L, rightEdge, R;
        bool message;
    };
    const Case cases[] = {
        {"300", 300, 79, 85, 164, 170, false},
        {"100", 100, 79, 85, 88, 94, false},   // only the right handle is past the bar
        {"78", 78, 0, 6, 66, 72, false},       // both: the left one goes to the bar's left end
        {"74", 256, 79, 85, 164, 170, false},  // 74 and less: the preview ignores it
        {"-5", 256, 79, 85, 164, 170, false},
        {"", 256, 79, 85, 164, 170, false},
        {"20000", 256, 79, 85, 164, 170, false},  // beyond the program's limit: OK refuses it
        {"12a", 256, 79, 85, 164, 170, true},
    };
    for (const Case& c : cases) {
        // A fresh model for each case: a narrower bar moves the handles, and the next case counts
        // on starting from 79 and 164.
        H m;
        const auto message = m.EditWide(c.text);
        // Only text that is not a number brings a message while typing. The empty field, -5 and
        // 20000 are passed over silently and leave the preview at 256.
        EXPECT_EQ(message.has_value(), c.message) << c.text;
        if (message) {
            EXPECT_EQ(*message, InvalidIntegerMessage(c.text));
        }
        // The field keeps exactly what was typed even when the preview ignores it; the verdict on
        // the text comes later, from CheckFields.
        EXPECT_EQ(m.WideText(), c.text);
        EXPECT_EQ(m.PreviewWidth(), c.previewWidth) << c.text;
        EXPECT_EQ(m.HandleLeft(MultiHandle::Left), c.leftEdge) << c.text;
        EXPECT_EQ(m.LeftPosition(), c.L) << c.text;
        EXPECT_EQ(m.HandleLeft(MultiHandle::Right), c.rightEdge) << c.text;
        EXPECT_EQ(m.RightPosition(), c.R) << c.text;
        EXPECT_EQ(m.PreviewHeight(), 256) << c.text;
    }
}

// Unlike the width, the height has no lower limit of 75 for the preview: 40 is taken at once. Zero
// is ignored without a message, so the preview stays at 40 while the field shows 0.
TEST(MultiGradientModel, HeightFollowsPositiveNumbers) {
    H m;
    EXPECT_FALSE(m.EditHigh("40"));
    EXPECT_EQ(m.PreviewHeight(), 40);
    EXPECT_FALSE(m.EditHigh("0"));
    EXPECT_EQ(m.PreviewHeight(), 40);
    EXPECT_EQ(m.HighText(), "0");
    EXPECT_EQ(m.EditHigh("x"), InvalidIntegerMessage("x"));
    EXPECT_EQ(m.PreviewWidth(), 256);
}

TEST(MultiGradientModel, DraggingKeepsTheHandlesInOrder) {
    H m;
    Drag(m, MultiHandle::Left, 30);
    EXPECT_EQ(m.LeftPosition(), 36);
    EXPECT_FALSE(m.Dragging(MultiHandle::Left));
    // Past the right handle: snaps to 6 left of it.
    Drag(m, MultiHandle::Left, 200);
    EXPECT_EQ(m.HandleLeft(MultiHandle::Left), 158);
    EXPECT_EQ(m.LeftPosition(), 164);
    // The right handle left of the left one goes 6 right of it.
    Drag(m, MultiHandle::Right, 100);
    EXPECT_EQ(m.HandleLeft(MultiHandle::Right), 164);
    EXPECT_EQ(m.RightPosition(), 170);
    // Towards the right end: the drag keeps the centre on the bar, and the
    // end rule pulls an edge past width - 2 back to width - 4.
    Drag(m, MultiHandle::Right, 251);
    EXPECT_EQ(m.HandleLeft(MultiHandle::Right), 250);
    EXPECT_EQ(m.RightPosition(), 256);
    // And the left end: the centre stops at 0.
    Drag(m, MultiHandle::Left, -40);
    EXPECT_EQ(m.LeftPosition(), 0);
    EXPECT_EQ(LineOf(m).substr(LineOf(m).find(", Left Position")), ", Left Position 0, Right Position 256");
}

// While a drag is under way the stored position stays at 170; EndDrag takes over the edge 120 as
// centre 126. Code that reads the position during a drag therefore gets the old value.
TEST(MultiGradientModel, PositionsChangeOnlyWhenTheDragEnds) {
    H m;
    ASSERT_TRUE(m.Press(MultiHandle::Right));
    m.DragTo(MultiHandle::Right, 120);
    EXPECT_EQ(m.RightPosition(), 170);
    EXPECT_TRUE(m.Dragging(MultiHandle::Right));
    m.EndDrag(MultiHandle::Right);
    EXPECT_EQ(m.RightPosition(), 126);
    // A move without a drag changes nothing.
    m.DragTo(MultiHandle::Right, 10);
    m.EndDrag(MultiHandle::Right);
    EXPECT_EQ(m.RightPosition(), 126);
}

// Opening the colour choice ends the running drag and arms a skip for that handle. The next Press
// uses up the skip and returns false, so a double-click does not leave the handle stuck to the
// mouse; the press after it drags normally.
TEST(MultiGradientModel, DoubleClickPicksAColourAndSkipsItsPress) {
    H m;
    ASSERT_TRUE(m.Press(MultiHandle::Left));  // the first click of the double-click
    EXPECT_EQ(m.BeginColourChoice(MultiHandle::Left), 0xFF00FFu);
    EXPECT_FALSE(m.Dragging(MultiHandle::Left));
    EXPECT_TRUE(m.SkippingPress(MultiHandle::Left));
    m.SetColour(MultiHandle::Left, RGBColour(1, 2, 3));
    EXPECT_FALSE(m.Press(MultiHandle::Left));  // the press reported with the double-click
    EXPECT_FALSE(m.SkippingPress(MultiHandle::Left));
    EXPECT_TRUE(m.Press(MultiHandle::Left));  // the next press drags again
    // The side colour has no handle to drag, and choosing it must not arm a skip on the right
    // handle, as the last check shows.
    EXPECT_EQ(m.BeginColourChoice(MultiHandle::Side), RGBColour(0, 0, 0));
    m.SetColour(MultiHandle::Side, RGBColour(9, 8, 7));
    EXPECT_EQ(m.Stops().side, RGBColour(9, 8, 7));
    EXPECT_EQ(m.Stops().left, RGBColour(1, 2, 3));
    EXPECT_FALSE(m.SkippingPress(MultiHandle::Right));
}

// CheckFields returns a message when OK has to be refused and nothing when the fields are
// accepted. A refusal must leave the preview's width and height as they were.
TEST(MultiGradientModel, OkRefusesFieldsThatMakeNoPicture) {
    struct Case {
        const char *wide, *high;
        bool ok;
    };
    // Two limits meet here. One side may be 16384 but not 16385, and the area may be 16384 x 4096
    // = 67108864 pixels, while one more row is refused although 4097 alone is a small height.
    const Case cases[] = {
        {"256", "256", true}, {"1", "1", true},      {"16384", "4096", true}, {"abc", "256", false},
        {"256", "", false},   {"0", "256", true},    {"256", "-3", false},    {"16385", "1", false},
        {"16384", "4097", false}, {"-7", "9", true},
    };
    for (const Case& c : cases) {
        H m;
        m.EditWide(c.wide);
        m.EditHigh(c.high);
        // Taken after the edits and before the check, because the edits themselves may already
        // have changed the preview.
        const int w = m.PreviewWidth(), h = m.PreviewHeight();
        const auto message = m.CheckFields();
        EXPECT_EQ(!message.has_value(), c.ok) << c.wide << " x " << c.high;
        if (message) {
            EXPECT_FALSE(message->empty());
            EXPECT_EQ(m.PreviewWidth(), w);
            EXPECT_EQ(m.PreviewHeight(), h);
        }
    }
    // A width the preview ignored (74 or less) stays ignored on OK: the
    // picture keeps the preview's width, the handles stay where they were.
    H m;
    m.EditWide("50");
    m.EditHigh("12");
    EXPECT_EQ(m.PreviewWidth(), 256);
    EXPECT_FALSE(m.CheckFields());
    EXPECT_EQ(m.PreviewWidth(), 256);
    EXPECT_EQ(m.PreviewHeight(), 12);
    EXPECT_EQ(m.LeftPosition(), 85);
    EXPECT_EQ(m.RightPosition(), 170);
}

// No answer is queued, which the test host treats as Cancel. The dialog is still shown once, but
// the picture, undo list and log stay untouched.
TEST(MultiGradientCommand, CancelChangesNothing) {
    LoggedDocument f(Gradient(17, 13));
    const auto before = Bytes(f.doc.WorkImage);
    EXPECT_FALSE(MultiGradientCommand(f.doc));
    EXPECT_EQ(f.host.multiGradientShowings, 1);
    EXPECT_EQ(Bytes(f.doc.WorkImage), before);
    EXPECT_EQ(f.doc.Undo.UndoCount(), 0);
    EXPECT_EQ(f.LogText(), "");
}

TEST(MultiGradientCommand, OkMakesThePictureAtTheWorkImagesSize) {
    LoggedDocument f(Flat(640, 480, MakePixel(1, 1, 1)));
    MultiGradientStops shown;
    f.host.multiGradientAnswers.push_back([&](MultiGradientModel& m) {
        EXPECT_EQ(m.WideText(), "640");
        EXPECT_EQ(m.HighText(), "480");
        EXPECT_EQ(m.PreviewWidth(), 640);
        shown = m.Stops();
        return true;
    });
    ASSERT_TRUE(RunRowNamed(f.doc, "MultiGradient1"));
    ASSERT_EQ(f.doc.WorkImage.Width(), 640);
    ASSERT_EQ(f.doc.WorkImage.Height(), 480);
    TFastDIB expected(640, 480);
    PaintMultiGradient(expected, shown);
    EXPECT_EQ(Bytes(f.doc.WorkImage), Bytes(expected));
    EXPECT_EQ(Bytes(f.doc.Display), Bytes(expected));
    EXPECT_EQ(f.host.status[0], "Width: 640");
    EXPECT_EQ(f.host.status[1], "Height: 480");
    EXPECT_TRUE(f.host.busyCalls.empty());
    EXPECT_EQ(f.doc.Undo.UndoCount(), 1);
    EXPECT_EQ(f.LogText(),
              "MultiGradient,  Width 640, Height 480, Back Color R: 0 G: 0 B: 0, Left Color R: 255 G: 0 B: 255, "
              "Right Color R: 0 G: 255 B: 255, Left Position 85, Right Position 170\r\n");
    RunRowNamed(f.doc, "UnDo1");
    EXPECT_EQ(f.doc.WorkImage.Width(), 640);
    EXPECT_EQ(f.doc.WorkImage.PixelAt(0, 0), MakePixel(1, 1, 1));
}

TEST(MultiGradientCommand, TheDesignersChoicesSizeTheNewPictureAndPersist) {
    LoggedDocument f(Gradient(17, 13));
    f.host.multiGradientAnswers.push_back([](MultiGradientModel& m) {
        // A 17-pixel picture pulls the handles onto its bar.
        EXPECT_EQ(m.LeftPosition(), 6);
        EXPECT_EQ(m.RightPosition(), 11);
        m.EditWide("100");
        m.EditHigh("7");
        m.BeginColourChoice(MultiHandle::Right);
        m.SetColour(MultiHandle::Right, RGBColour(10, 20, 30));
        m.Press(MultiHandle::Right);
        Drag(m, MultiHandle::Right, 88);
        Drag(m, MultiHandle::Left, 4);
        return true;
    });
    ASSERT_TRUE(RunRowNamed(f.doc, "MultiGradient1"));
    EXPECT_EQ(f.doc.WorkImage.Width(), 100);
    EXPECT_EQ(f.doc.WorkImage.Height(), 7);
    TFastDIB expected(100, 7);
    PaintMultiGradient(expected, MultiGradientStops{RGBColour(0, 0, 0), RGBColour(255, 0, 255),
                                                    RGBColour(10, 20, 30), 10, 94});
    EXPECT_EQ(Bytes(f.doc.WorkImage), Bytes(expected));
    EXPECT_EQ(f.doc.WorkImage.PixelAt(3, 10), PixelOf(RGBColour(255, 0, 255)));
    // The next showing starts from the same colours and positions.
    f.host.multiGradientAnswers.push_back([](MultiGradientModel& m) {
        EXPECT_EQ(m.WideText(), "100");
        EXPECT_EQ(m.LeftPosition(), 10);
        EXPECT_EQ(m.RightPosition(), 94);
        EXPECT_EQ(m.Colour(MultiHandle::Right), RGBColour(10, 20, 30));
        return true;
    });
    ASSERT_TRUE(RunRowNamed(f.doc, "MultiGradient1"));
    EXPECT_EQ(f.doc.Undo.UndoCount(), 2);
    EXPECT_EQ(f.LogText(),
              "MultiGradient,  Width 100, Height 7, Back Color R: 0 G: 0 B: 0, Left Color R: 255 G: 0 B: 255, "
              "Right Color R: 10 G: 20 B: 30, Left Position 10, Right Position 94\r\n"
              "MultiGradient,  Width 100, Height 7, Back Color R: 0 G: 0 B: 0, Left Color R: 255 G: 0 B: 255, "
              "Right Color R: 10 G: 20 B: 30, Left Position 10, Right Position 94\r\n");
}

// The dialog answers OK here, but the field check fails afterwards: the command returns false,
// reports exactly one error and leaves no trace in picture, undo list or log.
TEST(MultiGradientCommand, RefusedFieldsChangeNothing) {
    for (const char* high : {"abc", "0", "-1", "99999"}) {
        LoggedDocument f(Gradient(17, 13));
        const auto before = Bytes(f.doc.WorkImage);
        f.host.multiGradientAnswers.push_back([high](MultiGradientModel& m) {
            m.EditHigh(high);
            return true;
        });
        EXPECT_FALSE(MultiGradientCommand(f.doc)) << high;
        ASSERT_EQ(f.host.errors.size(), 1u) << high;
        EXPECT_EQ(Bytes(f.doc.WorkImage), before) << high;
        EXPECT_EQ(f.doc.Undo.UndoCount(), 0) << high;
        EXPECT_EQ(f.LogText(), "") << high;
    }
}

TEST(ColorWheelCommand, MakesTheWorkImage256SquareWithOneSnapshot) {
    LoggedDocument f(Flat(640, 480, MakePixel(7, 7, 7)));
    ASSERT_TRUE(RunRowNamed(f.doc, "ColorWheel1"));
    ASSERT_EQ(f.doc.WorkImage.Width(), 256);
    ASSERT_EQ(f.doc.WorkImage.Height(), 256);
    TFastDIB wheel;
    PaintColorWheel(wheel);
    EXPECT_EQ(Bytes(f.doc.WorkImage), Bytes(wheel));
    EXPECT_EQ(Bytes(f.doc.Display), Bytes(wheel));
    EXPECT_EQ(f.host.busyCalls, (std::vector<bool>{true, false}));
    EXPECT_EQ(f.host.status[0], "Width: 256");
    EXPECT_EQ(f.doc.LoadedImage.Width(), 640);
    EXPECT_EQ(f.LogText(), "Color Wheel\r\n");
    RunRowNamed(f.doc, "UnDo1");
    EXPECT_EQ(f.doc.WorkImage.Width(), 640);
    EXPECT_EQ(f.doc.WorkImage.PixelAt(479, 639), MakePixel(7, 7, 7));
}

TEST(RainbowCommand, FillsInPlaceWithoutABusyCursor) {
    LoggedDocument f(Gradient(17, 13));
    ASSERT_TRUE(RunRowNamed(f.doc, "Rainbow1"));
    TFastDIB expected(17, 13);
    PaintRainbow(expected);
    EXPECT_EQ(Bytes(f.doc.WorkImage), Bytes(expected));
    EXPECT_EQ(Bytes(f.doc.Display), Bytes(expected));
    EXPECT_TRUE(f.host.busyCalls.empty());
    EXPECT_EQ(f.doc.Undo.UndoCount(), 1);
    EXPECT_EQ(f.LogText(), "Rainbow\r\n");
    RunRowNamed(f.doc, "UnDo1");
    EXPECT_EQ(Bytes(f.doc.WorkImage), Bytes(Gradient(17, 13)));
}

namespace {
// Uses EXPECT because a function that returns a value cannot use gtest's ASSERT macros. After a
// failed load the test goes on and compares the picture returned here.
TFastDIB Load(const std::string& path) {
    TFastDIB pic;
    EXPECT_TRUE(LoadImageFile(path, pic, nullptr));
    return pic;
}
}  // namespace

TEST(GeneratorCli, RunsTheMenuCommandsWithTheirLogLines) {
    const std::string dir = TempFolder();
    const std::string log = dir + "/log.txt";
    ASSERT_EQ(Cli({"apply", "black:640x480", dir + "/wheel.bmp", "color-wheel", "--log", log}).status, 0);
    TFastDIB wheel;
    PaintColorWheel(wheel);
    EXPECT_EQ(Bytes(Load(dir + "/wheel.bmp")), Bytes(wheel));
    ASSERT_EQ(Cli({"apply", "black:17x13", dir + "/rainbow.bmp", "rainbow", "--log", log}).status, 0);
    TFastDIB rainbow(17, 13);
    PaintRainbow(rainbow);
    EXPECT_EQ(Bytes(Load(dir + "/rainbow.bmp")), Bytes(rainbow));
    ASSERT_EQ(Cli({"apply", "black:256x256", dir + "/multi.bmp", "multi-gradient", "--log", log}).status, 0);
    TFastDIB multi(256, 256);
    PaintMultiGradient(multi, MultiGradientStops{});
    EXPECT_EQ(Bytes(Load(dir + "/multi.bmp")), Bytes(multi));
    EXPECT_EQ(LoggedLines(log), std::string("Color Wheel\r\n<=Appending to Existing Log=>\r\nRainbow\r\n"
                                            "<=Appending to Existing Log=>\r\n") +
                                    kDefaultLine + "\r\n");
}

TEST(GeneratorCli, MultiGradientTakesItsSizeColoursAndPositions) {
    const std::string dir = TempFolder();
    const std::string log = dir + "/log.txt";
    const CliRun r = Cli({"apply", "black:17x13", dir + "/m.bmp", "multi-gradient", "--multi-size", "90x5", "--multi",
                          "102030,FF0000,00FF00,20,60", "--log", log});
    ASSERT_EQ(r.status, 0) << r.err;
    TFastDIB expected(90, 5);
    PaintMultiGradient(expected, MultiGradientStops{RGBColour(0x10, 0x20, 0x30), RGBColour(255, 0, 0),
                                                    RGBColour(0, 255, 0), 20, 60});
    EXPECT_EQ(Bytes(Load(dir + "/m.bmp")), Bytes(expected));
    EXPECT_EQ(LoggedLines(log),
              "MultiGradient,  Width 90, Height 5, Back Color R: 16 G: 32 B: 48, Left Color R: 255 G: 0 B: 0, "
              "Right Color R: 0 G: 255 B: 0, Left Position 20, Right Position 60\r\n");
    const std::vector<std::vector<std::string>> bad = {
        {"--multi", "102030,FF0000,00FF00,20"},
        {"--multi", "102030,FF0000,zz,20,60"},
        {"--multi", "102030,FF0000,00FF00,60,20"},
        {"--multi", "102030,FF0000,00FF00,20,300"},
        {"--multi-size", "90"},
        {"--multi-size", "90x0"},
        {"--multi-size", "axb"},
    };
    for (const auto& extra : bad) {
        std::vector<std::string> args = {"apply", "black:17x13", dir + "/bad.bmp", "multi-gradient"};
        args.insert(args.end(), extra.begin(), extra.end());
        const CliRun b = Cli(args);
        EXPECT_EQ(b.status, 1) << extra[1];
        EXPECT_FALSE(b.err.empty()) << extra[1];
    }
}

TEST(GeneratorCli, MultiGradientPositionsAreUsedAsGivenOrRefusedWithTheRange) {
    const std::string dir = TempFolder();
    struct Case { const char* size; const char* multi; int status; const char* said; };
    const Case cases[] = {
        {"101x5", "FFFFFF,000000,09C832,0,95", 0, "Left Position 0, Right Position 95\r\n"},
        {"300x5", "FFFFFF,000000,09C832,1,294", 0, "Left Position 1, Right Position 294\r\n"},
        {"101x5", "FFFFFF,000000,09C832,0,101", 1, "--multi: the positions 0 and 101 are outside the designer's range for a width of 101: 0 <= LPOS <= RPOS <= 95.\n"},
        {"300x5", "FFFFFF,000000,09C832,1,299", 1, "--multi: the positions 1 and 299 are outside the designer's range for a width of 300: 0 <= LPOS <= RPOS <= 294.\n"},
        {"300x5", "FFFFFF,000000,09C832,295,295", 1, "0 <= LPOS <= RPOS <= 294.\n"},
    };
    for (const Case& c : cases) {
        const std::string log = dir + "/" + c.size + c.multi + ".txt", out = dir + "/m.bmp";
        std::filesystem::remove(out);
        const CliRun r = Cli({"apply", "black:7x7", out, "multi-gradient", "--multi-size", c.size, "--multi", c.multi, "--log", log});
        EXPECT_EQ(r.status, c.status) << c.multi << r.err;
        if (c.status == 0) {
            const std::string text = LoggedLines(log);
            EXPECT_EQ(text.substr(text.size() - std::string(c.said).size()), c.said) << c.multi;
        } else {
            EXPECT_NE(r.err.find(c.said), std::string::npos) << c.multi << ": " << r.err;
            EXPECT_FALSE(std::filesystem::exists(out)) << c.multi;
        }
    }
}

namespace {
// The ramp tiles: the first and the last column are close to the side
// colour (within a sixth of the way from the left or right colour).
void ExpectTiles(const TFastDIB& pic, TColor side, TColor left, TColor right, const std::string& what) {
    // Only the top row is sampled, at its two ends.
    const TPixel24 first = pic.PixelAt(0, 0), last = pic.PixelAt(0, pic.Width() - 1);
    const int channels[6][3] = {{first.r, RedOf(side), RedOf(left)},  {first.g, GreenOf(side), GreenOf(left)},
                                {first.b, BlueOf(side), BlueOf(left)}, {last.r, RedOf(side), RedOf(right)},
                                {last.g, GreenOf(side), GreenOf(right)}, {last.b, BlueOf(side), BlueOf(right)}};
    // Each entry holds the actual, side and handle channel values. With side 0 and handle 255 the
    // limit is 255 / 6 + 1 = 43; where both colours agree it is 1, which leaves room for rounding.
    for (const auto& c : channels) EXPECT_LE(std::abs(c[0] - c[1]), std::abs(c[2] - c[1]) / 6 + 1) << what;
}
}  // namespace

TEST(MultiGradientCommand, TheDefaultHandlesStayOnTheBarAtEveryWidth) {
    struct Case {
        int width, L, R;
    };
    // 85 and 170 fit from 176 pixels on; narrower pictures pull them in.
    const Case cases[] = {{60, 6, 54}, {80, 6, 74}, {166, 85, 160}, {256, 85, 170}, {176, 85, 170}, {175, 85, 169}};
    for (const Case& c : cases) {
        LoggedDocument f(Flat(c.width, 3, MakePixel(1, 1, 1)));
        f.host.multiGradientAnswers.push_back([](MultiGradientModel&) { return true; });
        ASSERT_TRUE(RunRowNamed(f.doc, "MultiGradient1")) << c.width;
        const MultiGradientModel& m = f.doc.MultiGradient;
        EXPECT_EQ(m.LeftPosition(), c.L) << c.width;
        EXPECT_EQ(m.RightPosition(), c.R) << c.width;
        // Both handles lie wholly on the bar.
        EXPECT_GE(m.HandleLeft(MultiHandle::Left), 0) << c.width;
        EXPECT_LE(m.HandleLeft(MultiHandle::Right) + MultiGradientModel::kHandleWidth, c.width) << c.width;
        ASSERT_EQ(f.doc.WorkImage.Width(), c.width);
        ExpectTiles(f.doc.WorkImage, m.Colour(MultiHandle::Side), m.Colour(MultiHandle::Left), m.Colour(MultiHandle::Right),
                    std::to_string(c.width));
        EXPECT_NE(f.LogText().find(", Left Position " + std::to_string(c.L) + ", Right Position " +
                                   std::to_string(c.R) + "\r\n"),
                  std::string::npos)
            << c.width;
    }
}

TEST(GeneratorCli, TheHandlesStayOnTheBarAndNarrowWidthsAreIgnored) {
    const std::string dir = TempFolder();
    struct Case {
        const char* picture;
        std::vector<std::string> extra;
        int width, height, L, R;
    };
    const Case cases[] = {
        {"black:60x4", {}, 60, 4, 6, 54},
        {"black:80x4", {}, 80, 4, 6, 74},
        {"black:166x4", {}, 166, 4, 85, 160},
        {"black:256x4", {}, 256, 4, 85, 170},
        // A typed width of 74 or less is ignored; the height is taken.
        {"black:256x10", {"--multi-size", "74x12"}, 256, 12, 85, 170},
        {"black:256x10", {"--multi-size", "166x3"}, 166, 3, 85, 160},
    };
    for (const Case& c : cases) {
        const std::string log = dir + "/multi-" + std::to_string(c.width) + "-" + std::to_string(c.height) + ".txt";
        std::vector<std::string> args = {"apply", c.picture, dir + "/m.bmp", "multi-gradient", "--log", log};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        const CliRun r = Cli(args);
        ASSERT_EQ(r.status, 0) << r.err;
        const TFastDIB pic = Load(dir + "/m.bmp");
        ASSERT_EQ(pic.Width(), c.width) << c.picture;
        ASSERT_EQ(pic.Height(), c.height) << c.picture;
        TFastDIB expected(c.width, c.height);
        MultiGradientStops stops;
        stops.leftPos = c.L;
        stops.rightPos = c.R;
        PaintMultiGradient(expected, stops);
        EXPECT_EQ(Bytes(pic), Bytes(expected)) << c.picture;
        ExpectTiles(pic, stops.side, stops.left, stops.right, c.picture);
        EXPECT_NE(LoggedLines(log).find(", Left Position " + std::to_string(c.L) + ", Right Position " +
                                     std::to_string(c.R) + "\r\n"),
                  std::string::npos)
            << c.picture;
    }
}
