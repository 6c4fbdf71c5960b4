#pragma once
// The command line's file tools: `info` and `print`.

#include <iosfwd>
#include <string>
#include <vector>

// tessellor info FILE: "W x H FORMAT" on `out`, exit 0; a file that cannot be
// read gives the opening message on `err` and exit 1.
int InfoCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
// tessellor print INPUT OUTPUT.pdf [options]: the print command's page as a
// one-page PDF.  Exit 0, 1 when the picture cannot be read or printed, 2 for
// a usage error (nothing is written then).
int PrintCommandLine(const std::vector<std::string>& args, std::ostream& err);

// The usage lines of the two tools for --help.
extern const char* const kFileToolsUsage;
