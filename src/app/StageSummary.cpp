/*
 * Counts what lies on a grid and formats the counts as one line of key=value pairs.
 */
#include "app/StageSummary.h"

#include "platform/core/SceneObject.h"
#include "playfield/Cell.h"
#include "playfield/GameGrid.h"

namespace App {

StageSummary StageSummary::Of(const Playfield::GameGrid& grid) {
    StageSummary s;
    s.dominoes = static_cast<int>(grid.Cells().size());
    s.crystals = static_cast<int>(grid.Crystals().size());
    s.obstacles = static_cast<int>(grid.Obstacles().size());
    for (const Playfield::Cell* cell : grid.Cells()) {
        const Platform::Vector3 up = cell->GetTransform().Up();
        // For an up vector of length 1, y is the cosine of the lean: 20 degrees gives 0.94 and
        // stands, 45 degrees gives 0.71 and does not.
        if (up.y > 0.8660254f) ++s.standing; // cos 30
    }
    return s;
}

std::string StageSummary::ToString() const {
    return "dominoes=" + std::to_string(dominoes) + " crystals=" + std::to_string(crystals) +
           " obstacles=" + std::to_string(obstacles) + " standing=" + std::to_string(standing) +
           " fallen=" + std::to_string(dominoes - standing);
}

} // namespace App
