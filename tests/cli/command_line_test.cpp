#include <cstdlib>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "commands/effect_table.h"
#include "cli/command_line.h"
#include "effects/convolution.h"
#include "io/image_files.h"
#include "support/cli_run.h"
#include "support/test_support.h"

TEST(CommandLine, HelpVersionAndUsageErrors) {
    const CliRun help = Cli({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("tessellor apply [options] INPUT OUTPUT [COMMAND...]"), std::string::npos);
    EXPECT_EQ(Cli({"--version"}).out.rfind("tessellor ", 0), 0u);
    const std::vector<std::vector<std::string>> bad = {
        {},
        {"frobnicate"},
        {"apply", "black:5x5"},
        {"apply", "black:5x5", "-"},
        {"apply", "black:5x5", "-", "--format", "tga"},
        {"apply", "black:5x5", "out.bmp", "no such effect"},
        {"apply", "black:5x5", "out.bmp", "0", "--bogus"},
        {"apply", "black:5x5", "out.bmp", "0", "--set", "NoSuchKey=1"},
        {"apply", "black:5x5", "out.bmp", "0", "--set", "EffectVals6=abc"},
        {"apply", "black:5x5", "out.bmp", "0", "--set", "FishVal=x"},
        {"apply", "black:5x5", "out.bmp", "0", "--pen", "red"},
        {"apply", "black:5x5", "out.bmp", "0", "--kernel", "1 2 3"},
        {"apply", "black:0x5", "out.bmp", "0"},
        {"apply", "black:99999x99999", "out.bmp", "0"},
        {"apply", "black:5x5", "out.bmp", "0", "--seed", "-1"},
        {"effects", "--bogus"},
    };
    for (const auto& args : bad) {
        const CliRun r = Cli(args);
        std::string joined;
        for (const auto& a : args) joined += a + " ";
        EXPECT_EQ(r.status, 2) << joined;
        EXPECT_NE(r.err.find("tessellor: "), std::string::npos) << joined;
    }
}

TEST(CommandLine, EffectsListsEveryEffectInNumberOrder) {
    const CliRun r = Cli({"effects"});
    ASSERT_EQ(r.status, 0);
    std::istringstream in(r.out);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        EXPECT_EQ(line.rfind(std::to_string(n) + "\t", 0), 0u) << line;
        ++n;
    }
    EXPECT_EQ(n, EffectCount());
    EXPECT_NE(r.out.find("18\tTwist\tDistortions\n"), std::string::npos);
    EXPECT_NE(r.out.find("7\tHi Pass\tFilters\n"), std::string::npos);
    const CliRun p = Cli({"effects", "--params"});
    EXPECT_NE(p.out.find("6\tClassic Emboss\tFilters\tEffectVals6=250\n"), std::string::npos);
    EXPECT_NE(p.out.find("EffectVals65=270 WhPchVal=0.5 WhRadVal=1"), std::string::npos);
    // The values the "D" button restores, in its order: the named values of
    // the fields, the trace colour, the check box, then other effects' values.
    for (const char* line : {"15\tSineWave U/D\tDistortions\tEffectVals15=50 UDPeakVal=3 UDWavVal=32\n",
                             "17\tSineWave Both\tDistortions\tEffectVals17=0 UDPeakVal=3 LRPeakVal=2 "
                             "EffectVals15=50 EffectVals16=64\n",
                             "58\tHeightMap\tDistortions\tEffectVals58=32 HytEl=20 HytDp=16 HytBm=true\n",
                             "61\tTrace\tDistortions\tEffectVals61=1 TrColVal=000000 TrUseVal=false\n"})
        EXPECT_NE(p.out.find(line), std::string::npos) << line;
}

