/*
 * Decides how much of the shadow map must be redrawn by turning the light and the casters into a
 * list of words and comparing it with the list of the previous plan. When only placements differ,
 * Grow() projects the old and new boxes of each moved instance into texels and joins them into one
 * rectangle. Plan() records the new list before anything is drawn, so the caller must carry out
 * the returned update or call Forget(). Dirty() describes the current frame only when the answer
 * was Region.
 */
#include "platform/render/gl/GlShadowCache.h"

#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderFrame.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Platform {

namespace {
constexpr size_t MODEL_WORDS = 16;
// One caster with two instances after the light matrix makes 16 + 5 + 2 * 16 = 53 words.
constexpr size_t HEADER_WORDS = 5; // mesh id (2), mesh version (2), instance count

// Floats are kept as raw bits, so the comparison is exact: the smallest change counts as movement,
// and a NaN still equals itself.
void AppendBits(std::vector<std::uint32_t>& key, const float* values, size_t count) {
    const size_t at = key.size();
    key.resize(at + count);
    std::memcpy(&key[at], values, count * sizeof(float));
}
} // namespace

GlShadowCache::Update GlShadowCache::Plan(const RenderFrame& frame, const Matrix4x4& lightViewProjection,
                                          int mapSize) {
    _wanted.clear();
    _boxes.clear();
    AppendBits(_wanted, lightViewProjection.m.data(), MODEL_WORDS);
    for (const DrawItem& item : frame.items) {
        if (!item.mesh || !item.castShadows) continue;
        // The key and the box describe the mesh that is really drawn into the map, which may be a
        // stand-alone shadow mesh.
        const Mesh& mesh = item.shadowMesh ? *item.shadowMesh : *item.mesh;
        _wanted.push_back(static_cast<std::uint32_t>(mesh.Id()));
        _wanted.push_back(static_cast<std::uint32_t>(mesh.Id() >> 32));
        _wanted.push_back(static_cast<std::uint32_t>(mesh.Version()));
        _wanted.push_back(static_cast<std::uint32_t>(mesh.Version() >> 32));
        _wanted.push_back(item.count);
        for (std::uint32_t i = 0; i < item.count; ++i)
            AppendBits(_wanted, frame.instances[item.first + i].model, MODEL_WORDS);
        const Bounds& b = mesh.LocalBounds();
        _boxes.insert(_boxes.end(),
                      {b.center.x, b.center.y, b.center.z, b.extents.x, b.extents.y, b.extents.z});
    }

    Update update = Update::Whole;
    // The list always holds at least the 16 light words, so after Forget() an empty _drawn can
    // match neither test and the whole map is drawn.
    if (_wanted == _drawn) {
        update = Update::Keep;
    } else if (_wanted.size() == _drawn.size() &&
               std::equal(_wanted.begin(), _wanted.begin() + MODEL_WORDS, _drawn.begin())) {
        // Same light and the same casters in the same order: only the ones that moved need drawing again,
        // where they stood and where they stand now.
        _any = false;
        size_t at = MODEL_WORDS;
        size_t group = 0;
        bool sameCasters = true;
        while (at < _wanted.size() && sameCasters) {
            // The header holds the instance count, so while headers agree both lists stay in step
            // and one offset serves for both. A different mesh, version or count ends the walk and
            // leaves the answer at Whole.
            if (!std::equal(_wanted.begin() + static_cast<long>(at),
                            _wanted.begin() + static_cast<long>(at + HEADER_WORDS),
                            _drawn.begin() + static_cast<long>(at))) {
                sameCasters = false;
                break;
            }
            const std::uint32_t count = _wanted[at + HEADER_WORDS - 1];
            at += HEADER_WORDS;
            const float* box = &_boxes[group * 6];
            for (std::uint32_t i = 0; i < count; ++i, at += MODEL_WORDS) {
                if (std::equal(_wanted.begin() + static_cast<long>(at),
                               _wanted.begin() + static_cast<long>(at + MODEL_WORDS),
                               _drawn.begin() + static_cast<long>(at)))
                    continue;
                float was[MODEL_WORDS], is[MODEL_WORDS];
                std::memcpy(was, &_drawn[at], sizeof was);
                std::memcpy(is, &_wanted[at], sizeof is);
                // One box serves for both positions, since the matching header proves that the
                // mesh and its version are the same.
                Grow(was, box, box + 3, lightViewProjection, mapSize);
                Grow(is, box, box + 3, lightViewProjection, mapSize);
            }
            ++group;
        }
        // A region over half the map costs about what the whole does.
        const long area = static_cast<long>(_dirty.x1 - _dirty.x0) * (_dirty.y1 - _dirty.y0);
        // _dirty may still hold an older rectangle when nothing was grown, hence the check of
        // _any. On a 1024 map, 600x800 texels doubled is 960000, under 1048576, so Region; 800x700
        // gives 1120000, so Whole.
        if (sameCasters && _any && area * 2 < static_cast<long>(mapSize) * mapSize) update = Update::Region;
        // Casters moved, but both their old and new places fall outside the map, so its contents
        // still hold.
        if (sameCasters && !_any) update = Update::Keep;
    }
    // Runs for each outcome, and hands the old buffer back to be refilled by the next plan without
    // a new allocation.
    std::swap(_wanted, _drawn);
    return update;
}

