/*
 * Flies one lid piece out from its rest place while it rescales and fades, then puts it back
 * unseen so that the flight can be repeated. The first Explode records the rest position and
 * scale; later ones return to them first, so a flight cut short does not shift the next one's
 * start.
 */
#include "screens/reward/BoxPart.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace Screens::Reward {

void BoxPart::Awake() {
    _image.SetAlpha(0.0f);
}

void BoxPart::Rest() {
    auto* rect = Object().GetComponent<Platform::RectTransform>();
    if (rect) rect->SetAnchoredPosition(_restpos);
    GetTransform().SetLocalScale(_resetSale);
}

void BoxPart::Explode() {
    auto* rect = Object().GetComponent<Platform::RectTransform>();
    if (!rect) return;
    Platform::TweenManager& tweens = GetEngine().Tweens();
    // The three tweens below all have this piece as their target, so one call ends a flight still
    // running before Rest writes the same values.
    tweens.KillTweensOf(this);
    if (!_inited) {
        _inited = true;
        _restpos = rect->AnchoredPosition();
        _resetSale = GetTransform().LocalScale();
    } else {
        Rest();
    }
    _image.SetAlpha(1.0f);
    const Platform::TweenTarget owner{this, Object().Lifetime()};
    Platform::Transform* t = &GetTransform();
    Platform::Image* image = &_image;
    const Platform::Vector2 rest = _restpos;
    const Platform::Vector3 restScale = _resetSale;
    // With a rest place of (20, 0) and a direction of (100, 0), the piece ends at (120, 0) and
    // then jumps back to (20, 0).
    tweens
        .To<Platform::Vector2>([rect] { return rect->AnchoredPosition(); },
                               [rect](Platform::Vector2 p) { rect->SetAnchoredPosition(p); },
                               rest + _direction, FLIGHT_SECONDS)
        .SetEase(Platform::Ease::OutExpo)
        .SetTarget(owner)
        .OnComplete([rect, rest] { rect->SetAnchoredPosition(rest); });
    tweens
        .To<Platform::Vector3>([t] { return t->LocalScale(); },
                               [t](Platform::Vector3 s) { t->SetLocalScale(s); }, restScale * _endScale,
                               FLIGHT_SECONDS)
        .SetEase(Platform::Ease::OutBounce)
        .SetTarget(owner)
        .OnComplete([t, restScale] { t->SetLocalScale(restScale); });
    // Nothing restores the alpha afterwards: it ends at 0, which hides the jump back to rest made
    // by the other two tweens.
    tweens
        .To<float>([image] { return image->GetColor().a; }, [image](float a) { image->SetAlpha(a); }, 0.0f,
                   FLIGHT_SECONDS)
        .SetTarget(owner);
}

} // namespace Screens::Reward
