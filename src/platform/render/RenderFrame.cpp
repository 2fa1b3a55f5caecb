/*
 * Empties one camera's frame while its vectors keep their capacity, and counts the mesh draws that
 * cast shadows. Reset leaves view and ambient as they were, so whoever fills the frame must
 * overwrite both.
 */
#include "platform/render/RenderFrame.h"

namespace Platform {

void RenderFrame::Reset() {
    hasCamera = false;
    light = {};
    sky = nullptr;
    hasShadowBounds = false;
    shadowBounds = {};
    instances.clear();
    dynamicVertices.clear();
    items.clear();
}

std::uint32_t RenderFrame::ShadowCasterCount() const {
    std::uint32_t n = 0;
    for (const DrawItem& d : items)
        if (d.mesh && d.castShadows) ++n;
    return n;
}

} // namespace Platform
