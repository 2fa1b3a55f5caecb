#pragma once

#include "platform/core/Color.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Playfield {

// The records of a level file, one document per stage. Member order is the order in the file.
// Defaults are what a reader gives a member the file leaves out: zeros, empty lists and text, and no
// rotation.

struct SerializedPoint {
    Platform::Vector3 pos;
};

struct SerializedTrajectory {
    std::vector<SerializedPoint> points;
};

struct SerializedCrystal {
    Platform::Vector3 position;
    Platform::Color color = Platform::Color::Clear();
};

struct SerializedObstacle {
    // An obstacle's time when the document gives none: camera movers travel for this long.
    static constexpr float DEFAULT_TIME = 3.0f;

    Platform::Vector3 position;
    Platform::Vector3 scale;
    Platform::Quaternion rotation = Platform::Quaternion::Identity();
    Platform::Color color = Platform::Color::Clear();
    float time = DEFAULT_TIME;
    std::string prefabName;
};

struct SerializedCell {
    // World x, world z (across the table), height: not the world's own order.
    Platform::Vector3 coords;
    Platform::Color color = Platform::Color::Clear();
    // An alpha of 0.01 or less means no flash colour of its own.
    Platform::Color emission = Platform::Color::Clear();
    float angle = 0.0f;
    bool colorAfterFall = false;
};

struct SerializedGrid {
    std::vector<SerializedCell> cells;
    std::vector<SerializedObstacle> obstacles;
    std::vector<SerializedCrystal> crystals;
    std::vector<SerializedTrajectory> trajectories;
    std::int32_t tryCount = 0;
    // Empty means "TableMain".
    std::string tablePrefab;
};

} // namespace Playfield
