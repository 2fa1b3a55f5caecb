/*
 * Turns one camera's submissions into an ordered list of draw items. Begin comes first, as it sets
 * the view that AddMesh and AddDynamic measure depth against, and Finish comes last. Instances
 * wait in _scratch in submission order; Finish sorts indices to the entries, copies the instances
 * in that order and merges neighbours of equal state into one item. OrderOpaqueGroups can then
 * move whole items, because each carries its own range of instances.
 */
#include "platform/render/RenderCollector.h"

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

#include <algorithm>
#include <cstring>
#include <tuple>

namespace Platform {

void RenderCollector::Begin(const ViewData& view) {
    _frame.view = view;
    _frame.hasCamera = true;
    // Rows of the view matrix are the camera axes in world space (eye x right, eye y up).
    _right = Vector3{view.view.At(0, 0), view.view.At(0, 1), view.view.At(0, 2)}.Normalized();
    _up = Vector3{view.view.At(1, 0), view.view.At(1, 1), view.view.At(1, 2)}.Normalized();
    _entries.clear();
    _scratch.clear();
    // True only before the first reserve, since clear() keeps the capacity.
    if (_entries.capacity() == 0) {
        _entries.reserve(4096);
        _order.reserve(4096);
        _scratch.reserve(4096);
        _frame.instances.reserve(4096);
        _frame.items.reserve(256);
        _nearest.reserve(256);
        _groupOrder.reserve(256);
        _groupScratch.reserve(256);
        _frame.dynamicVertices.reserve(16384);
    }
}

void RenderCollector::Encapsulate(const Bounds& b) {
    // The first box is taken whole, so the frame's initial box cannot widen the result.
    if (!_frame.hasShadowBounds) {
        _frame.shadowBounds = b;
        _frame.hasShadowBounds = true;
        return;
    }
    _frame.shadowBounds.Encapsulate(b.Min());
    _frame.shadowBounds.Encapsulate(b.Max());
}

// A sphere of radius 1 at depth 10, with a projection term of 1 and 1000 pixels of height, covers
// 1 * 1 * 1000 / 10 = 100. Once the depth is no more than the radius the quotient stops being
// useful, and a huge value is returned instead.
float RenderCollector::ScreenPixels(Vector3 centre, float radius) const {
    const float depth = Vector3::Dot(centre - _frame.view.position, _frame.view.forward);
    if (depth <= radius) return 1e9f;
    // projection(1, 1) is 1 / tan(fov / 2): the half height of the screen at depth 1, inverted.
    return radius * _frame.view.projection.At(1, 1) * _frame.view.pixelHeight / depth;
}

void RenderCollector::AddMesh(const Mesh& mesh, const Material& material, const Matrix4x4& model, Color color,
                              Color emission, bool castShadows, bool receiveShadows,
                              const Bounds& worldBounds, const Mesh* shadowMesh) {
    InstanceData inst;
    std::memcpy(inst.model, model.m.data(), sizeof inst.model);
    inst.color[0] = color.r;
    inst.color[1] = color.g;
    inst.color[2] = color.b;
    inst.color[3] = color.a;
    inst.emission[0] = emission.r;
    inst.emission[1] = emission.g;
    inst.emission[2] = emission.b;
    inst.emission[3] = emission.a;
    const auto index = static_cast<std::uint32_t>(_scratch.size());
    _scratch.push_back(inst);
    const bool lit = material.Kind() == ShaderKind::Lit;
    const bool transparent = material.IsTransparent();
    const Vector3 centre = worldBounds.center;
    const float depth = Vector3::Dot(centre - _frame.view.position, _frame.view.forward);
    // Casting takes a lit, opaque material as well as the switch. Only pointers to the meshes and
    // material are kept, so they must outlive the frame's use of them.
    _entries.push_back({&mesh, &material, shadowMesh ? shadowMesh : &mesh, index, 1, depth,
                        material.RenderQueue(), transparent, castShadows && lit && !transparent,
                        receiveShadows && lit});
    // Lit meshes that cast nothing count too, so the shadow bounds also take in what receives
    // shadows.
    if (lit) Encapsulate(worldBounds);
}

DynamicVertex* RenderCollector::AddDynamic(const Material& material, std::uint32_t vertexCount,
                                           Vector3 sortPoint) {
    // Stored as an offset because a later resize may move the buffer.
    const auto first = static_cast<std::uint32_t>(_frame.dynamicVertices.size());
    _frame.dynamicVertices.resize(first + vertexCount);
    const float depth = Vector3::Dot(sortPoint - _frame.view.position, _frame.view.forward);
    _entries.push_back({nullptr, &material, nullptr, first, vertexCount, depth, material.RenderQueue(),
                        material.IsTransparent(), false, false});
    return _frame.dynamicVertices.data() + first;
}

void RenderCollector::Finish() {
    _order.resize(_entries.size());
    for (std::uint32_t i = 0; i < _order.size(); ++i)
        _order[i] = i;
    std::sort(_order.begin(), _order.end(), [this](std::uint32_t ia, std::uint32_t ib) {
        const Entry& a = _entries[ia];
        const Entry& b = _entries[ib];
        // Queues first, so a transparent piece can be drawn before a later opaque one (under it).
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.transparent != b.transparent) return !a.transparent;
        if (a.transparent) {
            // Farther first, so nearer pieces blend over them. Equal depths fall back to
            // submission order, which std::sort would not keep by itself.
            if (a.depth != b.depth) return a.depth > b.depth;
            return ia < ib;
        }
        // Opaque: group identical state, keep submission order inside a group (stable results).
        return std::tie(a.material, a.mesh, a.shadowMesh, a.castShadows, a.receiveShadows, ia) <
               std::tie(b.material, b.mesh, b.shadowMesh, b.castShadows, b.receiveShadows, ib);
    });

