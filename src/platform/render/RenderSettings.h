#pragma once

#include "platform/core/Color.h"
#include "platform/render/Material.h"

#include <memory>

namespace Platform {

// Scene-wide lighting: ambient light and the sky material (a Sky-kind material with "_MainTex",
// "_SecondTex" and "_Fade"). Cameras that clear to the sky draw it behind everything.
class RenderSettings {
public:
    static Color AmbientLight() { return _ambient; }
    static void SetAmbientLight(Color c) { _ambient = c; }
    static const std::shared_ptr<Material>& Skybox() { return _skybox; }
    static void SetSkybox(std::shared_ptr<Material> sky) { _skybox = std::move(sky); }

private:
    static inline Color _ambient{0.55f, 0.58f, 0.65f, 1.0f};
    static inline std::shared_ptr<Material> _skybox;
};

} // namespace Platform
