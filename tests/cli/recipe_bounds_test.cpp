// What a recipe may reach: the files its lines open, the logs it replays,
// the length of its lines and the number of them; and a batch's outputs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "commands/log_replay.h"
#include "io/image_files.h"
#include "support/cli_run.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

void WriteText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

class RecipeBounds : public ::testing::Test {
protected:
    void SetUp() override {
        root = TempFolder();
        recipes = root + "/recipes";
        outside = root + "/elsewhere";
        fs::create_directories(recipes + "/below");
        fs::create_directories(outside);
        input = root + "/in.bmp";
        ASSERT_TRUE(SaveImageFile(input, Gradient(6, 4), nullptr));
        for (const std::string& dir : {recipes, recipes + "/below", outside})
            ASSERT_TRUE(SaveImageFile(dir + "/pic.bmp", Gradient(3, 5, 200, 10, 90), nullptr));
        fs::create_symlink(outside + "/pic.bmp", recipes + "/link.bmp");
    }

    // Replays `text` (written as recipes/recipe.txt) onto the input, logging
    // to a file of its own; the run and whether the output and the log were
    // written.
    struct Run {
        CliRun cli;
        bool wroteOutput = false, wroteLog = false;
    };
    Run Replay(const std::string& text, const std::vector<std::string>& options = {}) {
        const std::string log = recipes + "/recipe.txt", out = root + "/out.bmp", written = root + "/written.txt";
        WriteText(log, text);
        fs::remove(out);
        fs::remove(written);
        std::vector<std::string> args = {"replay", "--log", written};
        args.insert(args.end(), options.begin(), options.end());
        args.insert(args.end(), {log, input, out});
        Run r{Cli(args)};
        r.wroteOutput = fs::exists(out);
        r.wroteLog = fs::exists(written) && !ReadFile(written).empty();
        return r;
    }

    std::string root, recipes, outside, input;
};

// A line that opens a file outside the log's folder stops the run before
// anything is written, naming the line and the path; inside the folder, below
// it, or in a folder given with --allow-dir it runs.
TEST_F(RecipeBounds, LinesOpenFilesOnlyInTheLogsFolderOrAnAllowedOne) {
    struct Case {
        const char* what;
        std::string line;  // the line that opens the file, after a change
    };
    const std::vector<Case> lines = {
        {"open file", "Open File {}"},
        {"load buffer", "Load Buffer from File {}"},
        {"texture", "Map Texture, Brightness 18, Use File {}"},
    };
    for (const Case& c : lines) {
        auto with = [&](const std::string& path) {
            std::string line = c.line;
            line.replace(line.find("{}"), 2, path);
            return "Negative\r\n" + line + "\r\nNegative\r\n";
        };
        for (const std::string& inside : {recipes + "/pic.bmp", recipes + "/below/pic.bmp"}) {
            const Run r = Replay(with(inside));
            EXPECT_EQ(r.cli.status, 0) << c.what << " " << inside << ": " << r.cli.err;
        }
        for (const std::string& far : {outside + "/pic.bmp", recipes + "/link.bmp", recipes + "/../elsewhere/pic.bmp"}) {
            const Run r = Replay(with(far));
            EXPECT_EQ(r.cli.status, 1) << c.what << " " << far;
            EXPECT_NE(r.cli.err.find("line 2: "), std::string::npos) << r.cli.err;
            EXPECT_NE(r.cli.err.find("\"" + far + "\" lies outside the log's folder"), std::string::npos) << r.cli.err;
            EXPECT_FALSE(r.wroteOutput) << c.what << " " << far;
            EXPECT_FALSE(r.wroteLog) << c.what << " " << far;
        }
        const Run allowed = Replay(with(outside + "/pic.bmp"), {"--allow-dir", root + "/other", "--allow-dir", outside});
        EXPECT_EQ(allowed.cli.status, 0) << c.what << ": " << allowed.cli.err;
    }
    // The first Open File stands for the input: it opens nothing.
    EXPECT_EQ(Replay("Open File /etc/hostname\r\nNegative\r\n").cli.status, 0);
}

