/*
 * Enabling records the world position and each LateUpdate writes it back; enabling again records a
 * new one.
 */
#include "screens/elements/FixedPosition.h"

#include "platform/core/Transform.h"

namespace Screens::Elements {

void FixedPosition::OnEnable() {
    _position = GetTransform().Position();
}

void FixedPosition::LateUpdate() {
    GetTransform().SetPosition(_position);
}

} // namespace Screens::Elements
