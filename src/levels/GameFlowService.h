#pragma once

#include "platform/core/Event.h"

namespace Levels {

// The game flow: turns the grid's verdicts into events and level changes. Its presence tells the
// play field that the game is playing rather than being edited. (The level changes behind each
// verdict join with the level service.)
class GameFlowService {
public:
    GameFlowService() = default;
    GameFlowService(const GameFlowService&) = delete;
    GameFlowService& operator=(const GameFlowService&) = delete;

    // The verdicts of a judged throw; each raises its event.
    void StageWin();
    void NextTry();
    void StageLoose();

    Platform::Event<> OnStageWin;
    Platform::Event<> OnNextTry;
    Platform::Event<> OnStageLoose;

    int StageWins() const { return _wins; }
    int NextTries() const { return _nextTries; }
    int StageLosses() const { return _losses; }

private:
    int _wins = 0;
    int _nextTries = 0;
    int _losses = 0;
};

} // namespace Levels
