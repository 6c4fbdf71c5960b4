// make-seamless out of memory for real: the transforms of a large picture do
// not fit under an address-space limit.  Run as a separate process, in plain
// builds only (AddressSanitizer cannot run under such a limit).

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/child_process.h"
#include "support/test_support.h"

TEST(MakeSeamlessOutOfMemory, TransformsThatDoNotFitSaySoAndWriteNothing) {
    if (BuiltWithAddressSanitizer()) GTEST_SKIP() << "AddressSanitizer cannot run under an address-space limit";
    // 8192 x 4096 (96 MiB a surface) fits in 600 MiB; its transforms (256 MiB
    // more) do not.
    const std::string out = TempFolder() + "/out.bmp";
    const ChildResult r = RunProgramInChild({{RLIMIT_AS, rlim_t(600) << 20}}, TESSELLOR_CLI_PATH,
                                            {"apply", "black:8192x4096", out, "make-seamless"});
    ASSERT_TRUE(r.exited) << "killed by signal " << r.status << ": " << r.report;
    EXPECT_EQ(r.status, 1) << r.report;
    EXPECT_NE(r.report.find("not enough memory"), std::string::npos) << r.report;
    EXPECT_NE(r.report.find("was not written"), std::string::npos) << r.report;
    EXPECT_FALSE(std::filesystem::exists(out));
}
