#pragma once

#include "platform/core/Component.h"

namespace Platform {

// Clips the node's descendants to its rectangle, for drawing and for the pointer (scroll views).
class RectMask : public Component {};

} // namespace Platform
