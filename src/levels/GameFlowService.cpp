#include "levels/GameFlowService.h"

#include "platform/core/Log.h"

namespace Levels {

void GameFlowService::StageWin() {
    ++_wins;
    Platform::Log::Dev("stage win");
    OnStageWin.Raise();
}

void GameFlowService::NextTry() {
    ++_nextTries;
    Platform::Log::Dev("next try");
    OnNextTry.Raise();
}

void GameFlowService::StageLoose() {
    ++_losses;
    Platform::Log::Dev("stage loose");
    OnStageLoose.Raise();
}

} // namespace Levels
