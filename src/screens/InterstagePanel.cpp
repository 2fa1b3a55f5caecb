#include "screens/InterstagePanel.h"

#include "levels/GameFlowService.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "remote/RemoteSettingsHandler.h"
#include "screens/PanelsController.h"
#include "screens/ScreenServices.h"
#include "sound/SoundManager.h"

namespace Screens {

float InterstagePanel::RemoteDelay() const {
    return _services.remote ? _services.remote->InterstageDelay() : 0.0f;
}

void InterstagePanel::OnOpening() {
    _timer = 0.0f;
    _switching = false;
    _opened = true;
    interstageDelay = RemoteDelay();
    Group().SetBlocksRaycasts(true);
    if (_parts.skipButton && !_skip) {
        _skip = _parts.skipButton->AddListener([this] {
            if (_services.sound) _services.sound->PlaySound("button");
            Proceed();
        });
    }
    if (_parts.tapText) _tapPulse.Start(GetEngine(), *_parts.tapText);
}

void InterstagePanel::Update() {
    if (!_opened || _switching) return;
    _timer += GetEngine().GetTime().deltaTime;
    // Read every frame: a remote update while the screen is up applies at once.
    if (_timer > RemoteDelay()) {
        _switching = true;
        Proceed();
    }
}

void InterstagePanel::Proceed() {
    // A tap and the timer in the same frame, or a tap during the fade-out, must not switch twice.
    if (!_opened) return;
    _switching = true;
    _opened = false;
    if (_services.flow) _services.flow->StartNextStage();
    _switching = false;
    if (_services.panels)
        _services.panels->Close<InterstagePanel>();
    else
        Close();
}

void InterstagePanel::OnClosing() {
    // The fade-out must not keep swallowing the first press on the next stage.
    Group().SetBlocksRaycasts(false);
    if (_parts.skipButton && _skip) _parts.skipButton->RemoveListener(_skip);
    _skip = 0;
}

} // namespace Screens
