/*
 * Plays the gift opening as a timeline on one clock, _opentime. OnOpening zeroes the clock and the
 * one-shot flags; Update then adds the frame time, fires the lid, gift and dimming steps as their
 * moments pass, and works out opacities and the lid's position afresh from the clock. The timeout
 * or a tap closes the screen, with _closing letting one of them through. OnClosing hands out a
 * gift not yet given, and OnClose removes the picture and puts the box back as it was.
 */
#include "screens/PresentPanel.h"

#include "economy/CrystalService.h"
#include "economy/presents/PresentBase.h"
#include "economy/presents/PresentService.h"
#include "integration/IntegrationService.h"
#include "levels/GameFlowService.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/Ease.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiAnimator.h"
#include "screens/PanelsController.h"
#include "screens/ScreenServices.h"
#include "screens/elements/UiBurst.h"
#include "sound/SoundManager.h"

#include <algorithm>

namespace Screens {

namespace {
// t is not clamped here; callers cap it at 1 where the clock can run past the end.
Platform::Color Lerp(Platform::Color a, Platform::Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
Platform::Vector2 Lerp(Platform::Vector2 a, Platform::Vector2 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}
} // namespace

void PresentPanel::OnOpening() {
    if (_services.sound) _services.sound->PlaySound("rewardOpen");
    if (_parts.presentAnimator) _parts.presentAnimator->SetTrigger("Open");
    // Read before Update moves the lid: the flight starts from this position and OnClose puts the
    // lid back there.
    if (_parts.presentTop) _topPos = _parts.presentTop->AnchoredPosition();
    SetGlow(_hideColor);
    if (_parts.fadeGroup) _parts.fadeGroup->SetAlpha(1.0f);
    _opentime = 0.0f;
    _closing = _topOpened = _given = _faded = false;
    _present = nullptr;
    // A subscription still held is kept, so that one tap does not call Tapped twice.
    if (_parts.presentButton && !_tap) _tap = _parts.presentButton->AddListener([this] { Tapped(); });
}

void PresentPanel::Update() {
    const float dt = GetEngine().GetTime().deltaTime;
    _opentime += dt;
    _raysAngle -= rotationSpeed * dt;
    // A long frame can pass several marks at once: after a jump from 0.2 s to 1.1 s all three
    // steps run here, in this order.
    if (!_topOpened && _opentime >= OPEN_TOP_AT) OpenTop();
    if (!_given && _opentime >= SHOW_AT) ShowPresent();
    if (!_faded && _opentime >= FADE_AT) FadePresent();

    if (_topOpened) {
        const float t = _opentime - OPEN_TOP_AT;
        // Opaque over a second, then half see-through over the next once the box has dimmed.
        const Platform::Color glow = !_faded ? Lerp(_hideColor, _showColor, std::min(t, 1.0f))
                                             : Lerp(_showColor, _fadeColor, std::min(_opentime - FADE_AT, 1.0f));
        SetGlow(glow);
        if (_parts.presentTop) {
            const Platform::Vector2 flown = _topPos + LID_FLIGHT;
            // The first second eases out to LID_FLIGHT, then the lid drifts evenly towards
            // LID_DRIFT over ten more. At 3.8 s t is 3.5, a quarter of the drift, so the lid
            // stands at (-252.5, 305) from its rest.
            const Platform::Vector2 pos =
                t < 1.0f ? Lerp(_topPos, flown, Platform::EaseFunction(Platform::Ease::OutExpo, t))
                         : Lerp(flown, _topPos + LID_DRIFT, std::min((t - 1.0f) / 10.0f, 1.0f));
            _parts.presentTop->SetAnchoredPosition(pos);
        }
    }
    if (_faded && _parts.fadeGroup)
        _parts.fadeGroup->SetAlpha(
            1.0f - 0.5f * Platform::EaseFunction(Platform::Ease::OutQuart, std::min(_opentime - FADE_AT, 1.0f)));
    if (_presentGroup) _presentGroup->SetAlpha(std::min((_opentime - SHOW_AT) / 1.0f, 1.0f));

    if (_opentime > CLOSE_AFTER && !_closing) {
        // Shared with Tapped, so one opening sends one Close; a second would take another entry
        // for this screen out of the controller's record.
        _closing = true;
        if (_services.panels) _services.panels->Close<PresentPanel>();
    }
}

void PresentPanel::OpenTop() {
    _topOpened = true;
    if (_parts.particles) _parts.particles->Play();
}

void PresentPanel::ShowPresent() {
    // Set before the early returns, so the gift is tried once per opening, whether Update or
    // OnClosing gets here first.
    _given = true;
    Economy::Presents::PresentService* service = _services.presents;
    if (!service) return;
    // Sent ahead of GiftPresent, so the figures are read before this gift is handed out. The level
    // is the passed count plus one, or 1 without a flow service.
    if (_services.integration)
        _services.integration->OpenGift(service->PresentsGifted(), static_cast<float>(service->MinutesFromLast()),
                                        (_services.flow ? _services.flow->LevelsPassed() : 0) + 1,
                                        _services.crystals ? _services.crystals->CollectedCount() : 0);
    _present = service->GiftPresent();
    // The gift has been handed out by now; if the screen is not open, its picture alone is
    // skipped.
    if (!_present || !_parts.presentCenter || !_isOpen) return;
    Economy::Presents::PresentBase::DestroyPrefab(GetEngine(), _instantiatedPresent);
    _instantiatedPresent = _present->InstantiatePrefab(GetEngine(), _parts.presentCenter->Object());
    if (!_instantiatedPresent) return;
    _presentGroup = _instantiatedPresent->GetComponent<Platform::CanvasGroup>();
    if (!_presentGroup) _presentGroup = &_instantiatedPresent->AddComponent<Platform::CanvasGroup>();
    _presentGroup->SetAlpha(0.0f);
}

void PresentPanel::FadePresent() {
    _faded = true;
}

void PresentPanel::Tapped() {
    // A tap at 0.6 s is accepted although the gift is due at 0.8 s; OnClosing then gives it.
    if (_opentime <= TAP_AFTER || _closing) return;
    _closing = true;
    if (_services.panels)
        _services.panels->Close<PresentPanel>(CLOSE_DELAY);
    else
        Close(CLOSE_DELAY);
}

void PresentPanel::OnClosing() {
    if (_parts.presentButton && _tap) _parts.presentButton->RemoveListener(_tap);
    _tap = 0;
    // Closed before the present came out: it is the player's all the same.
    if (!_given) ShowPresent();
}

void PresentPanel::OnClose() {
    Economy::Presents::PresentBase::DestroyPrefab(GetEngine(), _instantiatedPresent);
    _presentGroup = nullptr;
    if (_parts.presentAnimator) _parts.presentAnimator->SetTrigger("Close");
    if (_parts.presentTop) _parts.presentTop->SetAnchoredPosition(_topPos);
    if (_parts.fadeGroup) _parts.fadeGroup->SetAlpha(1.0f);
    SetGlow(_hideColor);
}

void PresentPanel::SetGlow(Platform::Color color) {
    // The glow keeps its own colour; the fades move its opacity.
    if (_parts.glow) _parts.glow->SetTint(color);
}

} // namespace Screens
