#pragma once

#include "platform/core/Color.h"
#include "platform/render/Material.h"

#include <memory>

namespace Platform {

// Scene-wide lighting of one engine: ambient light and the sky material (a Sky-kind material with
// "_MainTex", "_SecondTex" and "_Fade"). Cameras that clear to the sky draw it behind everything.
class RenderSettings {
public:
    Color AmbientLight() const { return _ambient; }
    void SetAmbientLight(Color c) { _ambient = c; }
    const std::shared_ptr<Material>& Skybox() const { return _skybox; }
    void SetSkybox(std::shared_ptr<Material> sky) { _skybox = std::move(sky); }

private:
    Color _ambient{0.55f, 0.58f, 0.65f, 1.0f};
    std::shared_ptr<Material> _skybox;
};

} // namespace Platform
