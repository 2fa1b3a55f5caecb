/*
 * Passes a component's requests on to its owning object and that object's engine, so `_object`
 * must be set before they are used.
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

namespace Platform {

Component::~Component() = default;

Transform& Component::GetTransform() const {
    return _object->GetTransform();
}
Engine& Component::GetEngine() const {
    return _object->GetEngine();
}

bool Component::IsActiveAndEnabled() const {
    return !_destroyed && _enabled && _object->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    // Stored before the engine is told, because NotifyActivation compares the new state with
    // whether OnEnable ran last.
    _enabled = enabled;
    GetEngine().NotifyActivation(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    Engine& e = GetEngine();
    return e.Routines().Start(this, std::move(routine), e.GetTime().time);
}

void Component::StopRoutine(RoutineHandle handle) {
    GetEngine().Routines().Stop(handle);
}

void Component::StopAllRoutines() {
    GetEngine().Routines().StopAll(this);
}

} // namespace Platform
