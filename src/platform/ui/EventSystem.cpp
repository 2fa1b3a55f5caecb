/*
 * Turns each frame's pointer state into handler calls. Process puts the frame's releases and
 * presses in order and runs Press, Move and Release from them. Press raycasts once and fixes the
 * press, click and drag targets, and the later steps deliver to those targets wherever the pointer
 * has gone. Handlers can destroy objects at any step, so targets are held with a lifetime token
 * and looked up again between deliveries. One event record is shared by all the calls, and Refresh
 * brings its target fields up to date.
 */
#include "platform/ui/EventSystem.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Pointer.h"
#include "platform/ui/IPhysicsRaycaster.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/UiSystem.h"

#include <cmath>

namespace Platform {

namespace {

template <typename Handler>
bool Handles(const SceneObject& o) {
    for (const auto& c : o.Components())
        if (c->IsActiveAndEnabled() && dynamic_cast<Handler*>(c.get())) return true;
    return false;
}

// The hit or its nearest ancestor with an active handler of the kind.
template <typename Handler>
SceneObject* FindHandler(SceneObject* hit) {
    for (SceneObject* o = hit; o; o = o->Parent())
        if (Handles<Handler>(*o)) return o;
    return nullptr;
}

// Calls every active handler of the kind on the object. Indexes, not iterators: a handler may add
// components to its object.
template <typename Handler, typename Call>
void Deliver(SceneObject* o, Call&& call) {
    if (!o) return;
    const auto& components = o->Components();
    for (size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        if (!c->IsActiveAndEnabled()) continue;
        if (auto* h = dynamic_cast<Handler*>(c)) call(*h);
    }
}

} // namespace

void EventSystem::Tracked::Set(SceneObject* o) {
    object = o;
    lifetime = o ? o->Lifetime() : std::weak_ptr<const void>{};
}

SceneObject* EventSystem::Tracked::Get() const {
    // The token is tested before the object is touched, since an expired one means the pointer may
    // no longer be followed.
    return object && !lifetime.expired() && !object->IsDestroyed() ? object : nullptr;
}

EventSystem::EventSystem(Pointer& pointer, UiSystem& ui) : _pointer(pointer), _ui(ui) {}
EventSystem::~EventSystem() = default;

void EventSystem::SetScreenDpi(float dpi) {
    if (!(dpi > 0) || !std::isfinite(dpi)) {
        Log::Warning("EventSystem: screen dpi must be positive; keeping the drag threshold");
        return;
    }
    // A 320 dpi screen gives 10 x 2 = 20 pixels, while 80 dpi stays at 10.
    _dragThreshold = BASE_DRAG_THRESHOLD * std::max(1.0f, dpi / BASE_DPI);
}

SceneObject* EventSystem::RaycastAll(Vector2 screenPoint, bool& overInterface) {
    // The interface wins over the world: the physics raycaster is asked only when no element was
    // hit.
    if (SceneObject* hit = _ui.Raycast(screenPoint)) {
        overInterface = true;
        return hit;
    }
    overInterface = false;
    return _world ? _world->RaycastFromScreen(screenPoint) : nullptr;
}

bool EventSystem::IsPointerOverInterface() {
    return _ui.Raycast(_pointer.Position()) != nullptr;
}

void EventSystem::Process() {
    const Pointer& p = _pointer;
    // A release that came before this frame's press ends the old press first.
    if (p.ReleasedThisFrame() && p.ReleasedBeforePress() && _pressActive) {
        Move(p.ReleasePosition());
        Release(p.ReleasePosition());
    }
    if (p.PressedThisFrame()) {
        if (_pressActive) Release(p.PressPosition()); // a lost release
        Press(p.PressPosition());
    }
    if (!_pressActive) return;
    // A tap that starts and ends within one frame runs Press, Move and Release in this single
    // call. A release that preceded the press was dealt with above and must not end the new one.
    const bool endsNow = p.ReleasedThisFrame() && !p.ReleasedBeforePress();
    Move(endsNow ? p.ReleasePosition() : p.Position());
    if (endsNow) Release(p.ReleasePosition());
}

// Called after target changes and between deliveries, so a handler sees null in place of a target
// that has since been destroyed.
void EventSystem::Refresh() {
    _data.pressed = _pressTarget.Get();
    _data.dragged = _dragTarget.Get();
    _data.dragging = _dragging;
}

void EventSystem::Press(Vector2 at) {
    _data = {};
    _data.position = at;
    _data.pressPosition = at;
    _last = at;
    _data.current = RaycastAll(at, _data.overInterface);
    SceneObject* hit = _data.current;

    SceneObject* click = FindHandler<IPointerClickHandler>(hit);
    SceneObject* down = FindHandler<IPointerDownHandler>(hit);
    // Without a down handler the click handler stands in as the pressed element; Release needs a
    // pressed element to count a click.
    _pressTarget.Set(down ? down : click);
    _clickTarget.Set(click);
    _dragTarget.Set(FindHandler<IDragHandler>(hit));
    _pressActive = true;
    _dragging = false;
    _eligibleForClick = true;
    Refresh();

    Deliver<IPointerDownHandler>(_pressTarget.Get(), [&](IPointerDownHandler& h) { h.OnPointerDown(_data); });
    Refresh();
    Deliver<IInitializePotentialDragHandler>(
        _dragTarget.Get(), [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(_data); });
}

void EventSystem::Move(Vector2 to) {
    _data.delta = to - _last;
    _data.position = to;
    _last = to;
    Refresh();
    SceneObject* drag = _dragTarget.Get();
    // With nothing to drag, the click stays eligible however far the pointer travels.
    if (!drag) return;
    const bool moved = _data.delta.SqrMagnitude() > 0.0f;
    if (!_dragging) {
        // Measured from the press point, not the last position, so slow movement adds up: with a
        // threshold of 10, two steps of 6 pixels in one direction start the drag on the second.
        // OnDrag then reports a delta of 6, not 12.
        if (Vector2::Distance(to, _data.pressPosition) < _dragThreshold) return;
        _dragging = true;
        _eligibleForClick = false;
        // The drag takes the pointer away from a different pressed element.
        if (SceneObject* pressed = _pressTarget.Get(); pressed && pressed != drag) {
            Deliver<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(_data); });
            // Clearing the target keeps Release from sending this element a second OnPointerUp.
            _pressTarget.Set(nullptr);
        }
        Refresh();
        Deliver<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(_data); });
        Refresh();
    }
    // The target is fetched again because OnBeginDrag may have destroyed it. A pointer that stayed
    // still sends no OnDrag.
    if (moved && (drag = _dragTarget.Get()))
        Deliver<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(_data); });
}

void EventSystem::Release(Vector2 at) {
    _data.position = at;
    _data.current = RaycastAll(at, _data.overInterface);
    Refresh();
    SceneObject* pressed = _pressTarget.Get();
    Deliver<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(_data); });
    // Looked up after OnPointerUp, whose handlers may have destroyed the click target.
    SceneObject* click = _clickTarget.Get();
    // The search climbs from whatever lies under the release, so letting go over a child of the
    // button still clicks it, while letting go over another click handler does not.
    if (_eligibleForClick && pressed && click && FindHandler<IPointerClickHandler>(_data.current) == click)
        Deliver<IPointerClickHandler>(click, [&](IPointerClickHandler& h) { h.OnPointerClick(_data); });
    if (_dragging)
        Deliver<IEndDragHandler>(_dragTarget.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(_data); });
    // The press state is cleared after the last delivery, so PressActive() still reads true inside
    // the handlers above.
    _pressActive = false;
    _dragging = false;
    _eligibleForClick = false;
    _pressTarget.Set(nullptr);
    _clickTarget.Set(nullptr);
    _dragTarget.Set(nullptr);
    _data.dragging = false;
}

} // namespace Platform
