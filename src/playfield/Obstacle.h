#pragma once

#include "platform/core/Color.h"
#include "platform/core/Component.h"

#include <string>

namespace Platform {
class SceneObject;
}

namespace Grid {

// Anything placed on the table from an obstacle record: walls, keys, bombs, camera movers.
class Obstacle : public Platform::Component {
public:
    // Touched by the ball ("ball") or a standing domino ("domino").
    virtual void Activate(const std::string& tag) { (void)tag; }
    // Back to the start state before a stage is (re)played.
    virtual void Reset() {}

    Platform::Color color = Platform::Color::Clear();
    float time = 3.0f;
    // Whose object name tells what the obstacle is ("Key" in it marks a key holder).
    Platform::SceneObject* origin = nullptr;

    Platform::Color Color() const { return color; }
    float Time() const { return time; }
    void SetTime(float t) { time = t; }
    Platform::SceneObject* Origin() const { return origin; }
};

} // namespace Grid