// A log a "Replay Log" line replays is checked before the run like any
// file; it may replay no other; a file that is no log is not quoted.
TEST_F(RecipeBounds, ReplayedLogsNestOneLevelAndAreCheckedFirst) {
    WriteText(recipes + "/inner.txt", "Negative\r\n");
    WriteText(recipes + "/middle.txt", "Replay Log " + recipes + "/inner.txt\r\n");
    WriteText(outside + "/inner.txt", "Negative\r\n");
    WriteText(recipes + "/secret.txt", "root:x:0:0:SECRET-CONTENT\nsecond line\n");

    const Run one = Replay("Replay Log " + recipes + "/inner.txt\r\nMirror L/R\r\n");
    EXPECT_EQ(one.cli.status, 0) << one.cli.err;

    const Run two = Replay("Negative\r\nReplay Log " + recipes + "/middle.txt\r\n");
    EXPECT_EQ(two.cli.status, 1);
    EXPECT_NE(two.cli.err.find("line 2: Replay Log " + recipes + "/middle.txt: that log replays another at its line 1"),
              std::string::npos)
        << two.cli.err;
    EXPECT_FALSE(two.wroteOutput);
    EXPECT_FALSE(two.wroteLog);

    const Run far = Replay("Replay Log " + outside + "/inner.txt\r\n");
    EXPECT_EQ(far.cli.status, 1);
    EXPECT_NE(far.cli.err.find("lies outside the log's folder"), std::string::npos) << far.cli.err;

    // A file that is no log, nested or given: its content is never shown.
    for (const Run& r : {Replay("Negative\r\nReplay Log " + recipes + "/secret.txt\r\n"),
                         [&] {
                             Run run{Cli({"replay", recipes + "/secret.txt", input, root + "/out.bmp"})};
                             return run;
                         }()}) {
        EXPECT_EQ(r.cli.status, 1);
        EXPECT_NE(r.cli.err.find("secret.txt\" is not a log"), std::string::npos) << r.cli.err;
        EXPECT_EQ(r.cli.err.find("SECRET"), std::string::npos) << r.cli.err;
        EXPECT_EQ(r.cli.err.find("root:x"), std::string::npos) << r.cli.err;
    }
}

// One budget of lines for the whole run: five logs cannot multiply it.
TEST_F(RecipeBounds, TheLogsTogetherRunAtMostTheLineBudget) {
    std::string many;
    for (int i = 0; i < 40'000; ++i) many += "UnDo\r\n";
    WriteText(recipes + "/many.txt", many);
    const std::string call = "Replay Log " + recipes + "/many.txt\r\n";
    EXPECT_EQ(Replay(call + call).cli.status, 0);  // 80,002 lines
    const Run r = Replay(call + call + call);      // 120,003 lines
    EXPECT_EQ(r.cli.status, 1);
    EXPECT_NE(r.cli.err.find("line 3: Replay Log " + recipes + "/many.txt: the log with the logs it replays runs more "
                             "than 100000 lines"),
              std::string::npos)
        << r.cli.err;
    EXPECT_FALSE(r.wroteOutput);
}

// Logs are read as a stream: a line over 1 MiB is refused with its number
// (an endless one too), and so is a log of more lines than the budget.
TEST_F(RecipeBounds, OverlongLinesAndLogsAreRefusedWithTheirLineNumber) {
    // A line of the longest length (its CR included) is read; it is of no
    // form, so it is skipped.
    const Run atLimit =
        Replay("Negative\r\n" + std::string(kMaxLogLineBytes - 1, 'x') + "\r\n", {"--skip-unreplayable"});
    EXPECT_EQ(atLimit.cli.status, 0) << atLimit.cli.err.substr(0, 300);
    EXPECT_NE(atLimit.cli.err.find("skipped line 2: xxx"), std::string::npos) << atLimit.cli.err.substr(0, 300);
    const Run over = Replay("Negative\r\n\r\nNegative" + std::string(kMaxLogLineBytes, ' ') + "\r\n");
    EXPECT_EQ(over.cli.status, 1);
    EXPECT_NE(over.cli.err.find("line 3 is longer than 1048576 bytes"), std::string::npos) << over.cli.err.substr(0, 300);
    EXPECT_FALSE(over.wroteOutput);

    std::vector<LogEntry> entries;
    std::string error;
    EXPECT_FALSE(ReadLogFile("/dev/zero", entries, &error));
    EXPECT_NE(error.find("line 1 is longer than"), std::string::npos) << error;

    std::string lines;
    for (std::size_t i = 0; i <= kReplayLineBudget; ++i) lines += "UnDo\r\n";
    const Run tooMany = Replay(lines);
    EXPECT_EQ(tooMany.cli.status, 1);
    EXPECT_NE(tooMany.cli.err.find("it has more than 100000 lines"), std::string::npos) << tooMany.cli.err;
}

// Two inputs giving one output name, or an output that is an input (or the
// log), is a usage error before any work, naming both.
TEST_F(RecipeBounds, ABatchNeverWritesOneOutputTwiceNorOverAnInput) {
    const std::string log = recipes + "/recipe.txt";
    WriteText(log, "Negative\r\n");
    fs::create_directories(root + "/a");
    fs::create_directories(root + "/b");
    const std::string a = root + "/a/x.bmp", b = root + "/b/x.bmp";
    ASSERT_TRUE(SaveImageFile(a, Gradient(3, 3), nullptr));
    ASSERT_TRUE(SaveImageFile(b, Gradient(4, 4), nullptr));
    const std::string aBytes = ReadFile(a);

    const CliRun same = Cli({"replay", log, "--out-dir", root + "/out", a, b});
    EXPECT_EQ(same.status, 2);
    EXPECT_NE(same.err.find("the inputs " + a + " and " + b + " would both give the output " + root + "/out/x.bmp"),
              std::string::npos)
        << same.err;
    EXPECT_FALSE(fs::exists(root + "/out"));

    const CliRun over = Cli({"replay", log, "--out-dir", root + "/a", a});
    EXPECT_EQ(over.status, 2);
    EXPECT_NE(over.err.find("the output " + root + "/a/x.bmp of " + a + " would overwrite the input " + a),
              std::string::npos)
        << over.err;
    EXPECT_EQ(ReadFile(a), aBytes);

    const CliRun ok = Cli({"replay", log, "--out-dir", root + "/out", a});
    EXPECT_EQ(ok.status, 0) << ok.err;
}

}  // namespace

