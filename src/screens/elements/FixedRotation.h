#pragma once

#include "platform/core/Component.h"
#include "platform/core/Quaternion.h"

namespace Screens::Elements {

// Keeps its object turned as it was in the world when enabled, whatever its parent does (a label on
// a spinning piece stays upright); restored after every frame's updates.
class FixedRotation : public Platform::Component {
public:
    void OnEnable() override;
    void LateUpdate() override;

private:
    Platform::Quaternion _rotation;
};

} // namespace Screens::Elements
