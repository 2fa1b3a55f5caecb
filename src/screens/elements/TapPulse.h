#pragma once

#include "platform/tween/Sequence.h"

namespace Platform {
class Engine;
class SceneObject;
} // namespace Platform

namespace Screens::Elements {

// The "tap to ..." invitation: the object's scale breathes to 1.05 over a second and back, forever.
// Started the first time its screen opens and left running (it dies with the object).
class TapPulse {
public:
    static constexpr float SCALE = 1.05f;
    static constexpr float HALF_PERIOD = 1.0f;

    // Starts the pulse unless it already runs.
    void Start(Platform::Engine& engine, Platform::SceneObject& object);
    bool Running() const { return _sequence.IsActive(); }

private:
    Platform::Sequence _sequence;
};

} // namespace Screens::Elements
