#pragma once
// Running the desktop's own tools for the host: a program with an argument
// list, started directly (never through a shell).

#include <string>
#include <vector>

// Looks the program up in PATH, runs it with `args` and waits for it; true
// when it exited normally with status 0.  Its standard output goes to
// `output` when that is given.  A program that is not found, does not start
// or runs longer than `timeoutMs` fails (and is stopped).
bool RunProgramWithArguments(const std::string& program, const std::vector<std::string>& args, std::string* output,
                             int timeoutMs = 15000);
