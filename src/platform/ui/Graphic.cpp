/*
 * Finds the node's rectangle by a component lookup on every call.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/RectTransform.h"

namespace Platform {

RectTransform* Graphic::Rect() const {
    return Object().GetComponent<RectTransform>();
}

} // namespace Platform