TEST(CommandLine, AppliesFiltersAndWritesTheirLogLinesByteForByte) {
    const std::string dir = TempFolder();
    const std::string in = dir + "/in.bmp", out = dir + "/out.bmp", log = dir + "/log.txt";
    ASSERT_TRUE(SaveImageFile(in, Gradient(17, 13), nullptr));
    const CliRun r = Cli({"apply", in, out, "Soften More", "6", "hipass", "Design Your Own", "--set", "EffectVals6=300",
                       "--kernel", "0 0 0 0 1 0 0 0 0 1", "--log", log});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(LoggedLines(log),
              "Soften More\r\nClassic Emboss, Lightness 300\r\nHiPass\r\n"
              "Design Your Own Filter, Settings: 0 0 0 0 1 0 0 0 0 , Divisor 1\r\n");
    TFastDIB expected = Gradient(17, 13), scratch, got;
    Convolve3x3(expected, *FixedKernel(0));
    ClassicEmboss(expected, scratch, 300);
    Convolve3x3(expected, *FixedKernel(7));
    ASSERT_TRUE(LoadImageFile(out, got, nullptr));
    for (int y = 0; y < 13; ++y)
        for (int x = 0; x < 17; ++x) ASSERT_EQ(got.PixelAt(y, x), expected.PixelAt(y, x)) << x << "," << y;
}

