/*
 * Assembles each piece as one mesh out of simple shapes that overlap slightly where they meet, so
 * that no gaps show at the joints.
 */
#include "playfield/PieceMeshes.h"

#include "platform/render/MeshFactory.h"

#include <algorithm>

namespace Playfield {

using Platform::Matrix4x4;
using Platform::Mesh;
using Platform::MeshFactory;
using Platform::Quaternion;
using Platform::Vector3;

std::shared_ptr<Mesh> PieceMeshes::Domino() {
    return MeshFactory::RoundedBox({0.15f, 1.0f, 0.5f}, 0.035f, 3);
}

std::shared_ptr<Mesh> PieceMeshes::TableSlab(Vector3 size, float borderHeight, float borderWidth) {
    auto mesh = std::make_shared<Mesh>();
    const Vector3 half = size * 0.5f;
    // The rounding can't exceed half the height: a slab 0.1 high gets 0.05 instead of 0.12.
    MeshFactory::AddRoundedBox(*mesh, {}, size, std::min(0.12f, half.y), 3);
    if (borderHeight > 0.0f && borderWidth > 0.0f) {
        // The border is sunk 0.02 into the slab. For a slab 1 high and a border of 0.25, its
        // centre is at 0.5 + 0.125 - 0.02 = 0.605.
        const float y = half.y + borderHeight * 0.5f - 0.02f;
        const float r = std::min(borderWidth, borderHeight) * 0.45f;
        const Vector3 longSide{size.x, borderHeight, borderWidth};
        // Shortened by both long sides so that the corners aren't doubled: a depth of 6 with a
        // width of 0.3 leaves 5.4.
        const Vector3 shortSide{borderWidth, borderHeight, size.z - 2.0f * borderWidth};
        MeshFactory::AddRoundedBox(*mesh, {0, y, half.z - borderWidth * 0.5f}, longSide, r, 2);
        MeshFactory::AddRoundedBox(*mesh, {0, y, -half.z + borderWidth * 0.5f}, longSide, r, 2);
        MeshFactory::AddRoundedBox(*mesh, {half.x - borderWidth * 0.5f, y, 0}, shortSide, r, 2);
        MeshFactory::AddRoundedBox(*mesh, {-half.x + borderWidth * 0.5f, y, 0}, shortSide, r, 2);
    }
    mesh->Finish();
    return mesh;
}

std::shared_ptr<Mesh> PieceMeshes::Key(float length) {
    auto mesh = std::make_shared<Mesh>();
    const float s = length;
    auto bow = MeshFactory::Torus(0.2f * s, 0.055f * s, 24, 10);
    mesh->Append(*bow, Matrix4x4::TRS({-0.3f * s, 0, 0}, Quaternion::Identity(), {1, 1, 1}));
    // At length 1 the shaft spans x from -0.21 to 0.45, so its left end passes through the ring's
    // tube. Both teeth start at y = -0.03, inside the shaft, whose lower edge is at -0.045.
    MeshFactory::AddRoundedBox(*mesh, {0.12f * s, 0, 0}, Vector3{0.66f, 0.09f, 0.09f} * s, 0.03f * s, 2);
    MeshFactory::AddRoundedBox(*mesh, {0.32f * s, -0.09f * s, 0}, Vector3{0.07f, 0.12f, 0.09f} * s, 0.02f * s,
                               1);
    MeshFactory::AddRoundedBox(*mesh, {0.42f * s, -0.11f * s, 0}, Vector3{0.07f, 0.16f, 0.09f} * s, 0.02f * s,
                               1);
    mesh->Finish();
    return mesh;
}

std::shared_ptr<Mesh> PieceMeshes::Bomb(float radius) {
    auto mesh = MeshFactory::Sphere(radius, 18, 28);
    MeshFactory::AddCylinder(*mesh, Matrix4x4::TRS({0, radius * 0.98f, 0}, Quaternion::Identity(), {1, 1, 1}),
                             radius * 0.3f, radius * 0.3f, 16);
    // The fuse: short thin segments bending away from the cap.
    Vector3 p{0, radius * 1.12f, 0};
    float angle = 0.0f;
    for (int i = 0; i < 4; ++i) {
        // Turned before it is used, so the segments lean 18, 36, 54 and 72 degrees.
        angle += 18.0f;
        const Quaternion q = Quaternion::AngleAxis(angle, Vector3::Forward());
        const float seg = radius * 0.14f;
        // The cylinder is placed by its middle, half a segment on from p; p then moves a whole
        // segment, so the next one starts where this one ends.
        const Vector3 mid = p + q * Vector3{0, seg * 0.5f, 0};
        MeshFactory::AddCylinder(*mesh, Matrix4x4::TRS(mid, q, {1, 1, 1}), radius * 0.05f, seg, 8);
        p = p + q * Vector3{0, seg, 0};
    }
    mesh->Finish();
    return mesh;
}

} // namespace Playfield
