#include "platform/render/MeshRenderer.h"

#include "platform/core/SceneObject.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/RenderCollector.h"

#include <algorithm>
#include <cmath>

namespace Platform {

Bounds TransformBounds(const Bounds& local, const Matrix4x4& m) {
    const Vector3 c = m.MultiplyPoint3x4(local.center);
    Vector3 e;
    for (int r = 0; r < 3; ++r)
        e[r] = std::fabs(m.At(r, 0)) * local.extents.x + std::fabs(m.At(r, 1)) * local.extents.y +
               std::fabs(m.At(r, 2)) * local.extents.z;
    return {c, e};
}

std::vector<MeshLod> RoundedBoxLods(Vector3 size, float radius) {
    // The bounding sphere's diameter over the rounding radius: pixels of the one per pixel of the other.
    const float perRadiusPixel = radius > 0.0f ? size.Magnitude() / radius : 0.0f;
    // The chamfer cuts off what the rounding does (a corner of 1 - pi / 4 of radius squared) with a cut of
    // 0.655 radius, so that a field of small pieces stays as bright.
    return {{MeshFactory::RoundedBox(size, radius, 1), 1.5f * perRadiusPixel},
            {MeshFactory::ChamferedBox(size, radius * 0.655f), 0.75f * perRadiusPixel},
            {MeshFactory::Box(size), 0.25f * perRadiusPixel}};
}

MeshRenderer::MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material)
    : _mesh(std::move(mesh)) {
    SetSharedMaterial(std::move(material));
}

Bounds MeshRenderer::Bounds() const {
    const Matrix4x4& m = GetTransform().LocalToWorldMatrix();
    if (!_mesh) return {m.MultiplyPoint3x4({}), {}};
    return TransformBounds(_mesh->LocalBounds(), m);
}

void MeshRenderer::Submit(RenderCollector& collector) {
    if (!_mesh || !_mesh->Valid()) return;
    const Material& mat = DrawMaterial(ShaderKind::Lit);
    const Matrix4x4& m = GetTransform().LocalToWorldMatrix();
    const Platform::Bounds& local = _mesh->LocalBounds();
    const Platform::Bounds world = TransformBounds(local, m);
    const Mesh* drawn = _mesh.get();
    if (!_lods.empty()) {
        // The bounding sphere turns with the piece, so a falling domino keeps its size on screen.
        float scale = 0.0f;
        for (int c = 0; c < 3; ++c)
            scale = std::max(scale, Vector3{m.At(0, c), m.At(1, c), m.At(2, c)}.Magnitude());
        const float pixels =
            collector.ScreenPixels(m.MultiplyPoint3x4(local.center), local.extents.Magnitude() * scale);
        for (const MeshLod& lod : _lods)
            if (pixels < lod.belowPixels && lod.mesh && lod.mesh->Valid()) drawn = lod.mesh.get();
    }
    const Mesh* caster = _shadowCaster && _shadowCaster->Valid() ? _shadowCaster.get() : drawn;
    collector.AddMesh(*drawn, mat, m, DrawColor(mat), DrawEmission(mat), CastShadows(), ReceiveShadows(),
                      world, caster);
}

} // namespace Platform
