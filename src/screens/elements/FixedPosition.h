#pragma once

#include "platform/core/Component.h"
#include "platform/core/Vector3.h"

namespace Screens::Elements {

// Keeps its object where it stood in the world when enabled, whatever its parent does: the place is
// restored after every frame's updates, so what moves the parent never shows.
class FixedPosition : public Platform::Component {
public:
    void OnEnable() override;
    void LateUpdate() override;

private:
    Platform::Vector3 _position;
};

} // namespace Screens::Elements
