#pragma once

#include "platform/render/Mesh.h"

#include <memory>

namespace Platform {

// Procedural meshes for the game's pieces. All are centred on their pivot unless stated.
class MeshFactory {
public:
    // Box with sharp edges and flat normals.
    static std::shared_ptr<Mesh> Box(Vector3 size);
    // Box whose edges and corners are rounded with the given radius (clamped to half the smallest side);
    // segments per quarter-round (1 gives a bevel).
    static std::shared_ptr<Mesh> RoundedBox(Vector3 size, float radius, int segments = 3);
    // Box whose edges are cut back by `chamfer` on each face (clamped to half the smallest side), with the
    // face normals blended across the cuts: a rounded box's stand-in where its rounding is a pixel or so
    // on screen, in 44 triangles.
    static std::shared_ptr<Mesh> ChamferedBox(Vector3 size, float chamfer);
    // The standing domino: 0.15 wide (x), 1 tall (y), 0.5 deep (z), softly rounded.
    static std::shared_ptr<Mesh> Domino();
    static std::shared_ptr<Mesh> Sphere(float radius, int rings = 16, int sectors = 24);
    // Upright cylinder along y, centred.
    static std::shared_ptr<Mesh> Cylinder(float radius, float height, int sectors = 20);
    // Ring in the xy plane around the z axis.
    static std::shared_ptr<Mesh> Torus(float ringRadius, float tubeRadius, int ringSegments = 24,
                                       int tubeSegments = 10);
    // Table: a slab of the given size with a raised border round its top; the pivot is the slab's centre.
    static std::shared_ptr<Mesh> TableSlab(Vector3 size, float borderHeight = 0.25f,
                                           float borderWidth = 0.3f);
    // Crystal: a flat-shaded octahedron, pointed along y.
    static std::shared_ptr<Mesh> Octahedron(float radius, float height);
    // Key lying in the xy plane: bow (ring) at -x, shaft along +x, two teeth below the tip.
    static std::shared_ptr<Mesh> Key(float length = 1.0f);
    // Round bomb with a cap and a short bent fuse on top.
    static std::shared_ptr<Mesh> Bomb(float radius = 0.5f);
    // Quad in the xy plane facing -z (towards a camera that looks along +z); v = 0 at the top edge.
    static std::shared_ptr<Mesh> Quad(float width = 1.0f, float height = 1.0f);

private:
    static void AddRoundedBox(Mesh& mesh, Vector3 center, Vector3 size, float radius, int segments);
    static void AddCylinder(Mesh& mesh, const Matrix4x4& m, float radius, float height, int sectors);
};

} // namespace Platform
