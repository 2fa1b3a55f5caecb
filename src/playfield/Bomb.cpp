/*
 * Sets off a bomb once for the ball or a domino, pushes the dominoes around it away and plays the
 * effects. Init must come before the first Activate, which uses camera, sound and haptics
 * unchecked; the parts given to SetParts may each be null. Reset arms the bomb again and makes it
 * visible.
 */
#include "playfield/Bomb.h"

#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/services/IHaptics.h"
#include "playfield/IStageCamera.h"
#include "playfield/ParticleStarter.h"
#include "sound/ISoundManager.h"
#include "util/FloatExt.h"

namespace Playfield {

void Bomb::SetParts(const Parts& parts) {
    particles = parts.explosion;
    _renderer = parts.renderer;
    _glow = parts.glow;
    _secondGlow = parts.secondGlow;
    _sparks = parts.sparks;
    _explosionCenter = parts.explosionCenter;
}

void Bomb::Start() {
    if (_sparks) _sparks->Play();
}

void Bomb::SetVisible(bool visible) {
    for (Platform::MeshRenderer* r : {_renderer, _glow, _secondGlow})
        if (r) r->SetEnabled(visible);
}

void Bomb::Activate(std::string_view tag) {
    // A second touch is ignored until Reset, and a tag other than ball or domino leaves the bomb
    // armed.
    if (isActivated) return;
    const bool byBall = tag == ObstacleTouch::BALL;
    if (!byBall && tag != ObstacleTouch::DOMINO) return;
    if (particles) particles->Play();
    if (_sparks) {
        _sparks->Stop();
        _sparks->SetPlaybackSpeed(SPENT_SPARKS);
    }
    // Set before the blast, so a touch that the blast itself causes cannot set the bomb off again.
    isActivated = true;

    // Without a marked centre the bomb's own position is used.
    const Platform::Vector3 centre = (_explosionCenter ? *_explosionCenter : GetTransform()).Position();
    Platform::PhysicsScene& physics = GetEngine().Physics();
    _hits.clear();
    physics.OverlapSphere(centre, explosionRadius, Platform::PhysicsLayers::ALL_LAYERS, _hits);
    // Counted afresh for each blast; Reset leaves the last count standing.
    _lastPushed = 0;
    for (Platform::Collider* c : _hits) {
        // Standing dominoes only: the ones already down are left where they lie.
        if (!c->Object().CompareTag("domino")) continue;
        Platform::Rigidbody* body = c->AttachedRigidbody();
        if (!body) continue;
        body->AddExplosionForce(power, centre, explosionRadius);
        ++_lastPushed;
    }
    _haptics->HeavyImpact();
    SetVisible(false);
    // The ball shakes the camera harder than a domino: 0.15 against 0.08.
    _cameraService->Shake(byBall ? BALL_SHAKE : DOMINO_SHAKE, SHAKE_TIME, 1.0f);
    const float pan = Util::FloatExt::Map(GetTransform().Position().z, -4.0f, 4.0f, -1.0f, 1.0f);
    _soundManager->Crystall(pan);
    _soundManager->Bomb(pan);
}

void Bomb::Reset() {
    isActivated = false;
    SetVisible(true);
    if (_sparks) {
        _sparks->SetPlaybackSpeed(BURNING_SPARKS);
        _sparks->Play();
    }
}

} // namespace Playfield
