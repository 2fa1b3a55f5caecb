/*
 * Turns the object about its current up axis by speed times frame time, after one optional random
 * turn at the first update.
 */
#include "ball/behaviours/Rotator.h"

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"

namespace Ball::Behaviours {

void Rotator::Update() {
    Platform::Transform& t = GetTransform();
    if (isFirst) {
        isFirst = false;
        if (randomStart) t.Rotate(t.Up(), GetEngine().Random().Range(0.0f, 360.0f));
    }
    t.Rotate(t.Up(), rotateSpeed * GetEngine().GetTime().deltaTime);
}

} // namespace Ball::Behaviours
