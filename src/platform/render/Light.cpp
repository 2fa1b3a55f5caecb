/*
 * Lists the light in its engine's render registry while it is enabled, so that Main can take the
 * first entry, and reads its direction from the object's transform on each call.
 */
#include "platform/render/Light.h"

#include "platform/core/Engine.h"
#include "platform/core/Mathf.h"
#include "platform/core/SceneObject.h"
#include "platform/render/RenderContext.h"

namespace Platform {

void Light::SetShadowStrength(float s) {
    _shadowStrength = Mathf::Clamp01(s);
}

Vector3 Light::Direction() const {
    return GetTransform().Forward();
}

Light* Light::Main(Engine& engine) {
    const auto& lights = engine.Rendering().registry.Lights();
    return lights.empty() ? nullptr : lights.front();
}

void Light::OnEnable() {
    GetEngine().Rendering().registry.Add(this);
}
void Light::OnDisable() {
    GetEngine().Rendering().registry.Remove(this);
}
// Repeated here so that a light destroyed while enabled leaves no dangling pointer in the
// registry.
Light::~Light() {
    GetEngine().Rendering().registry.Remove(this);
}

} // namespace Platform
