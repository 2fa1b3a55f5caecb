#pragma once

#include "platform/core/Geometry.h"
#include "platform/core/Matrix4x4.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Platform {

// Indexed triangle mesh. Triangles wind so that (b - a) x (c - a) points out of the surface.
// Backends upload it on first use and again whenever Version() changes (call MarkChanged after edits).
class Mesh : public std::enable_shared_from_this<Mesh> {
public:
    Mesh();

    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector2> uv;
    std::vector<std::uint32_t> indices;

    // Smooth normals from the triangles sharing each vertex.
    void RecalculateNormals();
    void RecalculateBounds();
    const Bounds& LocalBounds() const { return _bounds; }
    // Appends another mesh transformed by m (normals by its rotation part).
    void Append(const Mesh& other, const Matrix4x4& m);
    // Adds a triangle, flipping it when its winding disagrees with the outward direction given.
    void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c, Vector3 outward);
    std::uint32_t AddVertex(Vector3 p, Vector3 n, Vector2 t);
    // Bounds, normal and uv arrays sized to the vertices; call after building.
    void Finish();
    void MarkChanged() { ++_version; }

    bool Valid() const { return !vertices.empty() && indices.size() >= 3; }
    std::uint64_t Id() const { return _id; }
    std::uint64_t Version() const { return _version; }

private:
    Bounds _bounds;
    std::uint64_t _id;
    std::uint64_t _version = 1;
};

} // namespace Platform
