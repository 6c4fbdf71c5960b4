#pragma once
// The program folder: where the settings file "VornTile.ini" and the log file
// "VornLog.txt" live.  In order:
//   1. the environment variable TESSELLOR_HOME when it is set and not empty;
//   2. the executable's folder when it is writable (a portable install);
//   3. the per-user configuration folder of the program, created if missing.
// The window and the command line share it, whichever of them runs.

#include <string>
#include <string_view>

inline constexpr std::string_view kSettingsFileName = "VornTile.ini";
inline constexpr std::string_view kLogFileName = "VornLog.txt";
inline constexpr const char* kProgramHomeVariable = "TESSELLOR_HOME";

// The rule above on given inputs (empty means "not available"); the chosen
// folder is absolute, without a trailing separator, and is created when it
// is the home or configuration folder and missing.
std::string ChooseProgramFolder(std::string_view home, std::string_view executableFolder,
                                std::string_view configFolder);

// The per-user configuration folder: QStandardPaths' AppConfigLocation for
// the desktop program (application "tessellor99", no organisation), named
// here so that the command line, whose executable is called differently,
// finds the same one.
std::string UserConfigFolder();

// The rule on this process: TESSELLOR_HOME, the folder of the running
// executable (needs a QCoreApplication; without one that step is skipped),
// UserConfigFolder().
std::string FindProgramFolder();

// "<folder>/VornTile.ini" and "<folder>/VornLog.txt".
std::string SettingsFileIn(std::string_view folder);
std::string LogFileIn(std::string_view folder);
