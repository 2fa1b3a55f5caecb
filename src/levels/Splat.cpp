/*
 * Awake stores the material and the full size, and each enabling then sets the mark back to tiny
 * and transparent before starting two tweens, one for size and one for colour. The target colour
 * is read when the tween is made, so SetPaint has to come before the object is activated.
 */
#include "levels/Splat.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/TweenManager.h"

namespace Levels {

void Splat::Awake() {
    // A material of its own: every mark fades on its own.
    _material = &_renderer->material();
    _material->SetColor(_hideColor);
    _startScale = GetTransform().LocalScale();
}

void Splat::OnEnable() {
    Platform::Transform* t = &GetTransform();
    Platform::Material* m = _material;
    t->SetLocalScale(Platform::Vector3{1, 1, 1} * 0.001f);
    // A mark placed again fades in again.
    m->SetColor(_hideColor);
    const Platform::TweenTarget target{this, Object().Lifetime()};
    Platform::TweenManager& tweens = GetEngine().Tweens();
    // A showing cut short may have left its tweens running, and old and new would write the same
    // values.
    _grow.Kill();
    _colour.Kill();
    _grow = tweens
                .To<Platform::Vector3>([t] { return t->LocalScale(); },
                                       [t](Platform::Vector3 s) { t->SetLocalScale(s); }, _startScale,
                                       SHOW_SECONDS)
                .SetTarget(target);
    _colour = tweens
                  .To<Platform::Color>([m] { return m->GetColor(); },
                                       [m](Platform::Color c) { m->SetColor(c); }, _showColor, SHOW_SECONDS)
                  .SetTarget(target);
}

Platform::Color Splat::CurrentColor() const {
    // Until Awake has run there is no material to ask.
    return _material ? _material->GetColor() : _hideColor;
}

} // namespace Levels
