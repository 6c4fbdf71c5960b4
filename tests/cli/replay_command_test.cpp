#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli/named_commands.h"
#include "commands/catalogue.h"
#include "commands/effect_log.h"
#include "effects/texture_model.h"
#include "gradients/gradient_designer.h"
#include "io/image_files.h"
#include "support/cli_run.h"
#include "support/test_support.h"

namespace {

class ReplayCommand : public ::testing::Test {
protected:
    void SetUp() override {
        folder = TempFolder();
        input = folder + "/in.bmp";
        buffer = folder + "/buffer.bmp";
        texture = folder + "/texture.bmp";
        // A failed ASSERT in SetUp makes gtest skip the test body, so no test runs without its
        // three pictures: 32 x 32, 20 x 12 and 6 x 5.
        ASSERT_TRUE(SaveImageFile(input, Gradient(32, 32, 10, 60, 5), nullptr));
        ASSERT_TRUE(SaveImageFile(buffer, Gradient(20, 12, 200, 10, 90), nullptr));
        ASSERT_TRUE(SaveImageFile(texture, Gradient(6, 5, 0, 0, 0), nullptr));
    }

    // What a line cannot hold: the random generator, its clock, the buffer
    // and the designer's gradient before any line sets it.
    std::vector<std::string> ReplayOptions() const {
        return {"--seed", "9", "--clock", "1234", "--buffer", buffer, "--gradient", "3,102030,F0E0D0,30"};
    }
    // The apply run's options beside them: the dialogs' answers and values
    // unlike the defaults, all of which the lines record.
    std::vector<std::string> ApplyOptions() const {
        // Starting from ReplayOptions keeps the two runs in step: an option added there reaches
        // apply as well, while one added only below must be something the log records, or the
        // replayed picture can differ.
        std::vector<std::string> o = ReplayOptions();
        const std::vector<std::string> more = {
            "--texture", texture, "--colour", "123456", "--size", "20x14", "--kernel", "1 2 1 2 -4 2 1 2 1 5",
            "--sliders", "300,255,200,255,250,300", "--scroll", "3,-2",
            "--multi-size", "24x16", "--multi", "000000,FF00FF,00FFFF,5,12", "--pen", "804020", "--brush",
            "20A040", "--peaks", "off", "--wrap", "off", "--set", "EffectVals23=5", "--set", "EffectVals18=70",
            "--set", "WhPchVal=-0.5", "--set", "NovaX=7"};
        o.insert(o.end(), more.begin(), more.end());
        return o;
    }

    // apply --log with `commands`, then replay of that log onto the same
    // input; both outputs' bytes, and the log.
    struct Trip {
        std::string applied, replayed, log;
    };
    // The tag becomes part of three file names, so it must hold no slash and be unique within a
    // test; the tag long gives long.txt, long-a.bmp and long-b.bmp. The checks are EXPECT because
    // a function that returns a value cannot use gtest's ASSERT.
    Trip RoundTrip(const std::vector<std::string>& commands, const std::string& tag) {
        const std::string log = folder + "/" + tag + ".txt";
        const std::string a = folder + "/" + tag + "-a.bmp", b = folder + "/" + tag + "-b.bmp";
        std::vector<std::string> apply = {"apply", "--log", log};
        for (const std::string& o : ApplyOptions()) apply.push_back(o);
        apply.push_back(input);
        apply.push_back(a);
        apply.insert(apply.end(), commands.begin(), commands.end());
        const CliRun r1 = Cli(apply);
        EXPECT_EQ(r1.status, 0) << tag << ": " << r1.err;
        std::vector<std::string> replay = {"replay"};
        for (const std::string& o : ReplayOptions()) replay.push_back(o);
        replay.insert(replay.end(), {log, input, b});
        const CliRun r2 = Cli(replay);
        EXPECT_EQ(r2.status, 0) << tag << ": " << r2.err;
        return {ReadFile(a), ReadFile(b), ReadFile(log)};
    }

    std::string folder, input, buffer, texture;
};

TEST_F(ReplayCommand, EveryEffectsLogReplaysToTheSameBytes) {
    for (const EffectInfo& e : EffectTable()) {
        if (e.number == 45) continue;  // Scroll logs nothing
        const std::string n = std::to_string(e.number);
        const Trip t = RoundTrip({n}, "effect" + n);
        EXPECT_FALSE(t.log.empty()) << n;
        EXPECT_FALSE(t.applied.empty()) << n;
        EXPECT_TRUE(t.replayed == t.applied) << "effect " << n << ", log: " << t.log;
    }
}

TEST_F(ReplayCommand, EveryNamedCommandsLogReplaysToTheSameBytes) {
    for (const NamedCommand& c : NamedCommands()) {
        const std::string name(c.name);
        // Undo and reset take back what came before them.
        std::vector<std::string> commands = {name};
        if (name == "undo" || name == "reset") commands = {"18", "41", name};
        // Redo needs undone steps to work on, so two effects are applied and undone before it.
        if (name == "redo") commands = {"18", "41", "undo", "undo", name};
        const Trip t = RoundTrip(commands, name);
        EXPECT_FALSE(t.log.empty()) << name;
        EXPECT_TRUE(t.replayed == t.applied) << name << ", log: " << t.log;
    }
}

TEST_F(ReplayCommand, ALongRecipeReplaysToTheSameBytes) {
    const Trip t = RoundTrip({"paste-gradient", "52", "25", "Mosaic", "Rotate Seamless", "edge-merge-8", "colour-balance", "scroll", "14",
                              "26", "undo", "38", "34", "50", "57", "four-way-flip", "39", "28"},
                             "long");
    EXPECT_TRUE(t.replayed == t.applied) << t.log;
    // With every option of the apply run given again, the lines still rule;
    // and the replay logs the very lines it read.
    std::vector<std::string> replay = {"replay", "--log", folder + "/again.txt"};
    for (const std::string& o : ApplyOptions()) replay.push_back(o);
    // long.txt is the log that RoundTrip left behind under its tag.
    replay.insert(replay.end(), {folder + "/long.txt", input, folder + "/long-c.bmp"});
    const CliRun r = Cli(replay);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(ReadFile(folder + "/long-c.bmp") == t.applied);
    EXPECT_EQ(ReadFile(folder + "/again.txt"), t.log);
}

// The unreplayable line sits between two good ones. By default it fails the whole run with no
// output, though Negative before it could be replayed; the message counts lines from 1.
TEST_F(ReplayCommand, UnreplayableLinesStopTheRunBeforeAnythingIsWritten) {
    const std::string log = folder + "/hand.txt";
    ASSERT_TRUE(WriteWholeFile(log,
                               [] {
                                   const std::string t =
                                       "Negative\r\nFreeHand Drawing, Pen Size 2, Pen Color R: 0 G: 0 B: 0\r\nMirror "
                                       "L/R\r\n";
                                   return std::vector<std::uint8_t>(t.begin(), t.end());
                               }(),
                               nullptr));
    const std::string out = folder + "/out.bmp";
    const CliRun r = Cli({"replay", log, input, out});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("line 2: FreeHand Drawing, Pen Size 2, Pen Color R: 0 G: 0 B: 0"), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(out));

