#pragma once

#include "platform/core/Color.h"
#include "platform/core/Vector2.h"
#include "platform/render/Texture.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Platform {

// Which program draws a material.
enum class ShaderKind {
    Lit,      // Lambert + soft specular + ambient + emission, shadowed
    Unlit,    // colour x texture
    Sky,      // full-screen blend of "_MainTex" and "_SecondTex" by "_Fade"
    Particle, // vertex colour x texture, camera-facing billboards
    Line,     // vertex colour x texture, ribbons for lines and trails
};

enum class BlendMode { Opaque, Alpha, Additive };

// Shader inputs by property id. Materials are shared through shared_ptr: every renderer holding the same one
// changes together; MeshRenderer::material() makes a private copy when a renderer needs its own.
//
// Well-known properties: "_Color" (base colour), "_EmissionColor" or "_Emission" (added light), "_MainTex"
// and "_SecondTex" (textures), "_Fade" (sky blend), "_Glossiness" (0..1, specular tightness),
// "_Specular" (specular strength).
class Material {
public:
    explicit Material(ShaderKind kind = ShaderKind::Lit, std::string name = "Material");

    // Stable small integer for a property name; the same name always gives the same id.
    static int PropertyToID(std::string_view name);
    static const std::string& PropertyName(int id);
    static int ColorId();
    static int EmissionColorId();
    static int EmissionId();
    static int MainTexId();
    static int SecondTexId();
    static int FadeId();

    std::shared_ptr<Material> Clone() const;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    ShaderKind Kind() const { return _kind; }
    void SetKind(ShaderKind kind) { _kind = kind; }
    BlendMode Blend() const { return _blend; }
    void SetBlend(BlendMode blend) { _blend = blend; }
    bool IsTransparent() const { return _blend != BlendMode::Opaque; }
    // Larger queues draw later, whatever the blend; within a queue opaque pieces come first and transparent
    // ones sort back to front. Opaque materials default to 2000, transparent ones to 3000.
    int RenderQueue() const { return _renderQueue >= 0 ? _renderQueue : (IsTransparent() ? 3000 : 2000); }
    void SetRenderQueue(int queue) { _renderQueue = queue; }
    bool DepthWrite() const { return _depthWrite >= 0 ? _depthWrite != 0 : !IsTransparent(); }
    void SetDepthWrite(bool on) { _depthWrite = on ? 1 : 0; }

    // "_Color".
    Color GetColor() const { return GetColor(ColorId()); }
    void SetColor(Color c) { SetColor(ColorId(), c); }
    // A colour never set reads as white, except emission colours, which read as black.
    Color GetColor(int id) const;
    Color GetColor(std::string_view name) const { return GetColor(PropertyToID(name)); }
    void SetColor(int id, Color c);
    void SetColor(std::string_view name, Color c) { SetColor(PropertyToID(name), c); }
    bool HasColor(int id) const;
    // The light this material adds: "_EmissionColor" when set, else "_Emission", else black.
    Color Emission() const;

    float GetFloat(int id, float fallback = 0.0f) const;
    float GetFloat(std::string_view name, float fallback = 0.0f) const {
        return GetFloat(PropertyToID(name), fallback);
    }
    void SetFloat(int id, float v);
    void SetFloat(std::string_view name, float v) { SetFloat(PropertyToID(name), v); }
    bool HasFloat(int id) const;

    std::shared_ptr<Texture> GetTexture(int id) const;
    std::shared_ptr<Texture> GetTexture(std::string_view name) const {
        return GetTexture(PropertyToID(name));
    }
    void SetTexture(int id, std::shared_ptr<Texture> texture);
    void SetTexture(std::string_view name, std::shared_ptr<Texture> t) {
        SetTexture(PropertyToID(name), std::move(t));
    }
    std::shared_ptr<Texture> MainTexture() const { return GetTexture(MainTexId()); }
    void SetMainTexture(std::shared_ptr<Texture> t) { SetTexture(MainTexId(), std::move(t)); }

    // Texture placement: uv' = uv * scale + offset.
    Vector2 GetTextureOffset(int id) const;
    Vector2 GetTextureOffset(std::string_view name) const { return GetTextureOffset(PropertyToID(name)); }
    void SetTextureOffset(int id, Vector2 offset);
    void SetTextureOffset(std::string_view name, Vector2 o) { SetTextureOffset(PropertyToID(name), o); }
    Vector2 GetTextureScale(int id) const;
    void SetTextureScale(int id, Vector2 scale);
    Vector2 MainTextureOffset() const { return GetTextureOffset(MainTexId()); }
    void SetMainTextureOffset(Vector2 o) { SetTextureOffset(MainTexId(), o); }

private:
    struct TextureSlot {
        int id;
        std::shared_ptr<Texture> texture;
        Vector2 offset;
        Vector2 scale{1, 1};
    };
    TextureSlot* FindSlot(int id);
    const TextureSlot* FindSlot(int id) const;
    TextureSlot& Slot(int id);

    std::string _name;
    ShaderKind _kind;
    BlendMode _blend = BlendMode::Opaque;
    int _renderQueue = -1;
    int _depthWrite = -1;
    std::vector<std::pair<int, Color>> _colors;
    std::vector<std::pair<int, float>> _floats;
    std::vector<TextureSlot> _textures;
};

} // namespace Platform
