#pragma once

#include "platform/core/Matrix4x4.h"

#include <cstdint>
#include <vector>

namespace Platform {

class RenderFrame;

// Remembers what the shadow map holds (the light's projection, every caster's mesh and placement) so
// that a frame draws into it only what changed: nothing while the pieces stand still, the region round the
// casters that moved while a few fall, the whole map when the light, its projection or the set of casters
// changes.
class GlShadowCache {
public:
    enum class Update { Keep, Region, Whole };
    // The texels to clear and draw again, [x0, x1) x [y0, y1).
    struct Region {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    };

    // Compares the frame's casters with what the map holds and takes them as its new contents.
    Update Plan(const RenderFrame& frame, const Matrix4x4& lightViewProjection, int mapSize);
    const Region& Dirty() const { return _dirty; }
    // The map no longer holds what was planned (it failed, or something else drew into it).
    void Forget() { _drawn.clear(); }

private:
    void Grow(const float* model, const float* localCentre, const float* localExtents,
              const Matrix4x4& lightViewProjection, int mapSize);

    std::vector<std::uint32_t> _drawn, _wanted;
    // Per caster group of _wanted: the shadow mesh's local box (centre, extents), for the dirty region.
    std::vector<float> _boxes;
    Region _dirty;
    bool _any = false;
};

} // namespace Platform
