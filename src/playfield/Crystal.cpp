/*
 * Takes a crystal from its pool to the table, through its pick-up and back. OnSpawned places it,
 * remembers the pool and resets it; Collect runs once, pays out and shrinks it away; Reset undoes
 * that, on a restart as well as on the way back to the pool. Init must have run before Collect,
 * which uses both collaborators.
 */
#include "playfield/Crystal.h"

#include "economy/CrystalService.h"
#include "platform/core/Assert.h"
#include "platform/core/Engine.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/UiAnimator.h"
#include "sound/ISoundManager.h"
#include "util/FloatExt.h"

namespace Playfield {

void Crystal::Place(Platform::Vector3 position, Platform::Color color, Platform::Transform& root) {
    Object().SetParent(&root.Object(), true);
    GetTransform().SetPosition(position);
    _color = color;
    _initialPos = GetTransform().Position();
    // Read after the parenting and later restored by Reset, so the crystal must have its full size
    // here. A pooled one has it because OnDespawned resets it.
    _initialScale = GetTransform().LocalScale();
}

void Crystal::OnSpawned(Platform::Vector3 position, Platform::Color color, Platform::Transform& root,
                        Platform::MemoryPool<Crystal>& pool) {
    KREVOLT_ASSERT(_pool == nullptr, "a crystal is spawned while it is out of its pool");
    Place(position, color, root);
    _pool = &pool;
    Reset();
}

void Crystal::Construct(Platform::Vector3 position, Platform::Color color, Platform::Transform& root) {
    Place(position, color, root);
}

void Crystal::OnDespawned() {
    // Cleared so that the next spawn passes its assertion and a second Dispose does nothing.
    _pool = nullptr;
    Reset();
}

void Crystal::Dispose() {
    if (_pool) _pool->Despawn(*this);
}

void Crystal::Start() {
    // Each crystal starts its shine at its own point, so that they do not shine in step.
    std::vector<Platform::UiAnimator*> animators;
    Object().GetComponentsInChildren<Platform::UiAnimator>(animators, true);
    for (Platform::UiAnimator* animator : animators)
        animator->Play(ShineState, GetEngine().Random().Range(0.0f, 1.0f));
}

void Crystal::OnDestroy() {
    // Tweens hold pointers into the crystal's parts.
    Platform::TweenManager& tweens = GetEngine().Tweens();
    tweens.KillTweensOf(&GetTransform());
    if (_renderer) tweens.KillTweensOf(_renderer);
}

void Crystal::Collect() {
    if (_isCollected) return;
    // The stereo place follows the depth on the table: z = 1.665 gives a pan of 0.5.
    const float pan = Util::FloatExt::Map(GetTransform().Position().z, -3.33f, 3.33f, -1.0f, 1.0f);
    _soundManager->Crystall(pan);
    if (_system) _system->Play();
    // Set before the animation ends, so a second touch while the crystal shrinks pays nothing.
    _isCollected = true;
    _crystalService->CollectCrystal();
    Platform::Transform& t = GetTransform();
    // The transform is the tween's target, by which Reset and OnDestroy find it.
    GetEngine()
        .Tweens()
        .To<Platform::Vector3>([&t] { return t.LocalScale(); },
                               [&t](Platform::Vector3 v) { t.SetLocalScale(v); }, Platform::Vector3{},
                               COLLECT_TIME)
        .SetEase(Platform::Ease::OutBounce)
        .SetTarget(&t)
        .OnComplete([this] {
            if (_renderer) _renderer->SetEnabled(false);
            if (_shadow) _shadow->SetEnabled(false);
            if (_system) _system->Stop();
            if (_light) _light->SetActive(false);
        });
}

void Crystal::Reset() {
    if (_system) _system->Stop();
    // A running collect animation finishes: its completion step hides the crystal, then we show it again.
    GetEngine().Tweens().KillTweensOf(&GetTransform(), true);
    if (_renderer) _renderer->SetEnabled(true);
    if (_shadow) _shadow->SetEnabled(true);
    // Restored after the tween is finished, since finishing leaves the scale at zero.
    GetTransform().SetLocalScale(_initialScale);
    _isCollected = false;
    if (_light) _light->SetActive(true);
}

} // namespace Playfield
