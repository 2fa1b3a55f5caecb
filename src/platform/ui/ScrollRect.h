#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/UiRect.h"

namespace Platform {

class RectTransform;

// Moves a content rectangle behind a viewport by dragging, with inertia after the release and an
// elastic pull back when the content is dragged past its edges. Normalised positions: horizontal 0
// shows the content's left edge, 1 its right edge; vertical 0 its bottom, 1 its top. The vertical
// scrollbar value is the vertical normalised position.
class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    enum class Movement { Unrestricted, Elastic, Clamped };

    RectTransform* Content() const { return _content; }
    void SetContent(RectTransform* content) { _content = content; }
    // The visible area; the scroll view's own rectangle unless set.
    RectTransform* Viewport() const;
    void SetViewport(RectTransform* viewport) { _viewport = viewport; }
    bool Horizontal() const { return _horizontal; }
    bool Vertical() const { return _vertical; }
    void SetAxes(bool horizontal, bool vertical) {
        _horizontal = horizontal;
        _vertical = vertical;
    }
    Movement GetMovement() const { return _movement; }
    void SetMovement(Movement m) { _movement = m; }
    float Elasticity() const { return _elasticity; }
    void SetElasticity(float seconds) { _elasticity = seconds > 0 ? seconds : 0.0001f; }
    bool Inertia() const { return _inertia; }
    void SetInertia(bool v) { _inertia = v; }
    // Share of the speed kept after one second of coasting.
    float DecelerationRate() const { return _deceleration; }
    void SetDecelerationRate(float r) { _deceleration = r < 0 ? 0 : (r > 1 ? 1 : r); }
    Vector2 Velocity() const { return _velocity; }
    void StopMovement() { _velocity = {}; }
    bool Dragging() const { return _dragging; }

    float HorizontalNormalizedPosition() const;
    float VerticalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float v);
    void SetVerticalNormalizedPosition(float v);
    float VerticalScrollbarValue() const { return VerticalNormalizedPosition(); }
    void SetVerticalScrollbarValue(float v) { SetVerticalNormalizedPosition(v); }
    // Raised after the content moved, with the normalised positions.
    Event<Vector2>& OnValueChanged() { return _onValueChanged; }

    void OnInitializePotentialDrag(const PointerEventData& data) override;
    void OnBeginDrag(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;
    void OnEndDrag(const PointerEventData& data) override;
    void LateUpdate() override;

private:
    bool Geometry(UiRect& view, UiRect& content, Vector2& parentScale) const;
    // Canvas-unit shift that brings the content back inside its allowed range.
    Vector2 BoundsOffset(const UiRect& view, const UiRect& content) const;
    Vector2 PointerInCanvas(Vector2 screen) const;
    void SetNormalized(int axis, float v);
    void Notify();

    RectTransform* _content = nullptr;
    RectTransform* _viewport = nullptr;
    bool _horizontal = false, _vertical = true;
    Movement _movement = Movement::Elastic;
    float _elasticity = 0.1f;
    bool _inertia = true;
    float _deceleration = 0.135f;

    bool _dragging = false;
    Vector2 _velocity;
    Vector2 _dragStartContent, _dragStartPointer, _previousPosition;
    Vector2 _lastNotified{-1e9f, -1e9f};
    Event<Vector2> _onValueChanged;
};

} // namespace Platform
