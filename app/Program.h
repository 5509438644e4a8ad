#pragma once
#include <string>
#include <vector>

namespace hunt {

// The `hunt` program: command line, data folders, log, engine, build list, and then a window
// loop, a headless run of N frames, or the automation console. Returns the exit code: 0 on
// success, 2 on bad arguments (with the usage line), 1 on a failure (with its message).
int runProgram(const std::vector<std::string>& args);

}  // namespace hunt