TEST(CommandLine, AFailingCommandWritesNoOutput) {
    const std::string dir = TempFolder();
    const std::string out = dir + "/out.bmp";
    // The tenth number, 65536, is the divisor. The command line itself is well formed, so the
    // failure comes from the command and gives status 1, not 2.
    const CliRun zero = Cli({"apply", "black:4x4", out, "14", "--kernel", "1 1 1 1 1 1 1 1 1 65536"});
    EXPECT_EQ(zero.status, 1);
    EXPECT_NE(zero.err.find("divisor"), std::string::npos);
    EXPECT_TRUE(ReadFile(out).empty());
    const CliRun missing = Cli({"apply", dir + "/missing.bmp", out, "0"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("missing.bmp"), std::string::npos);
}

TEST(CommandLine, SettingsFileFeedsTheStore) {
    const std::string dir = TempFolder();
    const std::string ini = dir + "/VornTile.ini", log = dir + "/log.txt";
    {
        std::ofstream f(ini);
        f << "[EffectVals]\nEffectVals6=120\n";
    }
    const CliRun r = Cli({"apply", "black:3x3", dir + "/o.bmp", "Classic Emboss", "--settings", ini, "--log", log});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(LoggedLines(log), "Classic Emboss, Lightness 120\r\n");
}

TEST(CommandLine, TheInstalledCommandRuns) {
    const std::string dir = TempFolder();
    // Starts the built program through the shell instead of calling Cli. Both output streams go to
    // a file, whose text is shown if the program fails.
    const std::string cmd = std::string(TESSELLOR_CLI_PATH) + " apply black:8x8 " + dir + "/o.bmp 0 > " + dir +
                            "/stdout.txt 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << ReadFile(dir + "/stdout.txt");
    TFastDIB got;
    ASSERT_TRUE(LoadImageFile(dir + "/o.bmp", got, nullptr));
    EXPECT_EQ(got.Width(), 8);
}

TEST(CommandLine, ColourCommandsTakeTheirAnswersFromOptions) {
    const std::string dir = TempFolder();
    const std::string log = dir + "/log.txt";
    const CliRun r = Cli({"apply", "black:4x4", dir + "/o.bmp", "colour-balance", "--sliders", "275,255,200,255,250,300",
                          "Tint", "--colour", "#FF0000", "Exchange Color", "--pen", "000000", "--brush", "00FF00", "--log",
                          log});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(LoggedLines(log),
              "ToolBox Sliders to positions:  Lightness 20, Contrast 0, Saturation -55, Red 0, Green -5, Blue 45\r\n"
              "Tint, Color R: 255 G: 0 B: 0\r\n"
              "Exchange Color, Pen R: 0 G: 0 B: 0, Brush R: 0 G: 255 B: 0\r\n");
    EXPECT_EQ(Cli({"apply", "black:4x4", dir + "/o.bmp", "Tint"}).status, 2);  // no --colour: a usage error
    EXPECT_EQ(Cli({"apply", "black:4x4", dir + "/o.bmp", "colour-balance", "--sliders", "1,2,3"}).status, 1);
    EXPECT_EQ(Cli({"apply", "black:4x4", dir + "/o.bmp", "colour-balance", "--sliders", "1,2,3,4,5,999"}).status, 1);
}

TEST(CommandLine, TheSeedMakesColourNoiseRepeatable) {
    const std::string dir = TempFolder();
    // Two runs with seed 7 must give identical files. The run with seed 8 must differ, or the test
    // would also pass if the seed were ignored.
    for (const char* name : {"a.bmp", "b.bmp"})
        ASSERT_EQ(Cli({"apply", "black:6x6", dir + "/" + name, "Color Noise", "--seed", "7"}).status, 0);
    ASSERT_EQ(Cli({"apply", "black:6x6", dir + "/c.bmp", "Color Noise", "--seed", "8"}).status, 0);
    EXPECT_EQ(ReadFile(dir + "/a.bmp"), ReadFile(dir + "/b.bmp"));
    EXPECT_NE(ReadFile(dir + "/a.bmp"), ReadFile(dir + "/c.bmp"));
}

TEST(CommandLine, SizeAnswersTheSizeDialog) {
    const std::string dir = TempFolder();
    const std::string log = dir + "/log.txt", out = dir + "/o.bmp";
    const CliRun r = Cli({"apply", "black:16x16", out, "ReSize Fast", "Rotate 90", "--size", "40x30", "--log", log});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(LoggedLines(log), "Resize Fast, Width 40, Height 30\r\nRotate 90\r\n");
    TFastDIB got;
    ASSERT_TRUE(LoadImageFile(out, got, nullptr));
    EXPECT_EQ(got.Width(), 30);
    EXPECT_EQ(got.Height(), 40);
    EXPECT_EQ(Cli({"apply", "black:16x16", out, "ReSize Fast"}).status, 2);  // no --size: a usage error
    EXPECT_EQ(Cli({"apply", "black:16x16", out, "ReSize Fast", "--size", "0x5"}).status, 1);
    EXPECT_EQ(Cli({"apply", "black:16x16", out, "Circular", "--no"}).status, 1);  // declined warning
}

TEST(CommandLine, EffectsListsOnlyTheEffectsAndCommandsTheNamedOnes) {
    for (const bool params : {false, true}) {
        std::vector<std::string> args = {"effects"};
        if (params) args.push_back("--params");
        const CliRun r = Cli(args);
        ASSERT_EQ(r.status, 0);
        int lines = 0;
        std::istringstream in(r.out);
        for (std::string line; std::getline(in, line); ++lines)
            EXPECT_EQ(line.rfind(std::to_string(lines) + "\t", 0), 0u) << line;
        EXPECT_EQ(lines, EffectCount()) << params;
    }
    const CliRun c = Cli({"commands"});
    ASSERT_EQ(c.status, 0);
    EXPECT_EQ(c.out.rfind("colour-balance\t", 0), 0u) << c.out;
    EXPECT_NE(c.out.find("\nmulti-gradient\t"), std::string::npos);
    EXPECT_EQ(c.out.find("-\t"), std::string::npos);
    EXPECT_EQ(Cli({"commands", "--params"}).status, 2);
}

TEST(CommandLine, ACommandMayBeAMenuItemsName) {
    const std::string dir = TempFolder();
    const std::string log = dir + "/log.txt";
    const CliRun r = Cli({"apply", "black:5x5", dir + "/o.bmp", "Twist1", "hipass1", "HiPass", "--log", log});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(LoggedLines(log), "Twist, Looseness 100\r\nHiPass\r\nHiPass\r\n");
    EXPECT_EQ(Cli({"apply", "black:5x5", dir + "/o.bmp", "Twist2"}).status, 2);
}

TEST(CommandLine, MissingAnswersAreUsageErrorsBeforeAnyCommandRuns) {
    const std::string dir = TempFolder();
    const std::string log = dir + "/log.txt", out = dir + "/o.bmp";
    // Pairs a command that needs an answer with the option text its error message must contain, so
    // the user learns what to add.
    struct Case {
        const char* command;
        const char* option;
    } const cases[] = {{"Tint", "--colour RRGGBB"},
                       {"34", "--colour RRGGBB"},
                       {"ReSize Fast", "--size WxH"},
                       {"ReSizeSmooth1", "--size WxH"},
                       {"scroll", "--scroll DX,DY"}};
    for (const Case& c : cases) {
        // Negative needs no answer and stands first, so it would leave a log line if the answers
        // were checked only when each command's turn came.
        const CliRun r = Cli({"apply", "black:5x5", out, "Negative", c.command, "--log", log});
        EXPECT_EQ(r.status, 2) << c.command;
        EXPECT_NE(r.err.find(c.option), std::string::npos) << r.err;
        // Nothing ran: no log line for the command before it, no picture.
        EXPECT_EQ(ReadFile(log), "") << c.command;
        EXPECT_TRUE(ReadFile(out).empty()) << c.command;
    }
}

TEST(CommandLine, NoCancelsTheTextureDialog) {
    const std::string dir = TempFolder();
    const std::string log = dir + "/log.txt", out = dir + "/o.bmp";
    const CliRun r = Cli({"apply", "black:5x5", out, "Map Texture", "--no", "--log", log});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("answered Cancel (--no)"), std::string::npos) << r.err;
    EXPECT_EQ(LoggedLines(log), "");
    EXPECT_TRUE(ReadFile(out).empty());
    ASSERT_EQ(Cli({"apply", "black:5x5", out, "Map Texture", "--log", log}).status, 0);
    // The second run continues the first one's log.
    EXPECT_EQ(LoggedLines(log), "<=Appending to Existing Log=>\r\nMap Texture, Brightness 18, Use Current Texture\r\n");
}

