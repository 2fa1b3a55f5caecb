/*
 * The world rotation read on enabling is reapplied in each LateUpdate, until another enabling
 * replaces it.
 */
#include "screens/elements/FixedRotation.h"

#include "platform/core/Transform.h"

namespace Screens::Elements {

void FixedRotation::OnEnable() {
    _rotation = GetTransform().Rotation();
}

void FixedRotation::LateUpdate() {
    GetTransform().SetRotation(_rotation);
}

} // namespace Screens::Elements
