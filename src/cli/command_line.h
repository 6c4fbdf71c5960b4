#pragma once
// The `tessellor` command: runs the engine without a window.

#include <iosfwd>
#include <string>
#include <vector>

// Exit status: 0 success, 1 a command failed, 2 a usage error.
// Standard input and output ("-" as INPUT or OUTPUT) are `in` and `out`.
int RunCommandLine(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err);
int RunCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunCommandLine(int argc, char** argv);
