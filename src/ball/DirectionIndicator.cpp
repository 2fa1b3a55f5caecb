/*
 * Stretches a band between the ball and the pointer, measures its length and fades it in and out.
 * SetPoint keeps the raw pointer pixels; FollowScreen turns them and the ball's start point into
 * two world ends through the camera's present view, and Layout places the sprites on those ends.
 * LateUpdate repeats both steps, so a moving camera needs no new pointer event. Showing, hiding
 * and colouring go through ApplyAlpha and leave the ends alone. Without a camera nothing is laid
 * out, and without settings the band has no length.
 */
#include "ball/DirectionIndicator.h"

#include "ball/ClickBall.h"
#include "ball/TrajectorySimulation.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/TweenManager.h"
#include "remote/RemoteSettingsHandler.h"

#include <cmath>

namespace Ball {

using Platform::Vector3;

namespace {
Vector3 ScreenToWorld(const Platform::Camera& camera, Platform::Vector2 topLeft) {
    // Pointer pixels count from the top, the camera's from the bottom: at a height of 1920, y =
    // 100 becomes 1820.
    const float bottomUp = static_cast<float>(camera.PixelHeight()) - topLeft.y;
    return camera.ScreenToWorldPoint({topLeft.x, bottomUp, DirectionIndicator::DEPTH});
}
void SetSpriteAlpha(Platform::Transform* t, Platform::Color color, float alpha) {
    if (!t) return;
    if (auto* sprite = t->Object().GetComponent<Platform::SpriteRenderer>()) {
        // The fade multiplies the colour's own alpha, so a colour at 0.5 halfway through a fade is
        // drawn at 0.25.
        color.a *= alpha;
        sprite->SetColor(color);
    }
}
} // namespace

void DirectionIndicator::SetParts(const Parts& parts) {
    indicatorSprite = parts.indicatorSprite;
    startSprite = parts.startSprite;
    endSprite = parts.endSprite;
    middleSprite = parts.middleSprite;
    mask = parts.mask;
    trajectory = parts.trajectory;
}

void DirectionIndicator::Init(const Remote::RemoteSettingsHandler* settings, Platform::Camera* camera) {
    _settings = settings;
    _camera = camera;
    if (trajectory) trajectory->Init(settings);
}

void DirectionIndicator::Awake() {
    // The band's length runs along the mask sprite's x.
    if (mask) _maskSize = {mask->Size().x, mask->Size().y, 0.0f};
    // Layout divides by this width, so a missing or zero-width mask counts as 1.
    if (_maskSize.x <= 0.0f) _maskSize.x = 1.0f;
    _lineRenderer = Object().GetComponent<Platform::LineRenderer>();
    if (middleSprite) _oldStretch = middleSprite->LocalScale();
    if (indicatorSprite)
        _indicatorSprite = indicatorSprite->Object().GetComponent<Platform::SpriteRenderer>();
    _alpha = 0.0f;
    ApplyAlpha();
    _awake = true;
    Layout();
}

void DirectionIndicator::DominoFell() {
    if (ball && ball->HittedCell()) ball->Hide();
}

void DirectionIndicator::SetBall(ClickBall* newBall) {
    if (middleSprite) middleSprite->Object().SetActive(false);
    ball = newBall;
    _ballTransform = newBall ? &newBall->GetTransform() : nullptr;
    // With the old pointer kept, FollowScreen would stretch the new ball's band to where the last
    // drag ended. Until the next SetPoint both ends coincide and GetDistance returns 0.
    _hasPointer = false;
    if (newBall && !_camera)
        Platform::Log::Warning("aim indicator without a camera: the band stays where it was");
    FollowScreen();
    // For a null ball FollowScreen returns early, so the band is collapsed here.
    _endPoint = _startPoint;
    Layout();
    if (middleSprite) middleSprite->Object().SetActive(true);
}

void DirectionIndicator::Show() {
    if (!Enabled()) return;
    _showed = true;
    FadeTo(1.0f);
    OnShow.Raise(*this);
}

void DirectionIndicator::SetPoint(Platform::Vector2 screenPoint) {
    if (!_camera) return;
    _pointer = screenPoint;
    _hasPointer = true;
    FollowScreen();
    Layout();
}

void DirectionIndicator::PlacePointer(Platform::Vector2 screenPoint) {
    Vector3 w = ScreenToWorld(*_camera, screenPoint);
    const float maximum = MaximumDrag();
    // Too long a drag keeps its direction and loses the excess: with a maximum of 3, a pointer 5
    // away puts the end 3 away.
    if (Vector3::Distance(w, _startPoint) > maximum)
        w = _startPoint + (w - _startPoint).Normalized() * maximum;
    _endPoint = w;
}

void DirectionIndicator::FollowScreen() {
    if (!ball || !_camera) return;
    // The ball's screen position, as the camera shows it now: a ball placed while the camera still
    // travels back must not keep the band where the ball stood on screen when it arrived.
    const Vector3 screen = _camera->WorldToScreenPoint(ball->StartPoint());
    _startPoint = _camera->ScreenToWorldPoint({screen.x, screen.y, DEPTH});
    if (_hasPointer)
        PlacePointer(_pointer);
    else
        _endPoint = _startPoint;
}

float DirectionIndicator::GetDistance() const {
    return Vector3::Distance(_endPoint, _startPoint);
}

float DirectionIndicator::EvaluatePower(float pow) const {
    // Without a path preview there is no curve, and any pull counts as full power.
    return trajectory ? trajectory->Curve().Evaluate(pow) : 1.0f;
}

void DirectionIndicator::Hide() {
    _showed = false;
    FadeTo(0.0f);
    OnHide.Raise(*this);
}

void DirectionIndicator::SetColor(Platform::Color color) {
    _color = color;
    ApplyAlpha();
    if (trajectory) trajectory->SetColor(color);
}

bool DirectionIndicator::IsVisible() const {
    return _lineRenderer && _lineRenderer->Enabled();
}

void DirectionIndicator::LateUpdate() {
    FollowScreen();
    Layout();
}

void DirectionIndicator::Layout() {
    if (!_awake || !ball || !_camera) return;
    // Drawn nearer than the measuring depth, scaled to look the same, so the table never hides it.
    const Platform::Quaternion facing = _camera->GetTransform().Rotation();
    const Vector3 eye = _camera->GetTransform().Position();
    GetTransform().SetPositionAndRotation(eye, Platform::Quaternion::Identity());
    // The root sits at the eye with scale 2 / 20 = 0.1, and the sprites are placed relative to the
    // eye. A point 20 units ahead is thus drawn 2 units ahead on the same line of sight, at the
    // same apparent size.
    GetTransform().SetLocalScale(Vector3::One() * (DRAW_DEPTH / DEPTH));
    auto place = [&](Platform::Transform* t, Vector3 world) {
        if (!t) return;
        t->SetLocalPosition(world - eye);
        t->SetRotation(facing);
    };
    place(indicatorSprite, _startPoint);
    place(startSprite, _startPoint);
    place(endSprite, _endPoint);
    if (!middleSprite) return;
    const float length = Vector3::Distance(_startPoint, _endPoint);
    // Undoing the camera's rotation gives the pull in the camera's own axes, where atan2 yields
    // the roll on screen: a pull of (1, 1) turns the band by 45 degrees.
    const Vector3 local = Platform::Quaternion::Inverse(facing) * (_endPoint - _startPoint);
    const float angle = std::atan2(local.y, local.x) * Platform::Mathf::RAD_TO_DEG;
    middleSprite->SetLocalPosition((_startPoint + _endPoint) * 0.5f - eye);
    middleSprite->SetRotation(facing * Platform::Quaternion::AngleAxis(angle, Vector3::Forward()));
    // A rubber band: the further it is pulled, the thinner it gets.
    const float maximum = MaximumDrag();
    // A zero maximum counts as unstretched, avoiding a division by zero. At half the maximum the
    // thickness is halfway from 1 to 0.6, that is 0.8.
    const float stretch = maximum > 0.0f ? Platform::Mathf::Clamp01(length / maximum) : 0.0f;
    const float thickness = Platform::Mathf::Lerp(1.0f, STRETCHED_THICKNESS, stretch);
    middleSprite->SetLocalScale({length / _maskSize.x, _oldStretch.y * thickness, _oldStretch.z});
}

void DirectionIndicator::FadeTo(float alpha) {
    // Two running fades would both write _alpha. The new one starts from the present value, so
    // hiding halfway through a show does not jump.
    _fade.Kill();
    _fade = GetEngine()
                .Tweens()
                .Float(_alpha, alpha, FADE_TIME,
                       [this](float a) {
                           _alpha = a;
                           ApplyAlpha();
                       })
                .SetTarget(Platform::TweenTarget{this, Object().Lifetime()});
}

void DirectionIndicator::ApplyAlpha() {
    for (Platform::Transform* t : {indicatorSprite, startSprite, endSprite, middleSprite})
        SetSpriteAlpha(t, _color, _alpha);
}

float DirectionIndicator::MaximumDrag() const {
    return _settings ? _settings->IndicatorMaximum() : 0.0f;
}

} // namespace Ball
