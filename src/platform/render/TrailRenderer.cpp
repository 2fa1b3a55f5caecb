/*
 * Records the object's path in a ring of timed points and draws it as a camera-facing ribbon.
 * LateUpdate moves or adds points and then drops expired ones; Submit later ages the survivors by
 * the same _now. The newest point is a live head that follows the object, and those behind it stay
 * fixed.
 */
#include "platform/render/TrailRenderer.h"

#include "platform/core/Engine.h"
#include "platform/core/Mathf.h"
#include "platform/core/SceneObject.h"
#include "platform/render/RenderCollector.h"
#include "platform/render/RibbonBuilder.h"

namespace Platform {

// The ring is allocated in full here, so adding points never allocates.
TrailRenderer::TrailRenderer() : _points(MAX_POINTS) {
    SetCastShadows(false);
    SetReceiveShadows(false);
}

Vector3 TrailRenderer::GetPosition(int i) const {
    if (i < 0 || i >= _count) return {};
    return At(i).position;
}

void TrailRenderer::OnEnable() {
    RenderComponent::OnEnable();
    // A Submit that comes before the next LateUpdate then ages any kept points by the current
    // time.
    _now = GetEngine().GetTime().time;
}

void TrailRenderer::Push(Vector3 p, double now) {
    // Once the ring is full the new head overwrites the oldest point and _count stays at 256. Slot
    // 255 is followed by slot 0, and At(1) then finds 255 again.
    _head = (_head + 1) % MAX_POINTS;
    _points[static_cast<size_t>(_head)] = {p, now};
    if (_count < MAX_POINTS) ++_count;
}

void TrailRenderer::DropOld(double now) {
    // The head always stays: it is where the object is.
    while (_count > 1 && now - At(_count - 1).time > _time)
        --_count;
    // While emitting, the head's time is refreshed each update; once emission stops it ages like
    // the rest and is removed last.
    if (_count == 1 && !_emitting && now - At(0).time > _time) _count = 0;
}

void TrailRenderer::LateUpdate() {
    _now = GetEngine().GetTime().time;
    const Vector3 p = GetTransform().Position();
    if (_emitting) {
        // Start with two points in one place: a fixed one to measure distance from and the live
        // head.
        if (_count == 0) {
            Push(p, _now);
            Push(p, _now);
        } else if (_count < 2 || Vector3::Distance(At(1).position, p) >= _minDistance) {
            // Fix the head here as a kept point and start a new live head on top of it.
            Point& h = _points[static_cast<size_t>(_head)];
            h.position = p;
            h.time = _now;
            Push(p, _now);
        } else {
            Point& h = _points[static_cast<size_t>(_head)];
            h.position = p;
            h.time = _now;
        }
    }
    DropOld(_now);
}

Bounds TrailRenderer::Bounds() const {
    if (_count == 0) return {GetTransform().Position(), {}};
    Platform::Bounds b{At(0).position, {}};
    for (int i = 1; i < _count; ++i)
        b.Encapsulate(At(i).position);
    // The ribbon turns with the camera, so half the larger width is added on every axis.
    const float w = Mathf::Max(_startWidth, _endWidth) * 0.5f;
    b.extents += Vector3{w, w, w};
    return b;
}

void TrailRenderer::Submit(RenderCollector& collector) {
    // A ribbon needs two points, and age() divides by _time, which may be 0.
    if (_count < 2 || _time <= 0.0f) return;
    const auto n = static_cast<std::uint32_t>(_count);
    const Material& mat = DrawMaterial(ShaderKind::Line);
    const Color tint = DrawColor(mat);
    const double now = _now;
    const float span = _time;
    auto age = [this, now, span](std::uint32_t i) {
        return Mathf::Clamp01(static_cast<float>(now - At(static_cast<int>(i)).time) / span);
    };
    // Reserve exactly what Build writes: the full 256 points need 255 * 6 = 1530 vertices. The
    // head's position is passed as the place of the whole ribbon.
    DynamicVertex* out = collector.AddDynamic(mat, RibbonBuilder::VertexCount(n), At(0).position);
    RibbonBuilder::Build(
        n, [this](std::uint32_t i) { return At(static_cast<int>(i)).position; },
        [this, &age](std::uint32_t i) { return Mathf::LerpUnclamped(_startWidth, _endWidth, age(i)); },
        [this, &age, tint](std::uint32_t i) { return _gradient.Evaluate(age(i)) * tint; },
        collector.CameraPosition(), collector.CameraForward(), out);
}

} // namespace Platform
