/*
 * Hands a stored speed multiplier to an animator once, in Start; a Setup call after that changes
 * the stored values but not the animator.
 */
#include "playfield/SpeedConfigurator.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/UiAnimator.h"

namespace Playfield {

void SpeedConfigurator::Setup(float speedMult, Platform::UiAnimator* animator) {
    _speedMult = speedMult;
    _animator = animator;
}

void SpeedConfigurator::Start() {
    if (!_animator) _animator = Object().GetComponentInChildren<Platform::UiAnimator>(true);
    if (_animator) _animator->SetFloat(SpeedParameter, _speedMult);
}

} // namespace Playfield
