// The command line out of memory: a clear message, exit status 1, and no
// output file.  Run as a separate process under a limit of its own.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/child_process.h"
#include "support/test_support.h"

namespace {

// Under AddressSanitizer an address-space limit cannot work (it reserves
// terabytes at start); there its own allocation limit plays the part.
ChildResult RunShortOfMemory(const std::vector<std::string>& args) {
    if (BuiltWithAddressSanitizer())
        return RunProgramInChild({}, TESSELLOR_CLI_PATH, args,
                                 {"ASAN_OPTIONS=detect_leaks=0:allocator_may_return_null=1:max_allocation_size_mb=150"});
    return RunProgramInChild({{RLIMIT_AS, rlim_t(600) << 20}}, TESSELLOR_CLI_PATH, args);
}

}  // namespace

TEST(CommandLineOutOfMemory, ACommandThatRunsOutSaysSoAndWritesNothing) {
    // 4096 x 4096 fits; its four-way flip (8192 x 8192, 192 MiB a surface)
    // does not.
    const std::string out = TempFolder() + "/out.bmp";
    const ChildResult r = RunShortOfMemory({"apply", "black:4096x4096", out, "four-way-flip"});
    ASSERT_TRUE(r.exited) << "killed by signal " << r.status << ": " << r.report;
    EXPECT_EQ(r.status, 1) << r.report;
    EXPECT_NE(r.report.find("not enough memory"), std::string::npos) << r.report;
    EXPECT_NE(r.report.find("was not written"), std::string::npos) << r.report;
    EXPECT_FALSE(std::filesystem::exists(out));
}

TEST(CommandLineOutOfMemory, APictureTooLargeForMemorySaysSo) {
    const std::string out = TempFolder() + "/out.bmp";
    const ChildResult r = RunShortOfMemory({"apply", "black:16384x4096", out, "41"});
    ASSERT_TRUE(r.exited) << "killed by signal " << r.status << ": " << r.report;
    EXPECT_EQ(r.status, 1) << r.report;
    EXPECT_NE(r.report.find("not enough memory"), std::string::npos) << r.report;
    EXPECT_FALSE(std::filesystem::exists(out));
}
