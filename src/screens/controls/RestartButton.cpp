/*
 * Turns a button press into a restart: report it, reload the level, perhaps open the start panel,
 * then tell listeners. A service that is null only skips its own step, so the later ones still
 * run.
 */
#include "screens/controls/RestartButton.h"

#include "economy/CrystalService.h"
#include "integration/IntegrationService.h"
#include "levels/GameFlowService.h"
#include "levels/LevelService.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "screens/PanelsController.h"
#include "screens/ScreenServices.h"
#include "screens/StartPanel.h"

namespace Screens::Controls {

void RestartButton::Awake() {
    _button = Object().GetComponent<Platform::Button>();
    if (_button) _click = _button->AddListener([this] { Press(); });
}

void RestartButton::OnDestroy() {
    if (_button) _button->RemoveListener(_click);
}

void RestartButton::Press() {
    Platform::Log::Dev("REPLAY");
    // Reported before the reload, so the crystal count is read before the level is loaded again;
    // without a crystal service it is 0.
    if (_services.integration)
        _services.integration->GameOverAction(Integration::GameOverAction::Restart,
                                              _services.crystals ? _services.crystals->CollectedCount() : 0);
    Levels::LevelService* levels = _services.levels;
    // A level loaded from outside the catalogue has no index to load again: it stays as it is.
    if (levels && levels->CurrentLevelIndex() >= 0) levels->GoToLevel(levels->CurrentLevelIndex());
    if (_services.flow && _services.flow->LevelsPassed() > 0 && _services.panels)
        _services.panels->Open<StartPanel>();
    // Raised last and on every press, even when no level was reloaded.
    OnRestarted.Raise();
}

} // namespace Screens::Controls
