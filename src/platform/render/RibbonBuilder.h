/*
 * Expands a polyline into two triangles per segment, each point pushed half its width to either
 * side along the direction Side computes. Points, widths and colours come from callables, which
 * are asked for the same index more than once and so must answer alike each time. The caller sizes
 * the output with VertexCount.
 */
#pragma once

#include "platform/core/Color.h"
#include "platform/core/Vector3.h"
#include "platform/render/RenderFrame.h"

#include <cstdint>

namespace Platform {

// Camera-facing strips through a run of points, as triangle lists (6 vertices per segment). Used by lines
// and trails; writes into caller-provided storage so nothing is allocated.
class RibbonBuilder {
public:
    // The test for fewer than two points also keeps the unsigned subtraction from wrapping at 0.
    // Four points give 3 segments, so 18 vertices.
    static std::uint32_t VertexCount(std::uint32_t points) { return points < 2 ? 0 : (points - 1) * 6; }

    // Fills out[0 .. VertexCount(n)). width(i) and color(i) give each point's width and colour.
    template <typename PointAt, typename WidthAt, typename ColorAt>
    static void Build(std::uint32_t n, PointAt point, WidthAt width, ColorAt color, Vector3 cameraPos,
                      Vector3 cameraForward, DynamicVertex* out) {
        if (n < 2) return;
        Vector3 prevSide{};
        for (std::uint32_t i = 0; i + 1 < n; ++i) {
            const Vector3 a = point(i), b = point(i + 1);
            // The ends have no outer neighbour, so the point itself stands in for it and the
            // tangent comes from the one segment there.
            const Vector3 sa = Side(i == 0 ? a : point(i - 1), a, b, cameraPos, cameraForward, prevSide);
            const Vector3 sb = Side(a, b, i + 2 < n ? point(i + 2) : b, cameraPos, cameraForward, sa);
            // Keep sa, not sb: the next segment then computes its start from the same inputs and
            // fallback as sb here, so both segments share the exact edge and no crack opens.
            prevSide = sa;
            const float wa = width(i) * 0.5f, wb = width(i + 1) * 0.5f;
            const Color ca = color(i), cb = color(i + 1);
            // u runs from 0 at the first point to 1 at the last by index, not by length: three
            // points get 0, 0.5 and 1.
            const float ua = static_cast<float>(i) / static_cast<float>(n - 1);
            const float ub = static_cast<float>(i + 1) / static_cast<float>(n - 1);
            const DynamicVertex v0 = Vertex(a - sa * wa, ua, 1.0f, ca),
                                v1 = Vertex(a + sa * wa, ua, 0.0f, ca);
            const DynamicVertex v2 = Vertex(b + sb * wb, ub, 0.0f, cb),
                                v3 = Vertex(b - sb * wb, ub, 1.0f, cb);
            *out++ = v0;
            *out++ = v1;
            *out++ = v2;
            *out++ = v0;
            *out++ = v2;
            *out++ = v3;
        }
    }

private:
    static Vector3 Side(Vector3 prev, Vector3 at, Vector3 next, Vector3 cameraPos, Vector3 cameraForward,
                        Vector3 fallback);
    static DynamicVertex Vertex(Vector3 p, float u, float v, Color c) {
        return {p.x, p.y, p.z, u, v, c.r, c.g, c.b, c.a};
    }
};

} // namespace Platform
