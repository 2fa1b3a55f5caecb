#pragma once

#include "platform/render/Mesh.h"

#include <memory>

namespace Playfield {

// The procedural meshes of the game's own pieces, made from the engine's shapes. All are centred on
// their pivot unless stated.
class PieceMeshes {
public:
    // The standing domino: 0.15 wide (x), 1 tall (y), 0.5 deep (z), softly rounded.
    static std::shared_ptr<Platform::Mesh> Domino();
    // Table: a slab of the given size with a raised border round its top; the pivot is the slab's centre.
    static std::shared_ptr<Platform::Mesh> TableSlab(Platform::Vector3 size, float borderHeight = 0.25f,
                                                     float borderWidth = 0.3f);
    // Key lying in the xy plane: bow (ring) at -x, shaft along +x, two teeth below the tip.
    static std::shared_ptr<Platform::Mesh> Key(float length = 1.0f);
    // Round bomb with a cap and a short bent fuse on top.
    static std::shared_ptr<Platform::Mesh> Bomb(float radius = 0.5f);
};

} // namespace Playfield
