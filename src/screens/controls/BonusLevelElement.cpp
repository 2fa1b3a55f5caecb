/*
 * Gives one circle of the path its look by switching the number, ring and present objects on and
 * off. Setup sets the base look and the flags, ConvertToThreeDots may then go over it, and Fade
 * animates the ring alone. Each part may be null and is then skipped.
 */
#include "screens/controls/BonusLevelElement.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <string>

namespace Screens::Controls {

namespace {
Platform::Color PassedColor() {
    return Platform::Color(1, 1, 1, BonusLevelElement::PASSED_ALPHA);
}
} // namespace

void BonusLevelElement::Setup(int levelNumber, bool isCurrent, bool isBonus, bool isPassed) {
    _levelNumber = levelNumber;
    _isCurrent = isCurrent;
    _isBonus = isBonus;
    _isPassed = isPassed;
    _isThreeDots = false;
    if (_parts.bonusText) {
        _parts.bonusText->SetText(std::to_string(levelNumber));
        _parts.bonusText->Object().SetActive(!isBonus);
    }
    if (_parts.roundImage) {
        _parts.roundImage->Object().SetActive(!isBonus);
        _parts.roundImage->SetTint(isPassed ? PassedColor() : Platform::Color::White());
    }
    if (_parts.presentImage) _parts.presentImage->SetActive(isBonus);
}

// Level number and flags other than _isThreeDots are kept, so the circle can still be looked up by
// its number. The next Setup brings the normal look back.
void BonusLevelElement::ConvertToThreeDots() {
    _isThreeDots = true;
    if (_parts.bonusText) {
        _parts.bonusText->Object().SetActive(true);
        _parts.bonusText->SetText("...");
    }
    if (_parts.roundImage) _parts.roundImage->Object().SetActive(true);
    if (_parts.presentImage) _parts.presentImage->SetActive(false);
}

void BonusLevelElement::Fade() {
    Platform::Image* ring = _parts.roundImage;
    if (!ring) return;
    // Two fades at once would both write the ring's alpha. White is set first because Setup may
    // already have given the ring its passed tint, which would leave nothing to fade.
    _fade.Kill();
    ring->SetTint(Platform::Color::White());
    _fade = GetEngine()
                .Tweens()
                .To<float>([ring] { return ring->Tint().a; },
                           [ring](float a) {
                               Platform::Color c = ring->Tint();
                               c.a = a;
                               ring->SetTint(c);
                           },
                           PASSED_ALPHA, FADE_SECONDS)
                .SetTarget(Platform::TweenTarget{this, Object().Lifetime()});
}

} // namespace Screens::Controls
