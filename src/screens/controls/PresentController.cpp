/*
 * Animates the gift and answers taps on it according to the present service. Start records the
 * picture's resting scale and position, from which the swing and the shake are measured. Each
 * Update first advances a running shake, then shows either the ready state or the countdown.
 * OpenPresent only starts the shake, by setting _flash to 0; Update moves it on and sets it back
 * to -1 at the end.
 */
#include "screens/controls/PresentController.h"

#include "economy/presents/PresentService.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/services/IHaptics.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/PanelsController.h"
#include "screens/PresentPanel.h"
#include "screens/ScreenServices.h"
#include "sound/SoundManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Screens::Controls {

// Negative input counts as 0. For example, 3599 gives "59m 59s" and 3725 gives "1h 02m", with the
// odd seconds dropped.
std::string PresentController::Countdown(std::int32_t seconds) {
    const std::int32_t s = std::max(seconds, 0);
    char text[32];
    if (s < 3600)
        std::snprintf(text, sizeof text, "%dm %02ds", s / 60, s % 60);
    else
        std::snprintf(text, sizeof text, "%dh %02dm", s / 3600, (s % 3600) / 60);
    return text;
}

void PresentController::Start() {
    if (_parts.presentImage) {
        _startScale = _parts.presentImage->GetTransform().LocalScale();
        _startPos = _parts.presentImage->AnchoredPosition();
    }
    if (_parts.presentButton) _parts.presentButton->SetInteractable(true);
}

void PresentController::Update() {
    Economy::Presents::PresentService* service = _services.presents;
    if (!service) return;
    const float dt = GetEngine().GetTime().deltaTime;
    // Stands before the ready check so that a shake still finishes if the present becomes ready
    // meanwhile.
    if (_flash >= 0.0f && _parts.presentImage) {
        // Right, left and back, SHAKES times, each leg SHAKE_STEP seconds, easing out.
        _flash += dt;
        const float leg = _flash / SHAKE_STEP;
        const int index = static_cast<int>(leg);
        float x = 0.0f;
        if (index < 3 * SHAKES) {
            const float targets[] = {SHAKE_DISTANCE, -SHAKE_DISTANCE, 0.0f};
            // Each leg starts where the one before ended. At _flash 0.075, leg is 1.5: index 1
            // goes from 14 to -14, f is 0.5 and eased about 0.866, so x is about -10.2.
            const float from = index % 3 == 0 ? 0.0f : targets[index % 3 - 1];
            const float f = leg - static_cast<float>(index);
            const float eased = std::sqrt(1.0f - (1.0f - f) * (1.0f - f)); // circular ease-out
            x = from + (targets[index % 3] - from) * eased;
        } else {
            // x is still 0 here, so the picture lands exactly on its resting position.
            _flash = -1.0f;
        }
        _parts.presentImage->SetAnchoredPosition({_startPos.x + x, _startPos.y});
    }

    if (service->IsPresentReady()) {
        StartReadyAnimation();
        if (_parts.collectImage) _parts.collectImage->SetActive(true);
        if (_parts.timer) _parts.timer->SetActive(false);
        _raysAngle -= rotationSpeed * dt;
        _animationTime += dt;
        if (_parts.presentImage) {
            // A swing that swells and settles every PUNCH_SECONDS.
            const float phase = std::fmod(_animationTime, PUNCH_SECONDS) / PUNCH_SECONDS;
            // At 1.25 s of the 5 the sine is 1 and the damping 0.75, so punch is 0.075 and the
            // gift stands at 107.5% of its scale. The damping nears 0 at the end, so the next
            // swing starts without a jump.
            const float punch = PUNCH * std::sin(phase * 6.2831853f) * (1.0f - phase);
            _parts.presentImage->GetTransform().SetLocalScale(_startScale * (1.0f + punch));
        }
        return;
    }
    StopReadyAnimation();
    const std::string text = Countdown(service->SecondsToNext());
    // _shown holds the last text written, so the label is touched only when the string changes.
    if (text != _shown && _parts.timeText) {
        _parts.timeText->SetText(text);
        _shown = text;
    }
    const bool zero = text == "0m 00s";
    if (_parts.collectImage) _parts.collectImage->SetActive(zero);
    if (_parts.timer) _parts.timer->SetActive(!zero);
}

void PresentController::StartReadyAnimation() {
    // Update calls this on every ready frame; without the guard _animationTime would keep
    // returning to 0 and the swing would never get going.
    if (_animated) return;
    _animated = true;
    _animationTime = 0.0f;
    if (_parts.light) _parts.light->SetActive(true);
}

void PresentController::StopReadyAnimation() {
    if (!_animated) return;
    _animated = false;
    if (_parts.light) _parts.light->SetActive(false);
    if (_parts.presentImage) _parts.presentImage->GetTransform().SetLocalScale(_startScale);
}

void PresentController::OpenPresent(PanelsController& panelsController) {
    Economy::Presents::PresentService* service = _services.presents;
    if (service && service->IsPresentReady()) {
        if (!panelsController.IsOpen<PresentPanel>()) panelsController.Open<PresentPanel>();
        return;
    }
    // A tap during a shake lets it play on instead of restarting it.
    if (_flash < 0.0f) _flash = 0.0f;
    if (_services.sound) _services.sound->PlaySound("error", 1);
    if (_services.haptics) _services.haptics->Play(Platform::HapticKind::ErrorNotification);
}

} // namespace Screens::Controls
