/*
 * Moves the content by writing its anchored position, from drags, from code or from motion left
 * over after a drag. OnBeginDrag stores the starting points, OnDrag recomputes the position from
 * them, and once OnEndDrag clears the flag LateUpdate coasts or springs the content. They share
 * _velocity, which LateUpdate measures during the drag and continues with afterwards. Rectangles
 * are compared in canvas units, so shifts are divided by the parent's scale before they reach the
 * anchored position. Moves end in Notify, which reports changed normalised positions.
 */
#include "platform/ui/ScrollRect.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace Platform {

namespace {

// The spring that pulls an over-dragged content back (critically damped; smoothTime in seconds).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime, x = omega * dt;
    // Approximates exp(-x) by a polynomial, so the decay stays between 0 and 1 even when dt is
    // long compared with smoothTime.
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    // True when the step reached or crossed the target, seen from the side it started on. Snapping
    // there prevents overshoot and lets the velocity become exactly zero.
    if ((target - current > 0.0f) == (out > target)) {
        out = target;
        velocity = 0;
    }
    return out;
}

// Past an edge the content follows the pointer less and less, never more than one view away.
float RubberDelta(float overStretch, float viewSize) {
    if (viewSize <= 0) return 0;
    // With a view of 100 and an overshoot of 100 this gives (1 - 1 / 1.55) * 100, about 35.5, with
    // the sign of the overshoot.
    return (1.0f - 1.0f / (std::fabs(overStretch) * 0.55f / viewSize + 1.0f)) * viewSize *
           (overStretch < 0 ? -1.0f : 1.0f);
}

float& Axis(Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}

} // namespace

RectTransform* ScrollRect::Viewport() const {
    return _viewport ? _viewport : Object().GetComponent<RectTransform>();
}

// Fills the inputs the other methods work from, and returns false when they must not go on: no
// content, no viewport, or a zero parent scale that they would divide by. A parent without a
// RectTransform counts as scale 1.
bool ScrollRect::Geometry(UiRect& view, UiRect& content, Vector2& parentScale) const {
    RectTransform* vp = Viewport();
    if (!_content || !vp) return false;
    view = vp->CanvasRect();
    content = _content->CanvasRect();
    parentScale = {1, 1};
    if (SceneObject* parent = _content->Object().Parent())
        if (auto* prt = parent->GetComponent<RectTransform>()) {
            UiRect r;
            UiAffine a;
            prt->Resolve(r, a);
            parentScale = a.scale;
        }
    if (parentScale.x == 0 || parentScale.y == 0) return false;
    return true;
}

Vector2 ScrollRect::BoundsOffset(const UiRect& view, const UiRect& content) const {
    Vector2 offset;
    for (int axis = 0; axis < 2; ++axis) {
        // A locked axis keeps a zero offset, so the content is not pulled anywhere along it.
        if (axis == 0 ? !_horizontal : !_vertical) continue;
        float vMin = axis == 0 ? view.x : view.y, vSize = axis == 0 ? view.width : view.height;
        float cMin = axis == 0 ? content.x : content.y, cSize = axis == 0 ? content.width : content.height;
        float lo, hi;
        // Larger content may move only while it still covers the view. For a view from 0 to 100
        // and content 300 long, its minimum edge may lie between -200 and 0; at 30 the offset is
        // -30.
        if (cSize > vSize) {
            lo = vMin + vSize - cSize;
            hi = vMin;
        } else {
            // Smaller content rests at the start: the left edge, or the top edge vertically.
            lo = hi = axis == 0 ? vMin : vMin + vSize - cSize;
        }
        Axis(offset, axis) = std::clamp(cMin, lo, hi) - cMin;
    }
    return offset;
}

Vector2 ScrollRect::PointerInCanvas(Vector2 screen) const {
    Canvas* c = Canvas::RootOf(Object());
    // Without a canvas the y axis is still flipped, because screen y grows downwards and content
    // positions grow upwards.
    return c ? c->ScreenToCanvas(screen) : Vector2{screen.x, -screen.y};
}

float ScrollRect::HorizontalNormalizedPosition() const {
    UiRect view, content;
    Vector2 k;
    if (!Geometry(view, content, k) || content.width <= view.width) return 0;
    return (view.x - content.x) / (content.width - view.width);
}

float ScrollRect::VerticalNormalizedPosition() const {
    UiRect view, content;
    Vector2 k;
    if (!Geometry(view, content, k) || content.height <= view.height) return 0;
    return (view.y - content.y) / (content.height - view.height);
}

void ScrollRect::SetHorizontalNormalizedPosition(float v) {
    SetNormalized(0, v);
}

void ScrollRect::SetVerticalNormalizedPosition(float v) {
    SetNormalized(1, v);
}

