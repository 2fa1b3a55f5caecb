#pragma once

#include "platform/core/Color.h"
#include "platform/core/Component.h"

#include <string_view>

namespace Platform {
class SceneObject;
}

namespace Playfield {

// Who touched an obstacle, as passed to Activate.
namespace ObstacleTouch {
inline constexpr std::string_view BALL = "ball";
inline constexpr std::string_view DOMINO = "domino";
} // namespace ObstacleTouch

// Anything placed on the table from an obstacle record: walls, keys, bombs, camera movers.
class Obstacle : public Platform::Component {
public:
    // Touched by the ball ("ball") or a standing domino ("domino").
    virtual void Activate(std::string_view tag) { (void)tag; }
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
    // A key holder: its origin's name contains "Key".
    bool IsKey() const;
};

} // namespace Playfield
