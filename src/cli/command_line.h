#pragma once
#include <string>
#include <vector>
// The `tessellor` command: runs the engine without a window.
int RunCommandLine(int argc, char** argv);
