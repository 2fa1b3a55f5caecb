/*
 * Reads the game's stage result lines to tell when a level ends and which one was won.
 */
#include "Harness.h"

#include <regex>

namespace Endurance {

namespace {
const std::regex& StageLine() {
    static const std::regex line(R"(level=(\d+) stage=(\d+)/(\d+) result=(won|lost) .*)");
    return line;
}
} // namespace

int LevelWonBy(const std::string& line) {
    std::smatch m;
    // "level=7 stage=2/3 result=won ..." gives 0, since stages remain; with stage=3/3 it gives 7.
    if (!std::regex_match(line, m, StageLine()) || m[2] != m[3] || m[4] != "won") return 0;
    return std::stoi(m[1]);
}

bool EndsLevel(const std::string& line) {
    std::smatch m;
    return std::regex_match(line, m, StageLine()) && m[2] == m[3];
}

} // namespace Endurance
