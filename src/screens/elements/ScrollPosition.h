#pragma once

#include "platform/core/Mathf.h"
#include "platform/ui/ScrollRect.h"

namespace Screens::Elements {

// A page scroller's horizontal position inside 0..1 (an elastic pull past an edge reads as the edge).
inline float ScrollPosition(const Platform::ScrollRect& scroll) {
    return Platform::Mathf::Clamp01(scroll.HorizontalNormalizedPosition());
}

} // namespace Screens::Elements
