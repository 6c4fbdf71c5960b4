#pragma once
// Runs the `tessellor` command in the test process.

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli/command_line.h"

struct CliRun {
    int status;
    std::string out, err;
};

inline CliRun Cli(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int status = RunCommandLine(args, out, err);
    return {status, out.str(), err.str()};
}

// The exit status alone, with standard error kept in `err`.
inline int Cli(const std::vector<std::string>& args, std::string* err) {
    CliRun r = Cli(args);
    if (err) *err = r.err;
    return r.status;
}

// The lines of a log that `--log` started: the start line ("Log starts  -
// current Gradient: ...") is checked to be the first and left out.
inline std::string LoggedLines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const std::string all = text.str();
    const std::string start = "Log starts  - current Gradient: ";
    EXPECT_EQ(all.substr(0, start.size()), start) << path;
    const auto end = all.find("\r\n");
    return end == std::string::npos ? std::string() : all.substr(end + 2);
}
