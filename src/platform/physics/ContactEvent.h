#pragma once

#include "platform/core/Vector3.h"
#include "platform/physics/BodyId.h"

namespace Platform {

enum class ContactEventType { ContactBegin, ContactEnd, TriggerEnter, TriggerExit };

// One transition of a pair of bodies, reported after the step in which it happened. `a` is the body
// created first. The bodies are named by id: a handler that destroys one leaves the event naming a body
// that PhysicsWorld::Find no longer resolves. Begin events carry the deepest contact point, the normal
// pointing from b towards a and the velocity of a relative to b at that point after the step; end events
// carry zeros.
struct ContactEvent {
    ContactEventType type = ContactEventType::ContactBegin;
    BodyId a;
    BodyId b;
    Vector3 point;
    Vector3 normal;
    Vector3 relativeVelocity;
};

} // namespace Platform
