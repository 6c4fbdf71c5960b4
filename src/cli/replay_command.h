#pragma once
// tessellor replay [options] LOG INPUT OUTPUT, or replay [options] LOG
// --out-dir DIR INPUT...: the log's commands run on each input (apply's
// options give what a line cannot hold).  The exit status.

#include <cstddef>
#include <iosfwd>
#include <string>
#include <vector>

int ReplayCommandLine(const std::vector<std::string>& args, std::ostream& err);

// How many pictures `--out-dir` replays at a time for `inputs` inputs: one a
// worker, no more workers than inputs or than the process's CPU set (and its
// address-space limit) allows.
std::size_t BatchWorkers(std::size_t inputs);
