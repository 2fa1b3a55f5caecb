/*
 * Sets the object's x scale from the scroller's clamped position on each Update; at p = 0.25 an
 * inverted line gets 0.75.
 */
#include "screens/elements/ScrollLineScale.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "screens/elements/ScrollPosition.h"

namespace Screens::Elements {

void ScrollLineScale::Update() {
    const float p = ScrollPosition(*rect);
    GetTransform().SetLocalScale({inverted ? 1.0f - p : p, 1.0f, 1.0f});
}

} // namespace Screens::Elements
