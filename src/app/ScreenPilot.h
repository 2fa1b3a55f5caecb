#pragma once

#include "levels/LevelEventArgs.h"
#include "platform/core/Event.h"

namespace Levels {
struct Level;
}

namespace App {

class GameSession;

// What the player does between throws, for the autoplay: after a won stage the game moves on to the
// next stage, after a won level to the next level, after a lost stage the level starts again. While a
// screen waits for the player or the game is moving on, play is blocked (no throw).
//
// A screen of the game may move on by itself (the between-stages screen starts the next stage): the
// pilot then only waits. It acts itself when the flow has not moved on within MoveOnWait seconds.
class ScreenPilot {
public:
    // Game seconds the pilot waits for the game to move on by itself before it does so.
    static constexpr float MoveOnWait = 3.0f;
    // Game seconds between a lost stage and starting the level again.
    static constexpr float RetryWait = 1.0f;
    // Game seconds a change may take to finish (camera move, next ball) before the pilot gives up on it.
    static constexpr float ChangeTimeout = 10.0f;

    explicit ScreenPilot(GameSession& session);
    ~ScreenPilot();
    ScreenPilot(const ScreenPilot&) = delete;
    ScreenPilot& operator=(const ScreenPilot&) = delete;

    // Called every frame of play, before the frame runs.
    void Frame();
    // True while a screen waits for the player or a stage or level change is under way.
    bool BlocksPlay() const { return _step != Step::Idle; }

private:
    enum class Step {
        Idle,
        AfterStageWin, // waiting for the next stage to be started
        AfterLevelWin, // waiting for the next level to be started
        AfterLoss,     // waiting before the level starts again
        Changing,      // a stage or level change is under way
    };

    void Await(Step step);
    bool MovedOn() const;
    float Now() const;

    GameSession& _session;
    Step _step = Step::Idle;
    float _since = 0.0f;
    // Where play stood when the verdict came, to tell whether the game has moved on since.
    int _stage = 0;
    const Levels::Level* _level = nullptr;
    bool _changed = false; // OnStageChange or OnLevelChange came since the verdict
    Platform::Subscription _stageChanging = 0;
    Platform::Subscription _levelChanging = 0;
    Platform::Subscription _loose = 0;
    Platform::Subscription _stageChange = 0;
    Platform::Subscription _levelChange = 0;
};

} // namespace App
