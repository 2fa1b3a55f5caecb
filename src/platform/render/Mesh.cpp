/*
 * Builds and edits triangle meshes held as parallel vertex, normal and uv arrays plus an index
 * list. Vertices go in first, triangles then refer to them by index, and Finish closes the build
 * by evening out the arrays, refreshing the bounds and raising the version.
 */
#include "platform/render/Mesh.h"

#include <atomic>

namespace Platform {

namespace {
std::atomic<std::uint64_t> g_nextMeshId{1};
}

Mesh::Mesh() : _id(g_nextMeshId++) {}

void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), Vector3{});
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const std::uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
        // Area-weighted face normal.
        const Vector3 n = Vector3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        // The cross product stays unnormalised: its length is twice the triangle's area, which
        // supplies the weight.
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (Vector3& n : normals) {
        n = n.Normalized();
        // Vertices that no triangle uses, or whose faces cancel out, have no direction of their
        // own.
        if (n.SqrMagnitude() == 0.0f) n = Vector3::Up();
    }
    ++_version;
}

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        _bounds = {};
        return;
    }
    Vector3 lo = vertices[0], hi = vertices[0];
    for (const Vector3& v : vertices) {
        lo = Vector3::Min(lo, v);
        hi = Vector3::Max(hi, v);
    }
    _bounds = Bounds::FromMinMax(lo, hi);
}

void Mesh::Append(const Mesh& other, const Matrix4x4& m) {
    // Taken before the loop grows vertices: with 24 already here, the other mesh's index 0 becomes
    // 24. Bounds and version wait for Finish.
    const auto base = static_cast<std::uint32_t>(vertices.size());
    for (size_t i = 0; i < other.vertices.size(); ++i) {
        vertices.push_back(m.MultiplyPoint3x4(other.vertices[i]));
        normals.push_back(i < other.normals.size() ? m.MultiplyVector(other.normals[i]).Normalized()
                                                   : Vector3::Up());
        uv.push_back(i < other.uv.size() ? other.uv[i] : Vector2{});
    }
    for (std::uint32_t idx : other.indices)
        indices.push_back(base + idx);
}

void Mesh::AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c, Vector3 outward) {
    const Vector3 n = Vector3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
    // A negative dot means the normal points inwards; swapping two corners reverses it. The
    // indices must name vertices already added, as they are not checked.
    if (Vector3::Dot(n, outward) < 0.0f) std::swap(b, c);
    indices.push_back(a);
    indices.push_back(b);
    indices.push_back(c);
}

std::uint32_t Mesh::AddVertex(Vector3 p, Vector3 n, Vector2 t) {
    vertices.push_back(p);
    normals.push_back(n);
    uv.push_back(t);
    return static_cast<std::uint32_t>(vertices.size() - 1);
}

void Mesh::Finish() {
    normals.resize(vertices.size(), Vector3::Up());
    uv.resize(vertices.size(), Vector2{});
    RecalculateBounds();
    ++_version;
}

} // namespace Platform