    const CliRun skip = Cli({"replay", "--skip-unreplayable", log, input, out});
    EXPECT_EQ(skip.status, 0) << skip.err;
    EXPECT_NE(skip.err.find("skipped line 2: FreeHand"), std::string::npos) << skip.err;
    const CliRun direct = Cli({"apply", input, folder + "/direct.bmp", "Negative", "Mirror L/R"});
    ASSERT_EQ(direct.status, 0) << direct.err;
    EXPECT_EQ(ReadFile(out), ReadFile(folder + "/direct.bmp"));
}

// Status 2 means the command line itself was refused, status 1 that a well-formed run failed. This
// test makes no log.txt, so a 2 also shows that the arguments are judged before a missing log
// counts.
TEST_F(ReplayCommand, UsageErrors) {
    EXPECT_EQ(Cli({"replay"}).status, 2);
    EXPECT_EQ(Cli({"replay", "log.txt", input}).status, 2);
    EXPECT_EQ(Cli({"replay", "--text-align", "middle", "log.txt", input, "out.bmp"}).status, 2);
    EXPECT_EQ(Cli({"replay", "--out-dir"}).status, 2);
    EXPECT_EQ(Cli({"replay", "--bogus", "log.txt", input, "out.bmp"}).status, 2);
    EXPECT_EQ(Cli({"replay", folder + "/missing.txt", input, folder + "/o.bmp"}).status, 1);
}

// With --out-dir the first path is the log and the later ones are inputs, so in.bmp becomes
// out/in.bmp. An input that cannot be read is reported and makes the status 1, yet the others are
// still written.
TEST_F(ReplayCommand, ABatchReplaysEveryInputAndReportsTheFailures) {
    const std::string log = folder + "/recipe.txt";
    const CliRun first = Cli({"apply", "--log", log, input, folder + "/one.bmp", "Negative", "four-way-flip"});
    ASSERT_EQ(first.status, 0) << first.err;
    const std::string second = folder + "/second.bmp";
    ASSERT_TRUE(SaveImageFile(second, Gradient(5, 7), nullptr));
    const std::string dir = folder + "/out";
    const CliRun r = Cli({"replay", log, "--out-dir", dir, input, second, folder + "/missing.bmp"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("missing.bmp: "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("1 of 3 inputs failed"), std::string::npos) << r.err;
    EXPECT_EQ(ReadFile(dir + "/in.bmp"), ReadFile(folder + "/one.bmp"));
    // The log was made on a 32 x 32 picture; a direct apply on the 5 x 7 one gives the reference
    // for the second output.
    ASSERT_EQ(Cli({"apply", second, folder + "/two.bmp", "Negative", "four-way-flip"}).status, 0);
    EXPECT_EQ(ReadFile(dir + "/second.bmp"), ReadFile(folder + "/two.bmp"));
    EXPECT_EQ(Cli({"replay", log, "--out-dir", dir, input, second}).status, 0);

    // A format the program reads but does not write comes out as PNG.
    const std::vector<std::uint8_t> tga = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 1, 0, 24, 0x20,
                                           10, 20, 30, 40, 50, 60};
    ASSERT_TRUE(WriteWholeFile(folder + "/pair.tga", tga, nullptr));
    const CliRun t = Cli({"replay", log, "--out-dir", dir, folder + "/pair.tga"});
    EXPECT_EQ(t.status, 0) << t.err;
    TFastDIB out;
    std::string error;
    ASSERT_TRUE(LoadImageFile(dir + "/pair.png", out, &error)) << error;
    // The recipe's four-way-flip doubles both sides, so 4 x 2 comes from a picture of 2 x 1.
    EXPECT_EQ(out.Width(), 4);
    EXPECT_EQ(out.Height(), 2);
}

TEST_F(ReplayCommand, HelpNamesTheCommands) {
    const CliRun r = Cli({"--help"});
    for (const char* text : {"tessellor replay [options] LOG INPUT OUTPUT", "--out-dir DIR", "--allow-dir DIR",
                             "--skip-unreplayable",
                             "tessellor seam FILE [--map OUT]"})
        EXPECT_NE(r.out.find(text), std::string::npos) << text;
}

}  // namespace
