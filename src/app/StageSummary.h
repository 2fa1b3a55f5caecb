#pragma once

#include <string>

namespace Playfield {
class GameGrid;
}

namespace App {

// What a headless run reports about the stage on the table.
struct StageSummary {
    int dominoes = 0;
    int crystals = 0;
    int obstacles = 0;
    int standing = 0;

    // A domino stands while it leans less than 30 degrees from upright.
    static StageSummary Of(const Playfield::GameGrid& grid);
    std::string ToString() const;
};

} // namespace App
