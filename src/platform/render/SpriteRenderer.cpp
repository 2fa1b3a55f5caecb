/*
 * Draws a unit quad stretched to the sprite's size and tinted by its colour. SetSprite creates a
 * private material only when none is set yet; Bounds and Submit derive their box from the same
 * Model matrix, so culling data and drawing agree.
 */
#include "platform/render/SpriteRenderer.h"

#include "platform/core/SceneObject.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderCollector.h"

namespace Platform {

namespace {
// One quad, built on first use, serves every sprite; size lives in the matrix, so sprites can
// share the mesh.
const Mesh& UnitQuad() {
    static const std::shared_ptr<Mesh> quad = MeshFactory::Quad(1.0f, 1.0f);
    return *quad;
}
} // namespace

SpriteRenderer::SpriteRenderer(std::shared_ptr<Texture> sprite, Vector2 size) : _size(size) {
    SetSprite(std::move(sprite));
}

void SpriteRenderer::SetSprite(std::shared_ptr<Texture> sprite) {
    _sprite = std::move(sprite);
    // Runs once at most for a private material; later calls only swap its texture. If the caller's
    // material came first, _ownMaterial stays null and the comparison below fails, so it is not
    // dereferenced.
    if (!sharedMaterial()) {
        _ownMaterial = std::make_shared<Material>(ShaderKind::Unlit, "Sprite");
        _ownMaterial->SetBlend(BlendMode::Alpha);
        SetSharedMaterial(_ownMaterial);
        SetCastShadows(false);
        SetReceiveShadows(false);
    }
    // A material given by the caller keeps its own texture.
    if (sharedMaterial() == _ownMaterial) _ownMaterial->SetMainTexture(_sprite);
}

Matrix4x4 SpriteRenderer::Model() const {
    // Size scales the quad in the object's own space, before its transform: size (2, 3) makes the
    // 1 by 1 quad 2 by 3.
    return GetTransform().LocalToWorldMatrix() *
           Matrix4x4::TRS({}, Quaternion::Identity(), {_size.x, _size.y, 1.0f});
}

Bounds SpriteRenderer::Bounds() const {
    return TransformBounds(UnitQuad().LocalBounds(), Model());
}

void SpriteRenderer::Submit(RenderCollector& collector) {
    const Material& mat = DrawMaterial(ShaderKind::Unlit);
    const Matrix4x4 m = Model();
    collector.AddMesh(UnitQuad(), mat, m, DrawColor(mat) * _color, DrawEmission(mat), CastShadows(),
                      ReceiveShadows(), TransformBounds(UnitQuad().LocalBounds(), m));
}

} // namespace Platform
