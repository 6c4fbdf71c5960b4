#pragma once
// The text of `tessellor --help` before the list of named commands.

#include <string>

// The text as written: "%FILE_TOOLS%" stands where the file tools' lines go,
// "%LAST_EFFECT%" for the number of the last effect.
extern const char* const kUsage;
// The text with both filled in.
std::string UsageText();
