#pragma once

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/render/Material.h"

#include <memory>
#include <vector>

namespace Platform {

// Owns a sky material and makes it its engine's sky (RenderSettings) while enabled. The sky blends
// "_MainTex" (at "_Fade" = 0) into "_SecondTex" (at 1); either texture is stretched over the whole screen,
// its top row at the top of the screen.
class Sky : public Component {
public:
    Sky();
    explicit Sky(std::shared_ptr<Material> material);

    // A sky material with both slots holding the same gradient (top colour first).
    static std::shared_ptr<Material> CreateGradientMaterial(const std::vector<Color>& topToBottom);

    const std::shared_ptr<Material>& SkyMaterial() const { return _material; }
    void SetSkyMaterial(std::shared_ptr<Material> material);
    float Fade() const;
    void SetFade(float fade);

    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<Material> _material;
};

} // namespace Platform
