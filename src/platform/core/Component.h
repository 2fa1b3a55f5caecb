#pragma once

#include "platform/core/Routine.h"

#include <string>
#include <vector>

namespace Platform {

class SceneObject;
class Transform;
class Engine;
class Collider;
class Rigidbody;
struct Collision;

// Behaviour attached to a scene object. The engine calls the hooks below; each has an empty default.
//   Awake        at creation, once, whether or not the object is active
//   OnEnable     each time the component becomes active and enabled
//   Start        on the first frame in which it is active and enabled, once in its life (pooled objects too)
//   Update       every frame;  FixedUpdate  every physics step;  LateUpdate  after every Update
//   OnDisable    each time it stops being active and enabled;  OnDestroy  once, when destroyed
//   contacts and triggers after each physics step; application pause and focus.
// Inactive objects get no frame, physics, contact or trigger calls.
class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    SceneObject& Object() const { return *_object; }
    Transform& GetTransform() const;
    Engine& GetEngine() const;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    // Timed routines owned by this component: they stop with it.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The frame hooks' defaults note that the component has none of its own, so that the engine
    // stops calling them: most components of a scene have no frame hooks.
    virtual void Update() { _noUpdate = true; }
    virtual void FixedUpdate() { _noFixedUpdate = true; }
    virtual void LateUpdate() { _noLateUpdate = true; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnApplicationPause(bool) {}
    virtual void OnApplicationFocus(bool) {}

private:
    friend class SceneObject;
    friend class Engine;

    SceneObject* _object = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _enabledCalled = false; // whether OnEnable ran last (OnEnable/OnDisable stay paired)
    bool _destroyed = false;
    bool _noUpdate = false;
    bool _noFixedUpdate = false;
    bool _noLateUpdate = false;
    int _registryIndex = -1;
    int _startSlot = -1; // its place on the engine's list of Starts to run, or -1
    int _framedIndex = -1;
    std::vector<RoutineHandle> _routines;
};

} // namespace Platform
