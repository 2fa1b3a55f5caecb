#include "platform/render/Light.h"

#include "platform/core/Mathf.h"
#include "platform/core/SceneObject.h"
#include "platform/render/RenderRegistry.h"

namespace Platform {

void Light::SetShadowStrength(float s) {
    _shadowStrength = Mathf::Clamp01(s);
}

Vector3 Light::Direction() const {
    return GetTransform().Forward();
}

Light* Light::Main() {
    const auto& lights = RenderRegistry::Instance().Lights();
    return lights.empty() ? nullptr : lights.front();
}

void Light::OnEnable() {
    RenderRegistry::Instance().Add(this);
}
void Light::OnDisable() {
    RenderRegistry::Instance().Remove(this);
}
Light::~Light() {
    RenderRegistry::Instance().Remove(this);
}

} // namespace Platform
