/*
 * Registers one object template for each kind of camera mover. The kinds differ only in the
 * component type given to BuildMover; the box around them is the same.
 */
#include "levels/CameraMoverTemplates.h"

#include "levels/CameraMoverKinds.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"

namespace Levels {

namespace {
template <typename Kind>
Platform::SceneObject& BuildMover(Platform::Engine& e, Platform::SceneObject* parent, const char* name) {
    Platform::SceneObject& o = e.CreateObject(name, parent);
    // CameraMover::Start looks for this collider on its own object, and without it Update does
    // nothing.
    o.AddComponent<Platform::BoxCollider>(Platform::Vector3{1.0f, 1.0f, 1.0f}).SetIsTrigger(true);
    auto& mover = o.AddComponent<Kind>();
    mover.origin = &o;
    return o;
}

template <typename Kind>
void RegisterMover(Platform::TemplateRegistry& registry, const char* name) {
    // The lambda keeps the bare name pointer, so the text must outlive the registry; the class's
    // constants do.
    registry.Register({name, [name](Platform::Engine& e, Platform::SceneObject* p) -> Platform::SceneObject& {
                           return BuildMover<Kind>(e, p, name);
                       }});
}
} // namespace

void CameraMoverTemplates::RegisterAll(Platform::TemplateRegistry& registry) {
    RegisterMover<CameraMover>(registry, EndOfTable);
    RegisterMover<MediumCameraMover>(registry, Medium);
    RegisterMover<VerticalCameraMover>(registry, Vertical);
    RegisterMover<IsleCameraMover>(registry, Isle);
}

} // namespace Levels
