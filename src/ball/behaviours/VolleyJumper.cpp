#include "ball/behaviours/VolleyJumper.h"

#include "platform/core/Transform.h"
#include "platform/render/MeshRenderer.h"

namespace Ball::Behaviours {

void VolleyJumper::Awake() {
    // Given with the component: the instance the ball itself fades when it hides.
    if (renderer) _material = &renderer->material();
}

void VolleyJumper::Restore() {
    if (ball) ball->SetLocalPosition(_startpos);
}

} // namespace Ball::Behaviours
