/*
 * Draws the aiming preview with two line renderers, one up to the first obstacle and one for the
 * bounce. Awake gives both lines their two points and hides them; Update then asks the indicator
 * on each frame whether a ball is being aimed. While it is, Simulate casts a sphere along the
 * aimed direction and places and colours the lines. SetParts and Init supply the pointers, which
 * are held but not owned.
 */
#include "ball/TrajectorySimulation.h"

#include "ball/ClickBall.h"
#include "ball/DirectionIndicator.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/render/LineRenderer.h"
#include "remote/RemoteSettingsHandler.h"

#include <algorithm>

namespace Ball {

using Platform::Vector3;

namespace {
Platform::Color WithAlpha(Platform::Color c, float a) {
    c.a = a;
    return c;
}
bool StopsBounce(const Platform::SceneObject& o) {
    return o.CompareTag("domino") || o.CompareTag("bomb") || o.CompareTag("key") ||
           o.CompareTag("movingWall");
}
} // namespace

void TrajectorySimulation::SetParts(Platform::LineRenderer* first, Platform::LineRenderer* second,
                                    DirectionIndicator* owner, PowerCurve curve) {
    firstLine = first;
    secondLine = second;
    _indicator = owner;
    _trajectoryCurve = std::move(curve);
}

void TrajectorySimulation::Init(const Remote::RemoteSettingsHandler* settings) {
    _settings = settings;
    const float width = settings ? settings->TrajectoryWidth() : 0.1f;
    for (Platform::LineRenderer* line : {firstLine, secondLine})
        if (line) line->SetWidth(width);
}

void TrajectorySimulation::Awake() {
    // Simulate writes points 0 and 1, so each line needs at least two.
    for (Platform::LineRenderer* line : {firstLine, secondLine})
        if (line && line->PositionCount() < 2) line->SetPositionCount(2);
    ShowLines(false);
}

void TrajectorySimulation::ShowLines(bool on) {
    for (Platform::LineRenderer* line : {firstLine, secondLine})
        if (line) line->SetEnabled(on);
}

void TrajectorySimulation::Update() {
    ClickBall* ball = _indicator ? _indicator->CurrentBall() : nullptr;
    // Simulate uses the ball, the indicator and the settings unchecked, so all of them are tested
    // here.
    const bool aiming = ball && !ball->IsFired() && _indicator->Showed() && _settings;
    ShowLines(aiming);
    if (aiming) Simulate();
}

void TrajectorySimulation::Simulate() {
    ClickBall& ball = *_indicator->CurrentBall();
    const Vector3 s = ball.StartPoint();
    const Vector3 dir = s - ball.ScreenToPlaneSpace();
    if (dir.SqrMagnitude() < 1e-12f) return; // no direction yet: keep the last picture
    const float d = _indicator->GetDistance();
    const float max = _settings->IndicatorMaximum(), min = _settings->IndicatorMinimum();
    const float L = _settings->TrajectoryLength();

    const float r = ball.ColliderRadius() * ball.GetTransform().LocalScale().x;
    Platform::PhysicsScene& physics = GetEngine().Physics();
    const std::uint32_t mask = physics.Layers().AllBut("Crystal");
    const float reach = d * L + 0.5f;
    // The curve is read at the share of the full reach, which is 1 at the maximum drag. With d =
    // 2, max = 4 and L = 5 the reach is 10.5 of 20.5, so it is read at about 0.51.
    const float length = reach * _trajectoryCurve.Evaluate(reach / (max * L + 0.5f));

    const Vector3 unit = dir.Normalized();
    Platform::PhysicsHit hit;
    if (!physics.SphereCast(s, r, unit, CAST_DISTANCE, mask, hit)) return;
    // Where the sphere's centre stops, a radius short of the surface it touches.
    const Vector3 h = s + unit * hit.distance;
    _hitObject = hit.collider;

    const float toHit = hit.distance;
    const Vector3 q = s + unit * std::min(0.5f, toHit);
    const Vector3 e = length < toHit ? s + unit * length : h;
    const float width = _settings->TrajectoryWidth();
    for (Platform::LineRenderer* line : {firstLine, secondLine})
        if (line) line->SetWidth(width);

    // Half of what the first line leaves over goes to the bounce. A length of 10 with a hit at 4
    // draws 3.5 and leaves 3.25; a line that ends before the hit leaves at most 0.25, under the
    // 0.55 limit, so no bounce shows.
    const float rest = std::min((length - Vector3::Distance(q, e)) * 0.5f, 56.0f);
    _bounceShown = rest > 0.55f && !(hit.collider && StopsBounce(hit.collider->Object()));
    // Overrides ShowLines, which has just switched both lines on.
    if (secondLine) secondLine->SetEnabled(_bounceShown);

    if (firstLine) {
        firstLine->SetPosition(0, q);
        firstLine->SetPosition(1, e);
    }
    if (secondLine) {
        const Vector3 bounce = Vector3::Reflect(unit, hit.normal).Normalized();
        secondLine->SetPosition(0, e);
        secondLine->SetPosition(1, h + bounce * std::max(rest, 0.5f));
    }

    // Invisible below the minimum drag, fully drawn at the maximum.
    const float a = max > min ? std::clamp((d - min) / (max - min), 0.0f, 1.0f) : (d >= min ? 1.0f : 0.0f);
    // With min 1 and max 5 a drag of 3 gives an alpha of 0.5.
    if (firstLine) {
        firstLine->SetStartColor(WithAlpha(_color, a));
        firstLine->SetEndColor(WithAlpha(_color, a));
    }
    if (secondLine) {
        secondLine->SetStartColor(WithAlpha(_color, a));
        secondLine->SetEndColor(WithAlpha(_color, 0.0f));
    }
}

} // namespace Ball
