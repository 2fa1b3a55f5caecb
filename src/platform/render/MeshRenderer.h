#pragma once

#include "platform/render/Material.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderComponent.h"

#include <memory>

namespace Platform {

// Draws a mesh at its object's transform. Renderers sharing a mesh and a material are drawn together in
// one instanced draw, each with its own colour and emission from its property block.
class MeshRenderer : public RenderComponent {
public:
    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material);

    const std::shared_ptr<Mesh>& mesh() const { return _mesh; }
    void SetMesh(std::shared_ptr<Mesh> mesh) { _mesh = std::move(mesh); }

    // The mesh's local bounds carried into world space; a point at the pivot when there is no mesh.
    Platform::Bounds Bounds() const override;
    void Submit(RenderCollector& collector) override;

private:
    std::shared_ptr<Mesh> _mesh;
};

// World box round a local box under the given affine matrix.
Bounds TransformBounds(const Bounds& local, const Matrix4x4& m);

} // namespace Platform
