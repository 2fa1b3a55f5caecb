#pragma once

#include "platform/render/Mesh.h"

#include <memory>

namespace Platform {

// Procedural shapes. All are centred on their pivot unless stated.
class MeshFactory {
public:
    // Box with sharp edges and flat normals.
    static std::shared_ptr<Mesh> Box(Vector3 size);
    // Box whose edges and corners are rounded with the given radius (clamped to half the smallest side);
    // segments per quarter-round (1 gives a bevel).
    static std::shared_ptr<Mesh> RoundedBox(Vector3 size, float radius, int segments = 3);
    static std::shared_ptr<Mesh> Sphere(float radius, int rings = 16, int sectors = 24);
    // Upright cylinder along y, centred.
    static std::shared_ptr<Mesh> Cylinder(float radius, float height, int sectors = 20);
    // Ring in the xy plane around the z axis.
    static std::shared_ptr<Mesh> Torus(float ringRadius, float tubeRadius, int ringSegments = 24,
                                       int tubeSegments = 10);
    // A flat-shaded octahedron, pointed along y.
    static std::shared_ptr<Mesh> Octahedron(float radius, float height);
    // Quad in the xy plane facing -z (towards a camera that looks along +z); v = 0 at the top edge.
    static std::shared_ptr<Mesh> Quad(float width = 1.0f, float height = 1.0f);

    // Building blocks for composed meshes: a rounded box around `center`, a cylinder placed by `m`.
    static void AddRoundedBox(Mesh& mesh, Vector3 center, Vector3 size, float radius, int segments);
    static void AddCylinder(Mesh& mesh, const Matrix4x4& m, float radius, float height, int sectors);
};

} // namespace Platform
