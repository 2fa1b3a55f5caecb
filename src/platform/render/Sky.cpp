/*
 * Publishes a sky material in the engine's RenderSettings while the component is enabled. The
 * settings hold one skybox, so the last Sky enabled takes the slot, and the others touch it only
 * if it still holds their own material.
 */
#include "platform/render/Sky.h"

#include "platform/core/Engine.h"
#include "platform/core/Mathf.h"
#include "platform/render/RenderContext.h"

namespace Platform {

Sky::Sky() : Sky(CreateGradientMaterial({Color::FromHex(0x8EC9F0), Color::FromHex(0xF6E7D8)})) {}

Sky::Sky(std::shared_ptr<Material> material) : _material(std::move(material)) {
    // Together with the null check in SetSkyMaterial this keeps _material non-null, which Fade and
    // SetFade rely on.
    if (!_material) _material = CreateGradientMaterial({Color::White()});
}

std::shared_ptr<Material> Sky::CreateGradientMaterial(const std::vector<Color>& topToBottom) {
    auto m = std::make_shared<Material>(ShaderKind::Sky, "Sky");
    auto tex = Texture::VerticalGradient(topToBottom);
    m->SetTexture(Material::MainTexId(), tex);
    m->SetTexture(Material::SecondTexId(), tex);
    m->SetFloat(Material::FadeId(), 0.0f);
    return m;
}

void Sky::SetSkyMaterial(std::shared_ptr<Material> material) {
    if (!material) return;
    RenderSettings& settings = GetEngine().Rendering().settings;
    // Compare before _material is replaced; afterwards the settings' old material could no longer
    // be recognised as this one's.
    const bool current = settings.Skybox() == _material;
    _material = std::move(material);
    if (current) settings.SetSkybox(_material);
}

float Sky::Fade() const {
    return _material->GetFloat(Material::FadeId());
}

void Sky::SetFade(float fade) {
    _material->SetFloat(Material::FadeId(), Mathf::Clamp01(fade));
}

void Sky::OnEnable() {
    GetEngine().Rendering().settings.SetSkybox(_material);
}

void Sky::OnDisable() {
    RenderSettings& settings = GetEngine().Rendering().settings;
    // Another Sky may have taken the slot since; its material must stay.
    if (settings.Skybox() == _material) settings.SetSkybox(nullptr);
}

} // namespace Platform
