#pragma once

#include <string>

namespace Playfield {

// Settings of the play field from the game settings record.
struct GridSettings {
    float YOffset = 0.0f;
    std::string cellPrefab = "Domino";
    std::string crystalPrefab = "Crystal";
    bool ballSpawnDelay = false;
};

} // namespace Playfield
