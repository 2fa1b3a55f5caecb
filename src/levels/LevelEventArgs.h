#pragma once

namespace Levels {

// Payload of the game flow's events; both false unless the raiser sets them.
struct LevelEventArgs {
    bool IsFirst = false;
    bool IsWin = false;
};

} // namespace Levels
