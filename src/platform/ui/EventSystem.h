#pragma once

#include "platform/core/Vector2.h"
#include "platform/ui/PointerEventData.h"

#include <memory>

namespace Platform {

class Pointer;
class UiSystem;
class SceneObject;
class IPhysicsRaycaster;

// Turns the pointer into events for components (see PointerHandlers.h). Call Process() once per
// frame after the pointer has been fed.
//
// What is under the pointer: the topmost interface element that is a raycast target (groups that do
// not block raycasts let the pointer through), or, when there is none, the world object the physics
// raycaster reports. Each event goes to the nearest object, from the hit upwards, that handles it.
//
// A press goes to the pressed element, which also gets the release. A drag begins once the pointer
// has moved DragThreshold() pixels from the press, and goes with its end to the element that handled
// drags at the press. A click is a release over the element that took the press when no drag began;
// a drag that begins on another element than the pressed one (a button inside a scroll view) also
// releases the pressed element at once.
class EventSystem {
public:
    // 10 pixels on a 160 dpi screen (the usual baseline density), proportionally more on denser ones.
    static constexpr float BASE_DRAG_THRESHOLD = 10.0f;
    static constexpr float BASE_DPI = 160.0f;

    EventSystem(Pointer& pointer, UiSystem& ui);
    ~EventSystem();
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    void SetWorldRaycaster(IPhysicsRaycaster* raycaster) { _world = raycaster; }
    // Screen density; the drag threshold scales with it (never below the base threshold).
    void SetScreenDpi(float dpi);
    float DragThreshold() const { return _dragThreshold; }

    void Process();

    // The interface element or world object under the pointer, or null; `overInterface` tells which.
    SceneObject* RaycastAll(Vector2 screenPoint, bool& overInterface);
    bool IsPointerOverInterface();
    // The press in progress (positions, targets), if any.
    bool PressActive() const { return _pressActive; }
    const PointerEventData& Data() const { return _data; }

private:
    struct Tracked {
        SceneObject* object = nullptr;
        std::weak_ptr<const void> lifetime;
        void Set(SceneObject* o);
        SceneObject* Get() const; // null once the object is gone
    };
    void Press(Vector2 at);
    void Move(Vector2 to);
    void Release(Vector2 at);
    void Refresh();

    Pointer& _pointer;
    UiSystem& _ui;
    IPhysicsRaycaster* _world = nullptr;
    float _dragThreshold = BASE_DRAG_THRESHOLD;

    bool _pressActive = false;
    bool _dragging = false;
    bool _eligibleForClick = false;
    Vector2 _last;
    Tracked _pressTarget, _clickTarget, _dragTarget;
    PointerEventData _data;
};

} // namespace Platform
