#pragma once

#include "platform/core/Matrix4x4.h"
#include "platform/core/Vector2.h"
#include "platform/render/RenderComponent.h"
#include "platform/render/Texture.h"

#include <memory>

namespace Platform {

// A textured, tinted quad in its object's xy plane (facing -z), size in world units. Without a material of
// its own it draws with a private unlit, alpha-blended one holding the sprite's texture.
class SpriteRenderer : public RenderComponent {
public:
    SpriteRenderer() = default;
    explicit SpriteRenderer(std::shared_ptr<Texture> sprite, Vector2 size = {1, 1});

    const std::shared_ptr<Texture>& sprite() const { return _sprite; }
    void SetSprite(std::shared_ptr<Texture> sprite);
    Color color() const { return _color; }
    void SetColor(Color c) { _color = c; }
    Vector2 Size() const { return _size; }
    void SetSize(Vector2 size) { _size = size; }

    Platform::Bounds Bounds() const override;
    void Submit(RenderCollector& collector) override;

private:
    Matrix4x4 Model() const;

    std::shared_ptr<Texture> _sprite;
    std::shared_ptr<Material> _ownMaterial;
    Color _color = Color::White();
    Vector2 _size{1, 1};
};

} // namespace Platform
