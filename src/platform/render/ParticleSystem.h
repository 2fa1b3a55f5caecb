#pragma once

#include "platform/core/Color.h"
#include "platform/render/RenderComponent.h"

#include <array>
#include <vector>

namespace Platform {

// Camera-facing billboard particles from a continuous rate and timed bursts. Random choices come from the
// engine's random source, so a seeded run repeats exactly. Stop() ends emission and lets living particles
// finish; Clear() removes them; Restart() clears and plays from the beginning.
class ParticleSystem : public RenderComponent {
public:
    enum class Shape { Point, Sphere, Cone };
    enum class Space { World, Local };

    struct Burst {
        float time = 0.0f; // seconds into the cycle
        int count = 10;
    };

    struct Settings {
        float duration = 5.0f;
        bool looping = true;
        bool playOnAwake = true;
        int maxParticles = 1000;
        float startLifetimeMin = 1.0f, startLifetimeMax = 1.0f;
        float startSpeedMin = 5.0f, startSpeedMax = 5.0f;
        float startSizeMin = 1.0f, startSizeMax = 1.0f;
        Color startColorA = Color::White(); // each particle picks between A and B
        Color startColorB = Color::White();
        float gravityModifier = 0.0f; // times 9.81 down
        float drag = 0.0f;            // fraction of speed lost per second
        float rateOverTime = 10.0f;   // particles per second
        Shape shape = Shape::Cone;
        float shapeRadius = 0.5f;
        float coneAngle = 25.0f; // degrees round the object's forward
        Space space = Space::World;
        float endSizeMultiplier = 1.0f;  // size at the end of a life, times the start size
        float endAlphaMultiplier = 0.0f; // alpha at the end of a life, times the start alpha
    };

    static constexpr int MAX_BURSTS = 8;

    ParticleSystem();
    explicit ParticleSystem(const Settings& settings);

    Settings& Main() { return _settings; }
    const Settings& Main() const { return _settings; }
    // Reserves storage for the new maximum.
    void SetSettings(const Settings& settings);
    // Up to MAX_BURSTS; beyond that they are ignored with a warning.
    void AddBurst(Burst burst);
    void ClearBursts() { _burstCount = 0; }

    void Play();
    void Stop();
    void Clear();
    void Restart();
    // Spawns count particles now, whether playing or not.
    void Emit(int count);
    bool IsPlaying() const { return _playing; }
    bool IsEmitting() const { return _playing && _emitting; }
    bool IsAlive() const { return IsEmitting() || !_particles.empty(); }
    int ParticleCount() const { return static_cast<int>(_particles.size()); }
    float PlaybackSpeed() const { return _speed; }
    void SetPlaybackSpeed(float speed) { _speed = speed > 0.0f ? speed : 0.0f; }
    // Advances the simulation by dt seconds (times the playback speed); Update calls it with the frame delta.
    void Simulate(float dt);

    Platform::Bounds Bounds() const override;
    void Submit(RenderCollector& collector) override;
    void Awake() override;
    void Update() override;

private:
    struct Particle {
        Vector3 position;
        Vector3 velocity;
        Color color;
        float size;
        float age;
        float lifetime;
    };
    void Spawn(int count);
    void EmitOverCycle(float dt);
    Vector3 WorldPosition(const Particle& p) const;

    Settings _settings;
    std::array<Burst, MAX_BURSTS> _bursts{};
    int _burstCount = 0;
    std::vector<Particle> _particles;
    bool _playing = false;
    bool _emitting = false;
    float _cycleTime = 0.0f;
    float _emitAccumulator = 0.0f;
    float _speed = 1.0f;
    int _nextBurst = 0;
};

} // namespace Platform
