#include "playfield/Crystal.h"

#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/tween/TweenManager.h"

namespace Grid {

void Crystal::Place(Platform::Vector3 position, Platform::Color color, Platform::Transform& root) {
    Object().SetParent(&root.Object(), true);
    GetTransform().SetPosition(position);
    _color = color;
    _initialPos = GetTransform().Position();
    _initialScale = GetTransform().LocalScale();
}

void Crystal::OnSpawned(Platform::Vector3 position, Platform::Color color, Platform::Transform& root,
                        Platform::MemoryPool<Crystal>& pool) {
    Place(position, color, root);
    _pool = &pool;
    Reset();
}

void Crystal::Construct(Platform::Vector3 position, Platform::Color color, Platform::Transform& root,
                        Services::CrystalService* crystalService, Sound::SoundManager* soundManager) {
    Place(position, color, root);
    _crystalService = crystalService;
    _soundManager = soundManager;
}

void Crystal::OnDespawned() {
    _pool = nullptr;
    Reset();
}

void Crystal::Dispose() {
    if (_pool) _pool->Despawn(*this);
}

void Crystal::Reset() {
    if (_system) _system->Stop();
    // A running collect animation finishes: its completion step hides the crystal, then we show it again.
    GetEngine().Tweens().KillTweensOf(&GetTransform(), true);
    if (_renderer) _renderer->SetEnabled(true);
    if (_shadow) _shadow->SetEnabled(true);
    GetTransform().SetLocalScale(_initialScale);
    _isCollected = false;
    if (_light) _light->SetActive(true);
}

} // namespace Grid
