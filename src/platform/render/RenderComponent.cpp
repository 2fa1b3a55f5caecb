/*
 * Handles what renderers have in common: registration, material ownership and final colours.
 * OnEnable and OnDisable enter and leave the engine's registry. Drawing prefers the renderer's own
 * material to a default, and the property block's colours to the material's.
 */
#include "platform/render/RenderComponent.h"

#include "platform/core/Engine.h"
#include "platform/render/RenderContext.h"

namespace Platform {

RenderComponent::~RenderComponent() {
    // A renderer that was never registered still has -1 and does not need the engine here.
    if (_registryIndex >= 0) GetEngine().Rendering().registry.Remove(this);
}

void RenderComponent::SetSharedMaterial(std::shared_ptr<Material> material) {
    _material = std::move(material);
    // The new material counts as shared, so the next material() call clones it instead of changing
    // it for its other users.
    _ownsInstance = false;
}

Material& RenderComponent::material() {
    if (!_ownsInstance) {
        _material = _material ? _material->Clone() : std::make_shared<Material>(ShaderKind::Lit);
        _ownsInstance = true;
    }
    return *_material;
}

void RenderComponent::OnEnable() {
    GetEngine().Rendering().registry.Add(this);
}

void RenderComponent::OnDisable() {
    GetEngine().Rendering().registry.Remove(this);
}

Color RenderComponent::DrawColor(const Material& m) const {
    return _block.GetColor(Material::ColorId(), m.GetColor());
}

Color RenderComponent::DrawEmission(const Material& m) const {
    // When the block holds both ids, this one wins.
    if (_block.HasColor(Material::EmissionId())) return _block.GetColor(Material::EmissionId());
    if (_block.HasColor(Material::EmissionColorId())) return _block.GetColor(Material::EmissionColorId());
    return m.Emission();
}

const Material& RenderComponent::DrawMaterial(ShaderKind fallbackKind) const {
    if (_material) return *_material;
    // Built once, on the first fallback, and shared by every renderer without a material, hence
    // const.
    static const Material lit(ShaderKind::Lit, "Default-Lit");
    static const Material unlit(ShaderKind::Unlit, "Default-Unlit");
    // Particles without a material of their own are soft round dots.
    static const Material particle = [] {
        Material m(ShaderKind::Particle, "Default-Particle");
        m.SetMainTexture(Texture::SoftDisc(64));
        return m;
    }();
    static const Material line(ShaderKind::Line, "Default-Line");
    switch (fallbackKind) {
    case ShaderKind::Unlit:
    case ShaderKind::Sky:
        return unlit;
    case ShaderKind::Particle:
        return particle;
    case ShaderKind::Line:
        return line;
    case ShaderKind::Lit:
        break;
    }
    return lit;
}

} // namespace Platform
