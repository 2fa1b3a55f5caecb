#pragma once

#include <cstdint>
#include <memory>

namespace Platform {

// Rumble on the first connected game controller, through SDL. It never starts SDL itself: the game
// controller subsystem is brought up lazily, and only once the window layer has initialised SDL's
// video or events, so headless runs never touch a device.
class GamepadRumble {
public:
    GamepadRumble();
    ~GamepadRumble();
    GamepadRumble(const GamepadRumble&) = delete;
    GamepadRumble& operator=(const GamepadRumble&) = delete;

    // Strengths of the low- and high-frequency motors, 0-65535. False when nothing could rumble.
    bool Rumble(std::uint16_t low, std::uint16_t high, std::uint32_t milliseconds);

private:
    struct State;
    std::unique_ptr<State> _state;
};

} // namespace Platform
