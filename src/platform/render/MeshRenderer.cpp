#include "platform/render/MeshRenderer.h"

#include "platform/core/SceneObject.h"
#include "platform/render/RenderCollector.h"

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
    collector.AddMesh(*_mesh, mat, m, DrawColor(mat), DrawEmission(mat), CastShadows(), ReceiveShadows(),
                      TransformBounds(_mesh->LocalBounds(), m));
}

} // namespace Platform
