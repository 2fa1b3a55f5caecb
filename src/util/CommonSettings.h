#pragma once

namespace Util {

// Common values from the game settings record.
struct CommonSettings {
    float endLevelDelay = 1.0f;
    float ballMass = 1.0f;
    float dominoMass = 2.0f;
    float dominoMaxMass = 4.7f;
    bool showDevMenuAnyway = false;
};

} // namespace Util
