#pragma once

#include "ball/ClickBall.h"
#include "levels/GameFlowService.h"

#include <functional>
#include <string>
#include <utility>

namespace TestSupport {

// Hands every flow event to `note` as it is raised, by name, with "+win" and "+first" for the
// payloads that carry them. The subscriptions stay for the flow's lifetime.
inline void NoteFlowEvents(Levels::GameFlowService& flow, std::function<void(std::string)> note) {
    auto named = [note](const char* name) {
        return [note, name](const Levels::LevelEventArgs& e) {
            note(std::string(name) + (e.IsWin ? "+win" : "") + (e.IsFirst ? "+first" : ""));
        };
    };
    flow.OnLevelChanging.Subscribe(named("LevelChanging"));
    flow.OnStageChanging.Subscribe(named("StageChanging"));
    flow.OnLevelChange.Subscribe(named("LevelChange"));
    flow.OnStageChange.Subscribe(named("StageChange"));
    flow.OnLoose.Subscribe(named("Loose"));
    flow.OnTryAgain.Subscribe(named("TryAgain"));
    flow.OnBallFired.Subscribe(named("BallFired"));
    flow.OnNextTry.Subscribe([note] { note("NextTry"); });
    flow.OnBallSetted.Subscribe([note](Ball::ClickBall&) { note("BallSetted"); });
    flow.OnLevelFinished.Subscribe([note] { note("LevelFinished"); });
}

} // namespace TestSupport
