// A log line is whole or absent: when the file cannot grow by a whole line,
// what was written of it is taken off again and the failure is reported.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "document/activity_log.h"
#include "support/child_process.h"
#include "support/test_support.h"

TEST(LogAtItsLimit, ALineThatDoesNotFitLeavesNoPart) {
    const std::string path = TempFolder() + "/VornLog.txt";
    const std::string first = "Log starts  - current Gradient: Width 256\r\n";
    std::ofstream(path, std::ios::binary) << first;
    // Room for ten more bytes: a part of the next line would fit.
    const ChildResult r = RunInChild({{RLIMIT_FSIZE, rlim_t(first.size() + 10)}}, [&](const auto& report) {
        ActivityLog log;
        std::string error;
        if (!log.Append(path, &error)) return 2;
        if (log.Write("Twist, Looseness 100 and more words", &error)) return 0;
        report(error);
        // A short line still fits after the failed one.
        return log.Write("UnDo", &error) ? 1 : 3;
    });
    ASSERT_TRUE(r.exited) << "killed by signal " << r.status;
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.report.find("File too large"), std::string::npos) << r.report;
    EXPECT_NE(r.report.find(path), std::string::npos) << r.report;
    EXPECT_EQ(ReadFile(path), first + "UnDo\r\n");
}
