#include "platform/services/IDeviceInfo.h"

#include <cmath>

namespace Platform {

bool IDeviceInfo::IsTabletScreen(int widthPixels, int heightPixels, double dpi) {
    if (!(dpi > 0.0)) return false; // also rejects NaN and nonsense negative densities
    const double w = widthPixels;
    const double h = heightPixels;
    return std::sqrt(w * w + h * h) / dpi > 6.0;
}

} // namespace Platform