void GlShadowCache::Grow(const float* model, const float* localCentre, const float* localExtents,
                         const Matrix4x4& lightViewProjection, int mapSize) {
    Matrix4x4 m;
    std::memcpy(m.m.data(), model, sizeof(float) * MODEL_WORDS);
    const Bounds world = TransformBounds({{localCentre[0], localCentre[1], localCentre[2]},
                                          {localExtents[0], localExtents[1], localExtents[2]}},
                                         m);
    float lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};
    // The three bits of corner pick the sign on each axis: 5 is binary 101, so +x, -y, +z.
    for (int corner = 0; corner < 8; ++corner) {
        const Vector3 p{world.center.x + ((corner & 1) ? world.extents.x : -world.extents.x),
                        world.center.y + ((corner & 2) ? world.extents.y : -world.extents.y),
                        world.center.z + ((corner & 4) ? world.extents.z : -world.extents.z)};
        const Vector3 ndc = lightViewProjection.MultiplyPoint3x4(p); // orthographic: no divide
        lo[0] = std::min(lo[0], ndc.x);
        lo[1] = std::min(lo[1], ndc.y);
        hi[0] = std::max(hi[0], ndc.x);
        hi[1] = std::max(hi[1], ndc.y);
    }
    // A texel of margin on each side for the rasteriser's rounding.
    const float size = static_cast<float>(mapSize);
    auto texel = [size](float ndc) { return (ndc * 0.5f + 0.5f) * size; };
    // On a 1024 map, ndc -0.25 to 0.25 covers texels 384 to 640, which the margin widens to 383
    // and 641; the upper end is exclusive.
    const int x0 = std::clamp(static_cast<int>(std::floor(texel(lo[0]))) - 1, 0, mapSize);
    const int y0 = std::clamp(static_cast<int>(std::floor(texel(lo[1]))) - 1, 0, mapSize);
    const int x1 = std::clamp(static_cast<int>(std::ceil(texel(hi[0]))) + 1, 0, mapSize);
    const int y1 = std::clamp(static_cast<int>(std::ceil(texel(hi[1]))) + 1, 0, mapSize);
    // A box beyond an edge is clamped to zero width: texels -50 to -10 become 0 and 0.
    if (x1 <= x0 || y1 <= y0) return;
    if (!_any) {
        _dirty = {x0, y0, x1, y1};
        _any = true;
        return;
    }
    _dirty = {std::min(_dirty.x0, x0), std::min(_dirty.y0, y0), std::max(_dirty.x1, x1),
              std::max(_dirty.y1, y1)};
}

} // namespace Platform
