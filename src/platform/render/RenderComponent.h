#pragma once

#include "platform/core/Component.h"
#include "platform/core/Geometry.h"
#include "platform/render/Material.h"
#include "platform/render/MaterialPropertyBlock.h"

#include <memory>

namespace Platform {

class RenderCollector;

// Base of everything that draws into the 3D scene: a shared material (or a private instance), per-renderer
// colour overrides, shadow switches and world bounds. Registered for drawing while active and enabled.
class RenderComponent : public Component {
public:
    RenderComponent() = default;
    ~RenderComponent() override;

    const std::shared_ptr<Material>& sharedMaterial() const { return _material; }
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // This renderer's own copy of its material, made from the shared one on first use; later changes to
    // it touch this renderer only. Never null.
    Material& material();
    bool HasMaterialInstance() const { return _ownsInstance; }

    // Colour overrides ("_Color", "_Emission") applied on top of the material; changes show next frame.
    MaterialPropertyBlock& PropertyBlock() { return _block; }
    const MaterialPropertyBlock& PropertyBlock() const { return _block; }
    void GetPropertyBlock(MaterialPropertyBlock& out) const { out = _block; }
    void SetPropertyBlock(const MaterialPropertyBlock& block) { _block = block; }

    bool CastShadows() const { return _castShadows; }
    void SetCastShadows(bool on) { _castShadows = on; }
    bool ReceiveShadows() const { return _receiveShadows; }
    void SetReceiveShadows(bool on) { _receiveShadows = on; }

    // Axis-aligned world box round what this renderer draws.
    virtual Platform::Bounds Bounds() const = 0;
    // Adds this renderer's draws for the current camera.
    virtual void Submit(RenderCollector& collector) = 0;

    void OnEnable() override;
    void OnDisable() override;

protected:
    // Colour and emission after the property block: what the instance is drawn with.
    Color DrawColor(const Material& m) const;
    Color DrawEmission(const Material& m) const;
    // The material to draw with; falls back to a shared default of the given kind.
    const Material& DrawMaterial(ShaderKind fallbackKind) const;

private:
    friend class RenderRegistry;

    std::shared_ptr<Material> _material;
    bool _ownsInstance = false;
    MaterialPropertyBlock _block;
    bool _castShadows = true;
    bool _receiveShadows = true;
    int _registryIndex = -1;
};

} // namespace Platform
