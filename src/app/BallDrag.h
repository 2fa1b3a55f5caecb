#pragma once

#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"

namespace Platform {
class Camera;
class ScriptedPointer;
} // namespace Platform

namespace App {

// Turns a drag given on the table into pointer steps, as a finger would make it: press on the ball,
// move to the screen point over the world point, release.
class BallDrag {
public:
    // Frames the pointer rests after the press and before the release, so the event system sees each.
    static constexpr int HOLD_FRAMES = 2;

    explicit BallDrag(const Platform::Camera& camera) : _camera(camera) {}
    // Pointer position (pixels from the top-left) over a world point.
    Platform::Vector2 ScreenOf(Platform::Vector3 world) const;
    // Press at `from`, move to `to` over `frames` frames, release there.
    void Script(Platform::ScriptedPointer& pointer, Platform::Vector3 from, Platform::Vector3 to,
                int frames = 12) const;
    // The same between two pointer positions.
    static void Script(Platform::ScriptedPointer& pointer, Platform::Vector2 from, Platform::Vector2 to,
                       int frames = 12);

private:
    const Platform::Camera& _camera;
};

} // namespace App
