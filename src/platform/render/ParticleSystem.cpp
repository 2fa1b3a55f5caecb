/*
 * Simulates billboard particles on the CPU and writes them out as triangles. Simulate ages and
 * moves the living, then EmitOverCycle walks the cycle and calls Spawn for the rate and the
 * bursts; Submit turns each living particle into six vertices. Positions are stored in world or
 * object space as the settings say, and WorldPosition converts them for Bounds and Submit.
 * _emitting says that the cycle still spawns, while _playing stays set until the last particle is
 * gone.
 */
#include "platform/render/ParticleSystem.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/core/SceneObject.h"
#include "platform/render/RenderCollector.h"

#include <algorithm>
#include <cmath>

namespace Platform {

ParticleSystem::ParticleSystem() : ParticleSystem(Settings{}) {}

ParticleSystem::ParticleSystem(const Settings& settings) {
    SetCastShadows(false);
    SetReceiveShadows(false);
    SetSettings(settings);
}

void ParticleSystem::SetSettings(const Settings& settings) {
    _settings = settings;
    if (_settings.maxParticles < 0) {
        Log::Warning("particle system: negative particle limit; using 0");
        _settings.maxParticles = 0;
    }
    // Lowering the limit removes no living particle; Spawn just adds none until the count has
    // fallen below it.
    _particles.reserve(static_cast<size_t>(_settings.maxParticles));
}

void ParticleSystem::AddBurst(Burst burst) {
    if (_burstCount == MAX_BURSTS) {
        Log::Warning("particle system: too many bursts; ignored");
        return;
    }
    auto* end = _bursts.begin() + _burstCount;
    // Keeps the bursts sorted by time, because EmitOverCycle stops at the first one not yet due.
    // Equal times keep the order they were added in: a burst at 1 joining {0, 1, 2} goes to index
    // 2, and the last one moves up.
    auto* at = std::upper_bound(_bursts.begin(), end, burst,
                                [](const Burst& a, const Burst& b) { return a.time < b.time; });
    std::move_backward(at, end, end + 1);
    *at = burst;
    ++_burstCount;
}

void ParticleSystem::Awake() {
    if (_settings.playOnAwake) Play();
}

void ParticleSystem::Play() {
    if (_playing && _emitting) return;
    // After Stop(), while particles still live, _playing is still true: emission resumes and the
    // cycle time, next burst and leftover fraction carry on.
    if (!_playing) {
        _cycleTime = 0.0f;
        _nextBurst = 0;
        _emitAccumulator = 0.0f;
    }
    _playing = true;
    _emitting = true;
}

void ParticleSystem::Stop() {
    _emitting = false;
}

void ParticleSystem::Clear() {
    _particles.clear();
}

void ParticleSystem::Restart() {
    Clear();
    // Without this, Play() would keep the current place in the cycle.
    _playing = false;
    Play();
}

void ParticleSystem::Emit(int count) {
    Spawn(count);
}

void ParticleSystem::Spawn(int count) {
    if (count <= 0) return;
    IRandom& rng = GetEngine().Random();
    const Transform& t = GetTransform();
    const Quaternion rot = t.Rotation();
    // In local space a particle is stored relative to the object, so it gets neither origin nor
    // rotation here; WorldPosition applies the transform later.
    const Vector3 origin = _settings.space == Space::World ? t.Position() : Vector3{};
    for (int i = 0; i < count; ++i) {
        if (static_cast<int>(_particles.size()) >= _settings.maxParticles) return;
        Particle p;
        Vector3 dir;
        Vector3 offset;
        switch (_settings.shape) {
        case Shape::Point:
            dir = rng.InsideUnitSphere().Normalized();
            // A sample without a direction falls back to up, so the particle still leaves with its
            // start speed.
            if (dir.SqrMagnitude() == 0.0f) dir = Vector3::Up();
            break;
        case Shape::Sphere:
            dir = rng.InsideUnitSphere().Normalized();
            if (dir.SqrMagnitude() == 0.0f) dir = Vector3::Up();
            offset = dir * (_settings.shapeRadius * rng.Value());
            break;
        case Shape::Cone: {
            const float spread = std::tan(Mathf::Clamp(_settings.coneAngle, 0.0f, 89.0f) * Mathf::DEG_TO_RAD);
            const float a = rng.Range(0.0f, 2.0f * Mathf::PI);
            // The square root spreads points evenly over the disc: a random 0.25 gives r = 0.5,
            // and a disc of half the radius has a quarter of the area. The direction leans with r,
            // from straight ahead at the centre to the full cone angle at the rim.
            const float r = std::sqrt(rng.Value());
            const Vector3 local{std::cos(a) * r, std::sin(a) * r, 0.0f};
            offset = local * _settings.shapeRadius;
            dir = (Vector3{local.x * spread, local.y * spread, 1.0f}).Normalized();
            break;
        }
        }
        if (_settings.space == Space::World) {
            dir = rot * dir;
            offset = rot * offset;
        }
        p.position = origin + offset;
        p.velocity = dir * rng.Range(_settings.startSpeedMin, _settings.startSpeedMax);
        p.color = Color::Lerp(_settings.startColorA, _settings.startColorB, rng.Value());
        p.size = rng.Range(_settings.startSizeMin, _settings.startSizeMax);
        // Kept above zero because Submit divides the age by it.
        p.lifetime = std::max(0.001f, rng.Range(_settings.startLifetimeMin, _settings.startLifetimeMax));
        p.age = 0.0f;
        _particles.push_back(p);
    }
}

void ParticleSystem::Update() {
    Simulate(GetEngine().GetTime().deltaTime);
}

void ParticleSystem::Simulate(float dt) {
    dt *= _speed;
    if (dt <= 0.0f) return;
    // Age and move the living ones first so newborns start at their spawn point.
    const Vector3 gravity{0.0f, -9.81f * _settings.gravityModifier, 0.0f};
    // Clamped so that a long step halts a particle instead of reversing it: a drag of 2 over 0.75
    // s gives 1 - 1.5 = -0.5, taken as 0.
    const float keep = Mathf::Clamp01(1.0f - _settings.drag * dt);
    for (size_t i = 0; i < _particles.size();) {
        Particle& p = _particles[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last particle fills the gap and i stays put, so the moved one is aged on the
            // next pass. The order of particles is not kept.
            p = _particles.back();
            _particles.pop_back();
            continue;
        }
        p.velocity = (p.velocity + gravity * dt) * keep;
        p.position += p.velocity * dt;
        ++i;
    }
    if (_playing && _emitting) EmitOverCycle(dt);
    // Tested after emission, so particles spawned in the final step keep the system playing until
    // they die.
    if (!_emitting && _particles.empty()) _playing = false;
}

void ParticleSystem::EmitOverCycle(float dt) {
    float remaining = dt;
    // A frame longer than several cycles only replays a bounded number of them.
    for (int guard = 0; remaining > 0.0f && _emitting && guard < 64; ++guard) {
        // A step that crosses the end of the cycle is split there: 4.9 s into a 5 s cycle, a dt of
        // 0.3 is taken as 0.1 and then 0.2.
        const float step = std::min(remaining, std::max(_settings.duration - _cycleTime, 0.0f));
        _cycleTime += step;
        remaining -= step;
        _emitAccumulator += _settings.rateOverTime * step;
        const int n = static_cast<int>(_emitAccumulator);
        // The fraction waits for the next step: a rate of 10 over 0.25 s gives 2.5, so two spawn
        // and 0.5 is carried over.
        _emitAccumulator -= static_cast<float>(n);
        Spawn(n);
        while (_nextBurst < _burstCount && _bursts[static_cast<size_t>(_nextBurst)].time <= _cycleTime)
            Spawn(_bursts[static_cast<size_t>(_nextBurst++)].count);
        if (_cycleTime >= _settings.duration) {
            // A cycle of no length cannot advance, so it ends emission even when looping.
            if (_settings.looping && _settings.duration > 0.0f) {
                _cycleTime = 0.0f;
                _nextBurst = 0;
            } else {
                _emitting = false;
            }
        }
    }
}

Vector3 ParticleSystem::WorldPosition(const Particle& p) const {
    return _settings.space == Space::World ? p.position : GetTransform().TransformPoint(p.position);
}

Bounds ParticleSystem::Bounds() const {
    if (_particles.empty()) return {GetTransform().Position(), {}};
    Platform::Bounds b{WorldPosition(_particles[0]), {}};
    float maxSize = 0.0f;
    for (const Particle& p : _particles) {
        b.Encapsulate(WorldPosition(p));
        maxSize = std::max(maxSize, p.size);
    }
    b.extents += Vector3{maxSize, maxSize, maxSize} * 0.5f;
    return b;
}

void ParticleSystem::Submit(RenderCollector& collector) {
    if (_particles.empty()) return;
    const Material& mat = DrawMaterial(ShaderKind::Particle);
    const Color tint = DrawColor(mat);
    const Vector3 right = collector.CameraRight(), up = collector.CameraUp();
    // The whole system is one draw sorted by its object's position; particles are not sorted among
    // themselves.
    DynamicVertex* out = collector.AddDynamic(mat, static_cast<std::uint32_t>(_particles.size() * 6),
                                              GetTransform().Position());
    for (const Particle& p : _particles) {
        const float t = p.age / p.lifetime;
        // Half an edge, since the corners lie at the centre plus or minus r and u. A start size of
        // 2 with an end multiplier of 0 gives 2 * 0.5 * 0.5 = 0.5 at half its life.
        const float size = p.size * Mathf::LerpUnclamped(1.0f, _settings.endSizeMultiplier, t) * 0.5f;
        Color c = p.color * tint;
        c.a *= Mathf::LerpUnclamped(1.0f, _settings.endAlphaMultiplier, t);
        const Vector3 centre = WorldPosition(p);
        const Vector3 r = right * size, u = up * size;
        const Vector3 q[4] = {centre - r - u, centre + r - u, centre + r + u, centre - r + u};
        const float uv[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        for (int k : {0, 1, 2, 0, 2, 3})
            *out++ = {q[k].x, q[k].y, q[k].z, uv[k][0], uv[k][1], c.r, c.g, c.b, c.a};
    }
}

} // namespace Platform
