/*
 * Runs the gift ball screen from opening to the next step of the win sequence. BeforeOpen resets
 * the state and picks a ball, RewardedResult grants it after a watched advertisement, and Update
 * then times the glow, the tap and the automatic close. _sinceGiven is the clock they share:
 * negative while nothing has been given, seconds since the gift after that.
 */
#include "screens/RewardedBallPanel.h"

#include "economy/ShoppingService.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/UiAnimator.h"
#include "screens/GameFlowController.h"
#include "screens/PanelsController.h"
#include "screens/ScreenServices.h"
#include "screens/VictoryPanel.h"
#include "screens/controls/GenericRewardButton.h"
#include "screens/elements/UiBurst.h"

#include <algorithm>

namespace Screens {

void RewardedBallPanel::SetParts(Parts parts) {
    _parts = parts;
    if (_parts.takeText) _parts.takeText->SetActive(false);
    // Subscribed once and kept when the panel closes, unlike the two button listeners, so
    // RewardedResult has to check for itself that the panel is open.
    if (_parts.genericRewardButton && !_result)
        _result = _parts.genericRewardButton->OnResult.Subscribe([this](bool watched) { RewardedResult(watched); });
}

void RewardedBallPanel::BeforeOpen() {
    if (_parts.animator) _parts.animator->Play("ScaleFlash_Idle_Start");
    if (_parts.takeText) _parts.takeText->SetActive(false);
    if (_parts.closeButton) _parts.closeButton->Object().SetActive(true);
    if (_parts.watchRewarded) _parts.watchRewarded->SetActive(true);
    if (_parts.tapToClose) _parts.tapToClose->Object().SetActive(false);
    if (_parts.backgroundEffect) _parts.backgroundEffect->SetTint({1, 1, 1, 0});
    // Reset before the ball is picked, because GetRandomBall may set _closeNow and a later reset
    // would lose it.
    _recieved = _given = _closeNow = false;
    _sinceGiven = -1.0f;
    GetRandomBall();
}

void RewardedBallPanel::GetRandomBall() {
    _ballName = _services.randomBall ? _services.randomBall() : std::string();
    // No ball results when there is no picker, no shop, an empty name or a name the shop does not
    // know.
    const Economy::BallItem* ball =
        _ballName.empty() || !_services.shopping ? nullptr : _services.shopping->GetBall(_ballName);
    if (!ball) {
        // Nothing left to offer: the screen gives way to the victory screen on its next frame.
        _ballName.clear();
        _closeNow = true;
        return;
    }
    if (_parts.iconImage) _parts.iconImage->SetTexture(ball->Image());
}

void RewardedBallPanel::OnOpen() {
    if (_parts.closeButton && !_close) _close = _parts.closeButton->AddListener([this] { CloseSelf(CLOSE_DELAY); });
    if (_parts.tapToClose && !_tap) _tap = _parts.tapToClose->AddListener([this] {
        if (_recieved) CloseSelf();
    });
}

void RewardedBallPanel::RewardedResult(bool watched) {
    // _given keeps a second result from granting the ball twice in one opening.
    if (!watched || !_isOpen || _given || _ballName.empty()) return;
    _given = true;
    // Granted before the flush that follows, so that the ball is part of what is saved.
    if (_services.shopping) _services.shopping->PresentBall(_ballName);
    // A reward of an advertisement is made durable at once.
    if (_services.saves) _services.saves->Flush();
    OnBallGiven.Raise(_ballName);
    if (_parts.animator) _parts.animator->SetTrigger("Flash");
    if (_parts.takeText) _parts.takeText->SetActive(true);
    if (_parts.closeButton) _parts.closeButton->Object().SetActive(false);
    if (_parts.watchRewarded) _parts.watchRewarded->SetActive(false);
    if (_parts.particleSystem) _parts.particleSystem->Play();
    // Starts the clock; Update does nothing with it while it is negative.
    _sinceGiven = 0.0f;
}

void RewardedBallPanel::Update() {
    if (_closeNow) {
        _closeNow = false;
        CloseSelf();
        return;
    }
    if (_sinceGiven < 0.0f || !_isOpen) return;
    _sinceGiven += GetEngine().GetTime().deltaTime;
    // The glow's alpha grows in a straight line and stops at 1: 0.15 seconds after the gift it is
    // 0.15 / 0.3 = 0.5.
    if (_parts.backgroundEffect)
        _parts.backgroundEffect->SetTint({1, 1, 1, std::min(_sinceGiven / GLOW_SECONDS, 1.0f)});
    // Taps count from half a second on, so a press made as the gift appears does not close the
    // screen.
    if (!_recieved && _sinceGiven >= TAP_AFTER) {
        _recieved = true;
        if (_parts.tapToClose) _parts.tapToClose->Object().SetActive(true);
    }
    if (_sinceGiven >= CLOSE_AFTER) {
        _recieved = false;
        CloseSelf();
    }
}

void RewardedBallPanel::CloseSelf(float delay) {
    // A request that comes when the panel is no longer open is dropped.
    if (!_isOpen) return;
    if (_services.panels)
        _services.panels->Close<RewardedBallPanel>(delay);
    else
        Close(delay);
}

void RewardedBallPanel::OnClosing() {
    if (_parts.closeButton) _parts.closeButton->RemoveListener(_close);
    if (_parts.tapToClose) _parts.tapToClose->RemoveListener(_tap);
    // Zeroed so that the next OnOpen attaches the buttons again.
    _close = _tap = 0;
    _recieved = false;
    _sinceGiven = -1.0f;
}

// Reached whether the ball was taken, declined or not available. The flow controller is told which
// step is done; only without one is the victory screen opened from here.
void RewardedBallPanel::OnClose() {
    // The rest of the win sequence (the chest, the special present), then the victory screen.
    if (_services.flowController)
        _services.flowController->WinStepDone(GameFlowController::WinStep::GiftBall);
    else if (_services.panels)
        _services.panels->Open<VictoryPanel>();
}

} // namespace Screens
