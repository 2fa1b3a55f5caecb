#pragma once

#include <string>
#include <vector>

namespace LiveOps {

// The program's commands, `krevolt-liveops serve ...` and `krevolt-liveops stats ...`: their argument
// parsing, their output and their exit codes (0 done, 1 failed, 2 wrong arguments).
int RunCommand(const std::vector<std::string>& args);

} // namespace LiveOps
