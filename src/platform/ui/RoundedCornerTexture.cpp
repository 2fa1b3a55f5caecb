/*
 * Draws a rounded white square by alpha alone: the distance from a pixel's centre to an inner
 * square decides its opacity, so corners, edges and middle share one formula.
 */
#include "platform/ui/RoundedCornerTexture.h"

#include <algorithm>
#include <cmath>

namespace Platform {

int RoundedCornerTexture::Generate(int radius, std::vector<std::uint8_t>& rgba) {
    radius = std::max(1, radius);
    const int size = SizeFor(radius);
    rgba.assign(static_cast<size_t>(size) * static_cast<size_t>(size) * 4, 255);
    const float r = static_cast<float>(radius);
    const float lo = r, hi = static_cast<float>(size) - r; // the square the corners are rounded around
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
            float dx = std::max({lo - px, 0.0f, px - hi}), dy = std::max({lo - py, 0.0f, py - hi});
            float d = std::sqrt(dx * dx + dy * dy);
            // With radius 32 the inner square spans 32 to 34. A mid-edge pixel at 0.5 has d = 31.5
            // and coverage 1, while the corner pixel has d of about 44.5 and coverage 0.
            float coverage = std::clamp(r - d + 0.5f, 0.0f, 1.0f);
            rgba[(static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)) * 4 + 3] =
                static_cast<std::uint8_t>(std::lround(coverage * 255.0f));
        }
    return size;
}

} // namespace Platform
