/*
 * Generates meshes by sampling a surface on a grid, adding vertices with normals and uv, then
 * joining neighbours into triangles. Corners are passed in any convenient order with a rough
 * outward direction, and Mesh::AddTriangle settles the winding. The two public Add functions
 * append to the caller's mesh and leave its bounds and version stale until the caller runs Finish;
 * the functions that return a mesh run it themselves. The cylinder, sphere and torus repeat their
 * first column at the end, so that uv can reach 1 without jumping back to 0.
 */
#include "platform/render/MeshFactory.h"

#include "platform/core/Mathf.h"

#include <algorithm>
#include <cmath>

namespace Platform {

namespace {

// Face grid coordinates along one axis of a rounded box: the rounded strip at each end is sampled so the
// normals sweep evenly through the quarter-round (each face covers half of it, the neighbour the rest).
void RoundedAxis(float half, float radius, int segments, std::vector<float>& out) {
    // Writes 2 * (segments + 1) ascending coordinates from -half to half: with half 1, radius 0.25
    // and segments 1 they are -1, -0.75, 0.75 and 1. Stepping the angle and taking its tangent,
    // rather than stepping the distance, is what spaces the normals evenly.
    out.clear();
    const float inner = half - radius;
    for (int k = 0; k <= segments; ++k) {
        const float a =
            45.0f * Mathf::DEG_TO_RAD * (1.0f - static_cast<float>(k) / static_cast<float>(segments));
        out.push_back(-inner - radius * std::tan(a));
    }
    for (int k = 0; k <= segments; ++k) {
        const float a = 45.0f * Mathf::DEG_TO_RAD * (static_cast<float>(k) / static_cast<float>(segments));
        out.push_back(inner + radius * std::tan(a));
    }
}

void AddQuadGrid(Mesh& mesh, std::uint32_t base, int nu, int nv, Vector3 outward) {
    for (int i = 0; i + 1 < nu; ++i)
        for (int j = 0; j + 1 < nv; ++j) {
            // Vertices are stored with v running fastest, so +1 steps along v and +nv along u.
            // With nv 4, the cell i = 1, j = 2 has a = base + 6 and b = base + 10, giving offsets
            // 6, 10, 11 and 6, 11, 7 before any flip.
            const std::uint32_t a = base + static_cast<std::uint32_t>(i * nv + j);
            const std::uint32_t b = a + static_cast<std::uint32_t>(nv);
            mesh.AddTriangle(a, b, b + 1, outward);
            mesh.AddTriangle(a, b + 1, a + 1, outward);
        }
}

} // namespace

void MeshFactory::AddRoundedBox(Mesh& mesh, Vector3 center, Vector3 size, float radius, int segments) {
    const Vector3 half = size * 0.5f;
    // A radius above half the smallest side would make inner negative and turn the clamp ranges
    // below inside out.
    radius = Mathf::Clamp(radius, 0.0f, std::min({half.x, half.y, half.z}));
    segments = std::max(1, segments);
    const Vector3 inner = half - Vector3{radius, radius, radius};
    std::vector<float> lu, lv;
    for (int axis = 0; axis < 3; ++axis)
        for (float sign : {-1.0f, 1.0f}) {
            // The other two axes in cyclic order: for axis 1 (y), u is 2 (z) and v is 0 (x). Each
            // face adds its own vertices; with segments 3 and a radius that is 8 by 8 per face,
            // 384 for the box.
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            if (radius > 0.0f) {
                RoundedAxis(half[u], radius, segments, lu);
                RoundedAxis(half[v], radius, segments, lv);
            } else {
                lu = {-half[u], half[u]};
                lv = {-half[v], half[v]};
            }
            Vector3 faceNormal;
            faceNormal[axis] = sign;
            const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
            for (size_t i = 0; i < lu.size(); ++i)
                for (size_t j = 0; j < lv.size(); ++j) {
                    Vector3 p;
                    p[axis] = sign * half[axis];
                    p[u] = lu[i];
                    p[v] = lv[j];
                    // Pull the flat grid point back to the inner box, then go out by radius in the
                    // same direction. With every half 1 and radius 0.25, the point (1, 1, 0.75)
                    // has in = (0.75, 0.75, 0.75) and n = (0.707, 0.707, 0), and lands near
                    // (0.927, 0.927, 0.75). The neighbouring face reaches the same position and
                    // normal there, so the shading shows no seam.
                    Vector3 in{Mathf::Clamp(p.x, -inner.x, inner.x), Mathf::Clamp(p.y, -inner.y, inner.y),
                               Mathf::Clamp(p.z, -inner.z, inner.z)};
                    Vector3 n = (p - in).Normalized();
                    // At radius 0 the clamp returns p itself, so there is no offset to take a
                    // direction from.
                    if (n.SqrMagnitude() == 0.0f) n = faceNormal;
                    const Vector3 pos = radius > 0.0f ? in + n * radius : p;
                    const Vector2 t{(lu[i] + half[u]) / (2.0f * half[u]),
                                    1.0f - (lv[j] + half[v]) / (2.0f * half[v])};
                    mesh.AddVertex(center + pos, n, t);
                }
            AddQuadGrid(mesh, base, static_cast<int>(lu.size()), static_cast<int>(lv.size()), faceNormal);
        }
}

void MeshFactory::AddCylinder(Mesh& mesh, const Matrix4x4& m, float radius, float height, int sectors) {
    // Built upright around the origin, where outward directions are simple, and moved into place
    // by Append.
    Mesh c;
    sectors = std::max(3, sectors);
    const float h = height * 0.5f;
    for (int i = 0; i <= sectors; ++i) {
        const float a = 2.0f * Mathf::PI * static_cast<float>(i) / static_cast<float>(sectors);
        const Vector3 n{std::cos(a), 0.0f, std::sin(a)};
        const float u = static_cast<float>(i) / static_cast<float>(sectors);
        c.AddVertex(n * radius + Vector3{0, -h, 0}, n, {u, 1});
        c.AddVertex(n * radius + Vector3{0, h, 0}, n, {u, 0});
    }
    for (int i = 0; i < sectors; ++i) {
        // Column i holds its bottom vertex at 2i and its top at 2i + 1. Both corners summed for
        // out are bottom ones, so y is dropped to leave the sideways direction.
        const auto a = static_cast<std::uint32_t>(i * 2);
        const Vector3 out = c.vertices[a] + c.vertices[a + 2];
        c.AddTriangle(a, a + 2, a + 3, Vector3{out.x, 0, out.z});
        c.AddTriangle(a, a + 3, a + 1, Vector3{out.x, 0, out.z});
    }
    for (float sign : {-1.0f, 1.0f}) {
        const Vector3 n{0, sign, 0};
        // The caps repeat the rim positions in vertices of their own, because their normals point
        // along y while the side's point outwards.
        const std::uint32_t centre = c.AddVertex({0, sign * h, 0}, n, {0.5f, 0.5f});
        const auto ring = static_cast<std::uint32_t>(c.vertices.size());
        for (int i = 0; i <= sectors; ++i) {
            const float a = 2.0f * Mathf::PI * static_cast<float>(i) / static_cast<float>(sectors);
            c.AddVertex({std::cos(a) * radius, sign * h, std::sin(a) * radius}, n,
                        {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
        }
        for (int i = 0; i < sectors; ++i)
            c.AddTriangle(centre, ring + static_cast<std::uint32_t>(i),
                          ring + static_cast<std::uint32_t>(i + 1), n);
    }
    mesh.Append(c, m);
}

std::shared_ptr<Mesh> MeshFactory::Box(Vector3 size) {
    auto mesh = std::make_shared<Mesh>();
    AddRoundedBox(*mesh, {}, size, 0.0f, 1);
    mesh->Finish();
    return mesh;
}

std::shared_ptr<Mesh> MeshFactory::RoundedBox(Vector3 size, float radius, int segments) {
    auto mesh = std::make_shared<Mesh>();
    AddRoundedBox(*mesh, {}, size, radius, segments);
    mesh->Finish();
    return mesh;
}

std::shared_ptr<Mesh> MeshFactory::Sphere(float radius, int rings, int sectors) {
    auto mesh = std::make_shared<Mesh>();
    rings = std::max(3, rings);
    sectors = std::max(3, sectors);
    for (int r = 0; r <= rings; ++r) {
        const float phi = Mathf::PI * static_cast<float>(r) / static_cast<float>(rings);
        for (int s = 0; s <= sectors; ++s) {
            const float theta = 2.0f * Mathf::PI * static_cast<float>(s) / static_cast<float>(sectors);
            const Vector3 n{std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta)};
            mesh->AddVertex(n * radius, n,
                            {static_cast<float>(s) / static_cast<float>(sectors),
                             static_cast<float>(r) / static_cast<float>(rings)});
        }
    }
    const auto row = static_cast<std::uint32_t>(sectors + 1);
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < sectors; ++s) {
            const std::uint32_t a = static_cast<std::uint32_t>(r) * row + static_cast<std::uint32_t>(s);
            const Vector3 out = mesh->vertices[a] + mesh->vertices[a + row + 1];
            // At a pole the whole row shares one position, so a triangle with two corners there
            // has no area and is left out: 16 rings by 24 sectors give 720 triangles instead of
            // 768.
            if (r != 0) mesh->AddTriangle(a, a + 1, a + row + 1, out);
            if (r != rings - 1) mesh->AddTriangle(a, a + row + 1, a + row, out);
        }
    mesh->Finish();
    return mesh;
}

std::shared_ptr<Mesh> MeshFactory::Cylinder(float radius, float height, int sectors) {
    auto mesh = std::make_shared<Mesh>();
    AddCylinder(*mesh, Matrix4x4::Identity(), radius, height, sectors);
    mesh->Finish();
    return mesh;
}

std::shared_ptr<Mesh> MeshFactory::Torus(float ringRadius, float tubeRadius, int ringSegments,
                                         int tubeSegments) {
    auto mesh = std::make_shared<Mesh>();
    ringSegments = std::max(3, ringSegments);
    tubeSegments = std::max(3, tubeSegments);
    for (int i = 0; i <= ringSegments; ++i) {
        const float a = 2.0f * Mathf::PI * static_cast<float>(i) / static_cast<float>(ringSegments);
        const Vector3 dir{std::cos(a), std::sin(a), 0.0f};
        for (int j = 0; j <= tubeSegments; ++j) {
            const float b = 2.0f * Mathf::PI * static_cast<float>(j) / static_cast<float>(tubeSegments);
            const Vector3 n = dir * std::cos(b) + Vector3{0, 0, std::sin(b)};
            mesh->AddVertex(dir * ringRadius + n * tubeRadius, n,
                            {static_cast<float>(i) / static_cast<float>(ringSegments),
                             static_cast<float>(j) / static_cast<float>(tubeSegments)});
        }
    }
    const auto row = static_cast<std::uint32_t>(tubeSegments + 1);
    for (int i = 0; i < ringSegments; ++i)
        for (int j = 0; j < tubeSegments; ++j) {
            const std::uint32_t a = static_cast<std::uint32_t>(i) * row + static_cast<std::uint32_t>(j);
            // Summed positions would not do here: on the inner side of the tube they point away
            // from the centre while the surface faces it. With ringRadius 1, tubeRadius 0.25 and b
            // = pi, the point is 0.75 * dir but its normal is -dir.
            const Vector3 out = mesh->normals[a] + mesh->normals[a + row + 1];
            mesh->AddTriangle(a, a + row, a + row + 1, out);
            mesh->AddTriangle(a, a + row + 1, a + 1, out);
        }
    mesh->Finish();
    return mesh;
}

std::shared_ptr<Mesh> MeshFactory::Octahedron(float radius, float height) {
    auto mesh = std::make_shared<Mesh>();
    const float h = height * 0.5f;
    const Vector3 top{0, h, 0}, bottom{0, -h, 0};
    const Vector3 ring[4] = {{radius, 0, 0}, {0, 0, radius}, {-radius, 0, 0}, {0, 0, -radius}};
    for (int i = 0; i < 4; ++i) {
        const Vector3 a = ring[i], b = ring[(i + 1) % 4];
        for (const Vector3& apex : {top, bottom}) {
            Vector3 n = Vector3::Cross(b - a, apex - a).Normalized();
            // a + b + apex is three times the face's centre, which points outwards because the
            // shape surrounds the origin.
            if (Vector3::Dot(n, a + b + apex) < 0.0f) n = -n;
            // Each face gets three vertices of its own, 24 in all, so that neighbours do not share
            // normals.
            const std::uint32_t i0 = mesh->AddVertex(a, n, {0, 1});
            const std::uint32_t i1 = mesh->AddVertex(b, n, {1, 1});
            const std::uint32_t i2 = mesh->AddVertex(apex, n, {0.5f, apex.y > 0 ? 0.0f : 1.0f});
            mesh->AddTriangle(i0, i1, i2, n);
        }
    }
    mesh->Finish();
    return mesh;
}

std::shared_ptr<Mesh> MeshFactory::Quad(float width, float height) {
    auto mesh = std::make_shared<Mesh>();
    const float w = width * 0.5f, h = height * 0.5f;
    const Vector3 n{0, 0, -1};
    mesh->AddVertex({-w, -h, 0}, n, {0, 1});
    mesh->AddVertex({w, -h, 0}, n, {1, 1});
    mesh->AddVertex({w, h, 0}, n, {1, 0});
    mesh->AddVertex({-w, h, 0}, n, {0, 0});
    // In this order the cross product points along +z, against n, so AddTriangle stores 0, 2, 1
    // here and 0, 3, 2 for the next one.
    mesh->AddTriangle(0, 1, 2, n);
    mesh->AddTriangle(0, 2, 3, n);
    mesh->Finish();
    return mesh;
}

} // namespace Platform
