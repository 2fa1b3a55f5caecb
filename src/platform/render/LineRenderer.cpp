/*
 * Stores a line as a list of points and, on each Submit, has RibbonBuilder turn it into vertices
 * for the current camera position and direction. Points are kept as given and pass through the
 * object's transform only when they are not in world space. Width and colour run from start to end
 * by distance along the line, not by point index.
 */
#include "platform/render/LineRenderer.h"

#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/core/SceneObject.h"
#include "platform/render/RenderCollector.h"
#include "platform/render/RibbonBuilder.h"

namespace Platform {

LineRenderer::LineRenderer() {
    SetCastShadows(false);
    SetReceiveShadows(false);
    // Two points are the fewest that Submit will draw.
    _positions.resize(2);
}

void LineRenderer::SetPositionCount(int count) {
    if (count < 0) {
        Log::Warning("line renderer: negative position count; using 0");
        count = 0;
    }
    _positions.resize(static_cast<size_t>(count));
}

void LineRenderer::SetPosition(int index, Vector3 p) {
    if (index < 0 || index >= PositionCount()) {
        Log::Warning("line renderer: position index out of range");
        return;
    }
    _positions[static_cast<size_t>(index)] = p;
}

Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= PositionCount()) return {};
    return _positions[static_cast<size_t>(index)];
}

void LineRenderer::SetPositions(const Vector3* points, int count) {
    // With a null pointer the count becomes 0 and the range below is empty, so the call clears the
    // line.
    if (!points || count < 0) count = 0;
    _positions.assign(points, points + count);
}

Vector3 LineRenderer::WorldPoint(size_t i) const {
    return _worldSpace ? _positions[i] : GetTransform().TransformPoint(_positions[i]);
}

Bounds LineRenderer::Bounds() const {
    if (_positions.empty()) return {GetTransform().Position(), {}};
    Platform::Bounds b{WorldPoint(0), {}};
    for (size_t i = 1; i < _positions.size(); ++i)
        b.Encapsulate(WorldPoint(i));
    // Extents are half sizes, so the box grows by half the larger width on every side: widths of
    // 0.2 and 0.6 add 0.3.
    const float w = Mathf::Max(_startWidth, _endWidth) * 0.5f;
    b.extents += Vector3{w, w, w};
    return b;
}

void LineRenderer::Submit(RenderCollector& collector) {
    const auto n = static_cast<std::uint32_t>(_positions.size());
    if (n < 2) return;
    _distance.resize(n);
    _distance[0] = 0.0f;
    // Running length up to each point, in the space the points are stored in. Points at 0, 1 and 4
    // on one axis give 0, 1 and 4, so the middle one gets the width and colour a quarter of the
    // way along.
    for (std::uint32_t i = 1; i < n; ++i)
        _distance[i] = _distance[i - 1] + Vector3::Distance(_positions[i - 1], _positions[i]);
    // If all points coincide the length is 0; dividing by 1 instead avoids 0 / 0 and gives every
    // point the start width and colour.
    const float total = _distance[n - 1] > 0.0f ? _distance[n - 1] : 1.0f;
    const Material& mat = DrawMaterial(ShaderKind::Line);
    const Color tint = DrawColor(mat);
    // The same n sizes the vertex block and drives Build, which writes into it, so the two must
    // stay equal.
    DynamicVertex* out = collector.AddDynamic(mat, RibbonBuilder::VertexCount(n), Bounds().center);
    RibbonBuilder::Build(
        n, [this](std::uint32_t i) { return WorldPoint(i); },
        [this, total](std::uint32_t i) {
            return Mathf::LerpUnclamped(_startWidth, _endWidth, _distance[i] / total);
        },
        [this, total, tint](std::uint32_t i) {
            return Color::Lerp(_startColor, _endColor, _distance[i] / total) * tint;
        },
        collector.CameraPosition(), collector.CameraForward(), out);
}

} // namespace Platform