    _frame.items.clear();
    _frame.instances.clear();
    _nearest.clear();
    for (std::uint32_t idx : _order) {
        const Entry& e = _entries[idx];
        if (!e.mesh) {
            // For dynamic items first and count are in vertices; for mesh items they are in
            // instances.
            _frame.items.push_back({nullptr, e.material, nullptr, e.first, e.count, false, false});
            _nearest.push_back(e.depth);
            continue;
        }
        DrawItem* last = _frame.items.empty() ? nullptr : &_frame.items.back();
        // Comparing with the last item is enough, as opaque entries were sorted by these same
        // fields. Transparent ones merge only when already adjacent by depth, so back to front
        // still holds.
        const bool merge = last && last->mesh == e.mesh && last->material == e.material &&
                           last->shadowMesh == e.shadowMesh && last->castShadows == e.castShadows &&
                           last->receiveShadows == e.receiveShadows;
        if (!merge) {
            _frame.items.push_back({e.mesh, e.material, e.shadowMesh,
                                    static_cast<std::uint32_t>(_frame.instances.size()), 0, e.castShadows,
                                    e.receiveShadows});
            // Pushed together with each item, so _nearest and items share their indices.
            _nearest.push_back(e.depth);
            last = &_frame.items.back();
        }
        _nearest.back() = std::min(_nearest.back(), e.depth);
        _frame.instances.push_back(_scratch[e.first]);
        ++last->count;
    }
    OrderOpaqueGroups();
}

// Reorders each run of opaque mesh items in one queue by nearest depth: 8, 3, 5 becomes 3, 5, 8. A
// transparent item, a dynamic one or another queue ends the run, so nothing moves across it.
void RenderCollector::OrderOpaqueGroups() {
    std::vector<DrawItem>& items = _frame.items;
    auto opaqueMesh = [](const DrawItem& d) { return d.mesh && !d.material->IsTransparent(); };
    for (size_t i = 0; i < items.size();) {
        if (!opaqueMesh(items[i])) {
            ++i;
            continue;
        }
        const int queue = items[i].material->RenderQueue();
        size_t end = i + 1;
        while (end < items.size() && opaqueMesh(items[end]) && items[end].material->RenderQueue() == queue)
            ++end;
        if (end - i > 1) {
            _groupOrder.clear();
            for (size_t k = i; k < end; ++k)
                _groupOrder.push_back(static_cast<std::uint32_t>(k));
            std::sort(_groupOrder.begin(), _groupOrder.end(), [this](std::uint32_t a, std::uint32_t b) {
                return _nearest[a] != _nearest[b] ? _nearest[a] < _nearest[b] : a < b;
            });
            // Copied first, since writing in place would overwrite items still to be read.
            // _groupOrder holds indices into items, hence the - i below. _nearest is not moved
            // along and no longer matches the items of this run afterwards.
            _groupScratch.assign(items.begin() + static_cast<long>(i),
                                 items.begin() + static_cast<long>(end));
            for (size_t k = i; k < end; ++k)
                items[k] = _groupScratch[_groupOrder[k - i] - i];
        }
        i = end;
    }
}

} // namespace Platform
