#pragma once
// Starts the desktop program: splash, main window, event loop.

#include <cstdio>
#include <optional>

// The text --help prints.
extern const char* const kDesktopUsageText;
// --help or --version among the arguments: their text written to `out` and
// the exit status to end with; nothing otherwise.
std::optional<int> AnswerInformationOption(int argc, char** argv, std::FILE* out);

int RunTessellorApplication(int argc, char** argv);
