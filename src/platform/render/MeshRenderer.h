#pragma once

#include "platform/render/Material.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderComponent.h"

#include <memory>
#include <vector>

namespace Platform {

// A coarser stand-in for a renderer's mesh, drawn while the renderer covers fewer than `belowPixels` of
// the screen's height (its bounding sphere, as the camera projects it).
struct MeshLod {
    std::shared_ptr<Mesh> mesh;
    float belowPixels = 0.0f;
};

// Stand-ins of a rounded box (RoundedBox(size, radius, ...)) that look the same at their sizes: a bevel
// once the rounding covers under 1.5 pixels on screen, a chamfer under 0.75, a plain box under 0.25.
std::vector<MeshLod> RoundedBoxLods(Vector3 size, float radius);

// Draws a mesh at its object's transform. Renderers sharing a mesh and a material are drawn together in
// one instanced draw, each with its own colour and emission from its property block.
class MeshRenderer : public RenderComponent {
public:
    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material);

    const std::shared_ptr<Mesh>& mesh() const { return _mesh; }
    void SetMesh(std::shared_ptr<Mesh> mesh) { _mesh = std::move(mesh); }

    // Levels of detail, from the finest to the coarsest (each with a smaller belowPixels): the last one
    // whose size applies is drawn in place of the mesh. They should look the same as the mesh at that size.
    void SetLods(std::vector<MeshLod> lods) { _lods = std::move(lods); }
    const std::vector<MeshLod>& Lods() const { return _lods; }
    // What the renderer draws into the shadow map in place of its mesh (or its level of detail): a simpler
    // solid of the same outline (a box for a rounded box). Null: the mesh drawn.
    void SetShadowCaster(std::shared_ptr<Mesh> caster) { _shadowCaster = std::move(caster); }
    const std::shared_ptr<Mesh>& ShadowCaster() const { return _shadowCaster; }

    // The mesh's local bounds carried into world space; a point at the pivot when there is no mesh.
    Platform::Bounds Bounds() const override;
    void Submit(RenderCollector& collector) override;

private:
    std::shared_ptr<Mesh> _mesh;
    std::vector<MeshLod> _lods;
    std::shared_ptr<Mesh> _shadowCaster;
};

// World box round a local box under the given affine matrix.
Bounds TransformBounds(const Bounds& local, const Matrix4x4& m);

} // namespace Platform