void ScrollRect::SetNormalized(int axis, float v) {
    UiRect view, content;
    Vector2 k;
    // The value is not limited to 0..1, so the content can be placed past an edge; NaN is refused
    // because it would stick in the position.
    if (std::isnan(v) || !Geometry(view, content, k)) return;
    float vMin = axis == 0 ? view.x : view.y, vSize = axis == 0 ? view.width : view.height;
    float cMin = axis == 0 ? content.x : content.y, cSize = axis == 0 ? content.width : content.height;
    if (cSize <= vSize) return;
    // For a view at 0 of size 100 and content of 300, v = 0.25 puts the content's minimum edge at
    // -50.
    float target = vMin - v * (cSize - vSize);
    Vector2 pos = _content->AnchoredPosition();
    Axis(pos, axis) += (target - cMin) / (axis == 0 ? k.x : k.y);
    _content->SetAnchoredPosition(pos);
    Axis(_velocity, axis) = 0;
    Notify();
}

void ScrollRect::OnInitializePotentialDrag(const PointerEventData&) {
    // Halts coasting content before OnBeginDrag is reached.
    _velocity = {};
}

void ScrollRect::OnBeginDrag(const PointerEventData& data) {
    if (!_content || !IsActiveAndEnabled()) return;
    _dragging = true;
    _velocity = {};
    _dragStartContent = _content->AnchoredPosition();
    _previousPosition = _dragStartContent;
    // The press point, so the content does not jump by the drag threshold.
    _dragStartPointer = PointerInCanvas(data.pressPosition);
}

void ScrollRect::OnDrag(const PointerEventData& data) {
    UiRect view, content;
    Vector2 k;
    if (!_dragging || !Geometry(view, content, k)) return;
    // Measured from the start of the drag, not from the last event, so edge corrections do not add
    // up and moving the pointer back retraces the same path.
    Vector2 moved = PointerInCanvas(data.position) - _dragStartPointer;
    Vector2 pos = _dragStartContent;
    if (_horizontal) pos.x += moved.x / k.x;
    if (_vertical) pos.y += moved.y / k.y;
    // Where that would put the content, then the edge rules.
    Vector2 shift{(pos.x - _content->AnchoredPosition().x) * k.x,
                  (pos.y - _content->AnchoredPosition().y) * k.y};
    UiRect next{content.x + shift.x, content.y + shift.y, content.width, content.height};
    Vector2 offset = BoundsOffset(view, next);
    if (_movement == Movement::Clamped) {
        pos.x += offset.x / k.x;
        pos.y += offset.y / k.y;
    } else if (_movement == Movement::Elastic) {
        // Cancels the whole overshoot, then gives back the damped part. A drag 100 past the edge
        // of a 100 wide view leaves the content about 35.5 past it.
        if (offset.x != 0) pos.x += (offset.x - RubberDelta(offset.x, view.width)) / k.x;
        if (offset.y != 0) pos.y += (offset.y - RubberDelta(offset.y, view.height)) / k.y;
    }
    _content->SetAnchoredPosition(pos);
    Notify();
}

void ScrollRect::OnEndDrag(const PointerEventData&) {
    _dragging = false;
}

void ScrollRect::LateUpdate() {
    UiRect view, content;
    Vector2 k;
    if (!Geometry(view, content, k)) return;
    const float dt = GetEngine().GetTime().deltaTime;
    // A paused frame has no duration to divide the movement by.
    if (dt <= 0) return;
    Vector2 pos = _content->AnchoredPosition();
    if (_dragging) {
        if (_inertia) {
            Vector2 now = (pos - _previousPosition) / dt;
            // Blends towards the latest speed, so one jerky frame does not set the release speed
            // and holding still before letting go bleeds it off.
            _velocity = Vector2::Lerp(_velocity, now, dt * 10.0f);
        }
        _previousPosition = pos;
        return;
    }
    Vector2 offset = BoundsOffset(view, content);
    // Content at rest inside its range is left alone, with no position write and no event.
    if (offset.SqrMagnitude() == 0 && _velocity.SqrMagnitude() == 0) return;
    for (int axis = 0; axis < 2; ++axis) {
        float kk = axis == 0 ? k.x : k.y;
        float& p = Axis(pos, axis);
        float& v = Axis(_velocity, axis);
        float off = Axis(offset, axis) / kk;
        if (_movement == Movement::Elastic && off != 0) {
            // The spring takes over the coasting velocity by reference, so content that runs past
            // an edge slows and returns without a jolt.
            p = SmoothDamp(p, p + off, v, _elasticity, dt);
        } else if (_inertia) {
            // The power makes the decay independent of frame rate: at 0.135, two half-second steps
            // keep the same 13.5 percent as a single one-second step.
            v *= std::pow(_deceleration, dt);
            // Decay alone only approaches zero; this cut-off lets the content come to rest.
            if (std::fabs(v) < 1.0f) v = 0;
            p += v * dt;
        } else {
            v = 0;
        }
        if (_movement == Movement::Clamped && off != 0) {
            p += off;
            v = 0;
        }
    }
    _previousPosition = pos;
    _content->SetAnchoredPosition(pos);
    Notify();
}

void ScrollRect::Notify() {
    Vector2 now{HorizontalNormalizedPosition(), VerticalNormalizedPosition()};
    if (now == _lastNotified) return;
    // Stored before raising, so a listener that sets the same position again does not start
    // another round.
    _lastNotified = now;
    _onValueChanged.Raise(now);
}

} // namespace Platform
