// The desktop program started as a process: what it does before any window.
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ui/application.h"

namespace {

struct Ran {
    int status = -1;
    std::string out;
};

// Runs the program with no display at all: an option that needed a window
// would make it fail to start.
Ran RunWithoutDisplay(const std::string& arguments) {
    const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb ASAN_OPTIONS=detect_leaks=0 '" +
                            std::string(TESSELLOR_APP_PATH) + "' " + arguments + " 2>&1";
    Ran r;
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return r;
    char buffer[4096];
    std::size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) r.out.append(buffer, n);
    r.status = pclose(pipe);
    return r;
}

TEST(DesktopProgram, HelpAndVersionPrintAndEndWithoutAWindow) {
    const Ran help = RunWithoutDisplay("--help");
    EXPECT_EQ(help.status, 0) << help.out;
    EXPECT_EQ(help.out, kDesktopUsageText);
    EXPECT_EQ(help.out.rfind("Usage: tessellor99 [--no-splash] [PICTURE]\n", 0), 0u);

    const Ran version = RunWithoutDisplay("--no-splash --version");
    EXPECT_EQ(version.status, 0) << version.out;
    EXPECT_EQ(version.out, std::string("tessellor99 ") + TESSELLOR_VERSION + "\n");
}

TEST(DesktopProgram, InformationOptionsAreFoundAnywhereAndNothingElseAnswers) {
    struct Case {
        std::vector<const char*> args;
        bool answered;
    };
    const Case cases[] = {
        {{"tessellor99"}, false},
        {{"tessellor99", "tile.png"}, false},
        {{"tessellor99", "--no-splash", "tile.png"}, false},
        {{"tessellor99", "--help"}, true},
        {{"tessellor99", "tile.png", "-h"}, true},
        {{"tessellor99", "--no-splash", "--version"}, true},
        {{"tessellor99", "--helpful"}, false},
    };
    for (const Case& c : cases) {
        std::vector<char*> argv;
        for (const char* a : c.args) argv.push_back(const_cast<char*>(a));
        FILE* sink = std::tmpfile();
        const auto answer = AnswerInformationOption(int(argv.size()), argv.data(), sink);
        std::fclose(sink);
        EXPECT_EQ(answer.has_value(), c.answered) << c.args.back();
        if (answer) {
            EXPECT_EQ(*answer, 0);
        }
    }
}

}  // namespace
