#pragma once

#include <cstdint>

namespace Platform {

// The engine's clocks. All advance only while frames run (not while the application is in the background).
struct Time {
    double time = 0.0;      // application clock: seconds since start
    float deltaTime = 0.0f; // this frame's delta
    // How fast the clocks above run against the frames: 0 stops them (the pause menu), 1 is normal.
    float timeScale = 1.0f;
    // The frames' own time, whatever the scale: what goes on while the game stands (the pause menu).
    double unscaledTime = 0.0;
    float unscaledDeltaTime = 0.0f;
    float fixedDeltaTime = 0.02f;
    double sceneClockOrigin = 0.0; // application time at which the scene clock started
    std::int64_t frameCount = 0;
    bool inFixedStep = false;

    // Seconds since the game scene was loaded, as a 32-bit float.
    float SceneTime() const { return static_cast<float>(time - sceneClockOrigin); }
    float AppTime() const { return static_cast<float>(time); }
};

} // namespace Platform