TEST(CommandLine, RotateSeamlessLeavesASinglePixelAsItIs) {
    const std::string dir = TempFolder();
    const std::string in = dir + "/in.bmp", out = dir + "/o.bmp", log = dir + "/log.txt";
    ASSERT_TRUE(SaveImageFile(in, Flat(1, 1, MakePixel(10, 20, 30)), nullptr));
    const CliRun r = Cli({"apply", in, out, "Rotate Seamless", "--log", log});
    ASSERT_EQ(r.status, 0) << r.err;
    TFastDIB got;
    ASSERT_TRUE(LoadImageFile(out, got, nullptr));
    ASSERT_EQ(got.Width(), 1);
    ASSERT_EQ(got.Height(), 1);
    EXPECT_EQ(got.PixelAt(0, 0), MakePixel(10, 20, 30));
    EXPECT_EQ(LoggedLines(log), "Rotate Seamless\r\n");
}

// The command line makes the display's copy and keeps the opened picture
// only for the commands that read them: what each command sees is still
// the picture as it stands.
TEST(CommandLine, CommandsSeeThePictureWithoutTheWindowsCopies) {
    const std::string dir = TempFolder();
    const std::string in = dir + "/copies-in.bmp", out = dir + "/copies-out.bmp";
    const TFastDIB picture = BusyPicture(23, 17);
    ASSERT_TRUE(SaveImageFile(in, picture, nullptr));
    TFastDIB negative = picture;
    for (int y = 0; y < negative.Height(); ++y)
        for (int x = 0; x < 3 * negative.Width(); ++x) negative.Row(y)[x] = static_cast<std::uint8_t>(255 - negative.Row(y)[x]);
    const struct {
        std::vector<std::string> commands;
        const TFastDIB& expected;
    } cases[] = {
        {{"undo"}, picture},
        {{"Negative"}, negative},
        {{"Negative", "undo"}, picture},
        {{"Negative", "undo", "redo"}, negative},
        {{"Negative", "reset"}, picture},
        {{"copy-to-buffer", "Negative", "paste-buffer"}, picture},
        {{"Negative", "copy-to-buffer", "undo", "paste-buffer"}, negative},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args{"apply", in, out};
        args.insert(args.end(), c.commands.begin(), c.commands.end());
        std::string err;
        ASSERT_EQ(Cli(args, &err), 0) << err;
        TFastDIB written;
        ASSERT_TRUE(LoadImageFile(out, written, nullptr));
        EXPECT_TRUE(SameImage(written, c.expected)) << c.commands.back() << " after " << c.commands.size();
    }
}
