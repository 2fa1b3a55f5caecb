#include "screens/GameFlowController.h"

#include "levels/GameFlowService.h"
#include "screens/ScreenServices.h"

namespace Screens {

void GameFlowController::Proceed() {
    if (_services.flow) _services.flow->StartNextLevel();
}

void GameFlowController::TryAgain() {}

void GameFlowController::SwitchStage() {
    if (_services.flow) _services.flow->StartNextStage();
}

} // namespace Screens
