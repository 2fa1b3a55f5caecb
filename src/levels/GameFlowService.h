#pragma once

namespace Levels {

// The game flow: turns the grid's verdicts into events and level changes. Its presence tells the
// play field that the game is playing rather than being edited.
class GameFlowService {
public:
    GameFlowService() = default;
    GameFlowService(const GameFlowService&) = delete;
    GameFlowService& operator=(const GameFlowService&) = delete;
};

} // namespace Levels
