#pragma once

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/MemoryPool.h"
#include "platform/core/Vector3.h"

namespace Platform {
class MeshRenderer;
class ParticleSystem;
} // namespace Platform

namespace Economy {
class CrystalService;
}
namespace Sound {
class ISoundManager;
}

namespace Playfield {

// A crystal on the table, collected by the ball or by falling dominoes. Pooled.
class Crystal : public Platform::Component {
public:
    // Its collaborators, from the factory that makes it.
    void Init(Economy::CrystalService& crystalService, Sound::ISoundManager& soundManager) {
        _crystalService = &crystalService;
        _soundManager = &soundManager;
    }
    void OnSpawned(Platform::Vector3 position, Platform::Color color, Platform::Transform& root,
                   Platform::MemoryPool<Crystal>& pool);
    void OnDespawned();
    void Dispose();
    // The editing tool's placement: the same bookkeeping without Reset, and without collaborators (a
    // crystal of the editing tool is never collected).
    void Construct(Platform::Vector3 position, Platform::Color color, Platform::Transform& root);
    void Reset();
    // Picked up by the ball or a falling domino; once until the next Reset.
    void Collect();
    bool IsCollected() const { return _isCollected; }

    static constexpr float COLLECT_TIME = 0.8f;
    static constexpr const char* ShineState = "CrystalShineGlow";

    void Start() override;
    void OnDestroy() override;
    Platform::Color Color() const { return _color; }

    void SetParts(Platform::MeshRenderer* renderer, Platform::MeshRenderer* shadow,
                  Platform::SceneObject* light, Platform::ParticleSystem* system) {
        _renderer = renderer;
        _shadow = shadow;
        _light = light;
        _system = system;
    }

protected:
    void Place(Platform::Vector3 position, Platform::Color color, Platform::Transform& root);

    Platform::ParticleSystem* _system = nullptr;
    Platform::MeshRenderer* _renderer = nullptr;
    Platform::MeshRenderer* _shadow = nullptr;
    Platform::SceneObject* _light = nullptr;
    Platform::Vector3 _initialPos;
    Platform::Vector3 _initialScale{1, 1, 1};
    Platform::Color _color;
    bool _isCollected = false;
    Economy::CrystalService* _crystalService = nullptr;
    Platform::MemoryPool<Crystal>* _pool = nullptr;
    Sound::ISoundManager* _soundManager = nullptr;
};

} // namespace Playfield
