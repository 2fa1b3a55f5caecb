#pragma once

#include "platform/core/Vector3.h"

namespace Platform {

class PhysicsBody;

enum class ContactEventType { ContactBegin, ContactEnd, TriggerEnter, TriggerExit };

// One transition of a pair of bodies, reported after the step in which it happened. `a` is the body
// created first. Begin events carry the deepest contact point, the normal pointing from b towards a
// and the velocity of a relative to b at that point after the step; end events carry zeros.
struct ContactEvent {
    ContactEventType type = ContactEventType::ContactBegin;
    PhysicsBody* a = nullptr;
    PhysicsBody* b = nullptr;
    Vector3 point;
    Vector3 normal;
    Vector3 relativeVelocity;
};

} // namespace Platform