namespace {

// Places far outside any picture (the ends of the int range) are refused
// before the run, with Wrap Tools on or off, as are multi-gradient handles
// the command line's --multi would refuse; places on the tiled view run.
TEST_F(RecipeBounds, PlacesFarOutsideAnyPictureAreRefusedBeforeTheRun) {
    const std::vector<std::string> far = {
        "Ellipse from X -2147483648 Y 0, To X 2147483647 Y 5, Pen Size 1, Pen Color R: 1 G: 2 B: 3, Brush Color R: 4 "
        "G: 5 B: 6, Not Filled",
        "Rectangle from X 0 Y -2147483648, To X 3 Y 3, Pen Size 1, Pen Color R: 1 G: 2 B: 3, Brush Color R: 4 G: 5 "
        "B: 6, Filled",
        "Line from X 0 Y 0 To X 2147483647 Y 1, Pen Size 1, Pen Color R: 1 G: 2 B: 3, Pen Copy",
        "FloodFill at location X -2147483648 Y 1, Brush Color R: 9 G: 9 B: 9",
        "Eyedropper at location X 1 Y -2147483648",
        "Paste As Selection at Left -2147483648, Top 0",
        "Select Area From Left -2147483648 Top 0, Right 2 Bottom 2, Copy to Buffer",
        "MultiGradient,  Width 100, Height 20, Back Color R: 0 G: 0 B: 0, Left Color R: 255 G: 0 B: 0, Right Color R: "
        "0 G: 0 B: 255, Left Position -2147483648, Right Position 50",
        "MultiGradient,  Width 100, Height 20, Back Color R: 0 G: 0 B: 0, Left Color R: 255 G: 0 B: 0, Right Color R: "
        "0 G: 0 B: 255, Left Position 60, Right Position 50",
        "MultiGradient,  Width 100, Height 20, Back Color R: 0 G: 0 B: 0, Left Color R: 255 G: 0 B: 0, Right Color R: "
        "0 G: 0 B: 255, Left Position 10, Right Position 101",
    };
    for (const std::string& line : far)
        for (const bool wrap : {true, false}) {
            const Run r = Replay("Negative\r\n" + line + "\r\n", wrap ? std::vector<std::string>{"--wrap-tools"}
                                                                      : std::vector<std::string>{});
            EXPECT_EQ(r.cli.status, 1) << line;
            EXPECT_NE(r.cli.err.find("cannot replay line 2: " + line + " ("), std::string::npos) << r.cli.err;
            EXPECT_FALSE(r.wroteOutput) << line;
        }
    const std::vector<std::string> near = {
        "Ellipse from X -12 Y -8, To X 17 Y 11, Pen Size 3, Pen Color R: 1 G: 2 B: 3, Brush Color R: 4 G: 5 B: 6, "
        "Filled",
        "FloodFill at location X -5 Y 9, Brush Color R: 9 G: 9 B: 9",
        "MultiGradient,  Width 100, Height 20, Back Color R: 0 G: 0 B: 0, Left Color R: 255 G: 0 B: 0, Right Color R: "
        "0 G: 0 B: 255, Left Position 10, Right Position 100",
    };
    for (const std::string& line : near) {
        const Run r = Replay("Negative\r\n" + line + "\r\n", {"--wrap-tools"});
        EXPECT_EQ(r.cli.status, 0) << line << ": " << r.cli.err;
    }
}

}  // namespace
