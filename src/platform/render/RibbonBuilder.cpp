/*
 * Finds the sideways direction of a ribbon at one point, at right angles to both the path and the
 * line to the camera, with fallbacks for degenerate input.
 */
#include "platform/render/RibbonBuilder.h"

namespace Platform {

Vector3 RibbonBuilder::Side(Vector3 prev, Vector3 at, Vector3 next, Vector3 cameraPos, Vector3 cameraForward,
                            Vector3 fallback) {
    Vector3 tangent = (next - prev).Normalized();
    // prev and next coincide when the path doubles back; use the outgoing direction instead.
    if (tangent.SqrMagnitude() == 0.0f) tangent = (next - at).Normalized();
    if (tangent.SqrMagnitude() == 0.0f) return fallback.SqrMagnitude() > 0.0f ? fallback : Vector3::Right();
    Vector3 toCamera = (cameraPos - at).Normalized();
    if (toCamera.SqrMagnitude() == 0.0f) toCamera = -cameraForward;
    Vector3 side = Vector3::Cross(tangent, toCamera).Normalized();
    // The path points straight at the camera, so the cross product vanished; world up replaces the
    // view direction.
    if (side.SqrMagnitude() == 0.0f) side = Vector3::Cross(tangent, Vector3::Up()).Normalized();
    if (side.SqrMagnitude() == 0.0f) return fallback.SqrMagnitude() > 0.0f ? fallback : Vector3::Right();
    return side;
}

} // namespace Platform
