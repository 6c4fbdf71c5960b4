#pragma once
// Runs the `tessellor` command in the test process.

#include <sstream>
#include <string>
#include <vector>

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
