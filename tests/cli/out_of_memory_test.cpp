// The command line out of memory: a clear message, exit status 1, and no
// output file.  Run as a separate process under a limit of its own.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/child_process.h"
#include "support/test_support.h"

namespace {

// Under AddressSanitizer an address-space limit cannot work (it reserves
// terabytes at start), and its own allocation limit does not see the large
// pictures, which are mapped outside the allocator; so these run in plain
// builds only.
constexpr const char* kSkipReason = "AddressSanitizer cannot run under an address-space limit";

ChildResult RunShortOfMemory(const std::vector<std::string>& args) {
    return RunProgramInChild({{RLIMIT_AS, rlim_t(600) << 20}}, TESSELLOR_CLI_PATH, args);
}

}  // namespace

TEST(CommandLineOutOfMemory, ACommandThatRunsOutSaysSoAndWritesNothing) {
    if (BuiltWithAddressSanitizer()) GTEST_SKIP() << kSkipReason;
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
    if (BuiltWithAddressSanitizer()) GTEST_SKIP() << kSkipReason;
    const std::string out = TempFolder() + "/out.bmp";
    const ChildResult r = RunShortOfMemory({"apply", "black:16384x4096", out, "41"});
    ASSERT_TRUE(r.exited) << "killed by signal " << r.status << ": " << r.report;
    EXPECT_EQ(r.status, 1) << r.report;
    EXPECT_NE(r.report.find("not enough memory"), std::string::npos) << r.report;
    EXPECT_FALSE(std::filesystem::exists(out));
}

// Every output format, under address-space limits from tight to roomy: each
// run either succeeds or says it is out of memory; none aborts, and a failed
// run leaves no file.  (The limits are those of a plain build; a sanitizer
// build reserves far more address space than any of them.)
TEST(CommandLineOutOfMemory, UnderAnyAddressSpaceLimitARunEndsCleanly) {
    if (BuiltWithAddressSanitizer()) GTEST_SKIP() << kSkipReason;
    const std::string folder = TempFolder();
    for (const char* name : {"out.bmp", "out.jpg", "out.gif"}) {
        for (const rlim_t mib : {300, 500, 600, 700, 1300}) {
            for (const char* command : {"41", "four-way-flip", "39"}) {
                const std::string out = folder + "/" + name;
                std::filesystem::remove(out);
                const ChildResult r = RunProgramInChild({{RLIMIT_AS, mib << 20}}, TESSELLOR_CLI_PATH,
                                                        {"apply", "--size", "9000x7000", "black:4096x4096", out, command});
                const std::string what = std::string(name) + " " + command + " at " + std::to_string(mib) + " MiB";
                ASSERT_TRUE(r.exited) << what << ": killed by signal " << r.status << ": " << r.report;
                EXPECT_LE(r.status, 1) << what << ": " << r.report;
                if (r.status == 1) {
                    EXPECT_NE(r.report.find("ot enough memory"), std::string::npos) << what << ": " << r.report;
                    EXPECT_FALSE(std::filesystem::exists(out)) << what;
                }
            }
        }
    }
}
