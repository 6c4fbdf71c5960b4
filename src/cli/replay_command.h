#pragma once
// tessellor replay [options] LOG INPUT OUTPUT, or replay [options] LOG
// --out-dir DIR INPUT...: the log's commands run on each input (apply's
// options give what a line cannot hold).  The exit status.

#include <iosfwd>
#include <string>
#include <vector>

int ReplayCommandLine(const std::vector<std::string>& args, std::ostream& err);
