#pragma once

#include "platform/render/RenderFrame.h"

#include <cstdint>
#include <vector>

namespace Platform {

class Mesh;
class Material;

// Gathers one camera's draws from the renderers, then sorts them into the frame: opaque instances grouped
// by (queue, material, mesh, shadow caster, shadow flags) so each group is one instanced draw, the groups of
// a queue front to back by their nearest member (what stands in front hides the fragments behind it before
// they are shaded), transparent draws after them, back to front. All buffers are kept from frame to frame.
class RenderCollector {
public:
    explicit RenderCollector(RenderFrame& frame) : _frame(frame) {}

    void Begin(const ViewData& view);
    // The camera's right and up axes in world space, for camera-facing geometry.
    Vector3 CameraRight() const { return _right; }
    Vector3 CameraUp() const { return _up; }
    Vector3 CameraPosition() const { return _frame.view.position; }
    Vector3 CameraForward() const { return _frame.view.forward; }

    // How many pixels of the screen's height a sphere at centre covers (very many at or behind the camera).
    float ScreenPixels(Vector3 centre, float radius) const;

    // shadowMesh: what the instance draws into the shadow map (null: the mesh itself).
    void AddMesh(const Mesh& mesh, const Material& material, const Matrix4x4& model, Color color,
                 Color emission, bool castShadows, bool receiveShadows, const Bounds& worldBounds,
                 const Mesh* shadowMesh = nullptr);
    // Room for vertexCount dynamic vertices (a multiple of 3, triangles); the pointer holds until the next
    // call.
    DynamicVertex* AddDynamic(const Material& material, std::uint32_t vertexCount, Vector3 sortPoint);
    // Writes the sorted draws into the frame.
    void Finish();

private:
    struct Entry {
        const Mesh* mesh;
        const Material* material;
        const Mesh* shadowMesh;
        std::uint32_t first;
        std::uint32_t count;
        float depth;
        int queue;
        bool transparent;
        bool castShadows;
        bool receiveShadows;
    };
    void Encapsulate(const Bounds& b);
    void OrderOpaqueGroups();

    RenderFrame& _frame;
    Vector3 _right{1, 0, 0};
    Vector3 _up{0, 1, 0};
    std::vector<Entry> _entries;
    std::vector<std::uint32_t> _order;
    std::vector<InstanceData> _scratch;
    std::vector<float> _nearest; // per item: the depth of its nearest member
    std::vector<std::uint32_t> _groupOrder;
    std::vector<DrawItem> _groupScratch;
};

} // namespace Platform
