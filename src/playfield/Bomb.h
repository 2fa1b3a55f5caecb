#pragma once

#include "playfield/Obstacle.h"

#include <vector>

namespace Platform {
class Collider;
class IHaptics;
class MeshRenderer;
class ParticleSystem;
class Transform;
} // namespace Platform
namespace Sound {
class ISoundManager;
}

namespace Playfield {

class IStageCamera;
class ParticleStarter;

// A bomb on the table: set off by the ball or a standing domino, it blasts the standing dominoes
// around it over, once until the next Reset.
class Bomb : public Obstacle {
public:
    static constexpr float BALL_SHAKE = 0.15f;
    static constexpr float DOMINO_SHAKE = 0.08f;
    static constexpr float SHAKE_TIME = 0.5f;
    static constexpr float BURNING_SPARKS = 1.0f;
    static constexpr float SPENT_SPARKS = 15.0f;

    // Its collaborators, from the factory that makes it.
    void Init(IStageCamera& cameraService, Sound::ISoundManager& soundManager, Platform::IHaptics& haptics) {
        _cameraService = &cameraService;
        _soundManager = &soundManager;
        _haptics = &haptics;
    }
    struct Parts {
        ParticleStarter* explosion = nullptr;
        Platform::MeshRenderer* renderer = nullptr;
        Platform::MeshRenderer* glow = nullptr;
        Platform::MeshRenderer* secondGlow = nullptr;
        Platform::ParticleSystem* sparks = nullptr;
        Platform::Transform* explosionCenter = nullptr;
    };
    void SetParts(const Parts& parts);

    float explosionRadius = 20.0f;
    float power = 10.0f;
    bool isActivated = false;

    void Activate(std::string_view tag) override;
    void Reset() override;
    void Start() override;

    // The dominoes the last explosion pushed.
    int LastPushed() const { return _lastPushed; }

private:
    void SetVisible(bool visible);

    ParticleStarter* particles = nullptr;
    Platform::MeshRenderer* _renderer = nullptr;
    Platform::MeshRenderer* _glow = nullptr;
    Platform::MeshRenderer* _secondGlow = nullptr;
    Platform::ParticleSystem* _sparks = nullptr;
    Platform::Transform* _explosionCenter = nullptr;
    IStageCamera* _cameraService = nullptr;
    Sound::ISoundManager* _soundManager = nullptr;
    Platform::IHaptics* _haptics = nullptr;
    std::vector<Platform::Collider*> _hits;
    int _lastPushed = 0;
};

} // namespace Playfield
