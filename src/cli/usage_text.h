#pragma once
// The text of `tessellor --help` before the list of named commands;
// "%FILE_TOOLS%" stands where the file tools' lines go.

extern const char* const kUsage;
