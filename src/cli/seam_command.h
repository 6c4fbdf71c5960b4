#pragma once
// `tessellor seam FILE [--map OUT]`: the seam meter's line, and its heat map.

#include <iosfwd>
#include <string>
#include <vector>

// args[0] is "seam".  Exit status 0, 1 (the file could not be read or the
// map not written) or 2 (usage).
int RunSeamCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
