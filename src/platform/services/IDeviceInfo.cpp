#include "platform/services/IDeviceInfo.h"

#include <cmath>

namespace Platform {

bool IDeviceInfo::IsTabletScreen(int widthPixels, int heightPixels, double dpi) {
    if (!(dpi > 0.0)) return false; // also rejects NaN and nonsense negative densities
    const double w = widthPixels;
    const double h = heightPixels;
    return std::sqrt(w * w + h * h) / dpi > 6.0;
}

bool IDeviceInfo::IsTabletAspect(int widthPixels, int heightPixels) {
    if (widthPixels <= 0 || heightPixels <= 0) return false;
    // The same float division as the camera's aspect, so both agree at the boundary.
    return static_cast<float>(widthPixels) / static_cast<float>(heightPixels) > TABLET_ASPECT;
}

} // namespace Platform
