#pragma once

#include "platform/core/Color.h"
#include "platform/core/Vector3.h"
#include "platform/tween/Tween.h"
#include "playfield/Obstacle.h"

namespace Platform {
class Material;
class MeshRenderer;
class ParticleSystem;
class Transform;
} // namespace Platform
namespace Economy {
class KeysService;
}
namespace Sound {
class ISoundManager;
}

namespace Playfield {

// A key on the table: bobs and glows while it waits, and counts towards the reward chest once when
// the ball or a falling domino touches it.
class Key : public Obstacle {
public:
    static constexpr float BOB_HEIGHT = 0.2f;
    static constexpr float IDLE_TIME = 2.0f;
    static constexpr float HIDE_SCALE_TIME = 0.8f;
    static constexpr float HIDE_COLOR_TIME = 0.5f;
    static constexpr float HIDE_GLOW_TIME = 0.3f;
    static constexpr float EMISSION_PEAK = 2.0f;

    // Its collaborators, from the factory that makes it.
    void Init(Economy::KeysService& keysService, Sound::ISoundManager& soundManager) {
        _keysService = &keysService;
        _soundManager = &soundManager;
    }
    // The template's parts; the key takes its start state from them and starts its idle animations.
    void SetParts(Platform::Transform* mesh, Platform::MeshRenderer* renderer, Platform::MeshRenderer* glow,
                  Platform::ParticleSystem* collectBurst, Platform::ParticleSystem* idleSparkle);

    void Activate(std::string_view tag) override;
    // The first call after creation changes nothing; later calls put the key back, without its glow
    // and emission animations.
    void Reset() override;

    bool IsCollected() const { return _isCollected; }
    float EmissionMult() const { return _emissionMult; }
    Platform::Material* MeshMaterial() const { return _material; }
    Platform::Material* GlowMaterial() const { return _glowMaterial; }
    Platform::Transform* MeshTransform() const { return meshTransform; }

    void OnDestroy() override;

private:
    void Hide();
    void KillGlowAnimations();

    Platform::Transform* meshTransform = nullptr;
    Platform::ParticleSystem* collectParticles = nullptr;
    Platform::ParticleSystem* particles = nullptr;
    Platform::MeshRenderer* glowRenderer = nullptr;
    Platform::Material* _material = nullptr;
    Platform::Material* _glowMaterial = nullptr;
    Platform::MeshRenderer* _renderer = nullptr;
    Platform::Color _showColor{1, 1, 1, 1};
    Platform::Color _hideColor{1, 1, 1, 0};
    Platform::Color _fadeColor{1, 1, 1, 0.5f};
    Platform::Vector3 _startScale{1, 1, 1};
    Platform::Tween _glowTween, _emissionTween, _positionTween;
    Platform::Vector3 _startPos;
    Platform::Color _startEmission;
    float _emissionMult = 1.0f;
    bool _isCollected = false;
    bool _secondReset = false;
    Economy::KeysService* _keysService = nullptr;
    Sound::ISoundManager* _soundManager = nullptr;
};

} // namespace Playfield
