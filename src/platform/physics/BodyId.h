#pragma once

#include <cstdint>

namespace Platform {

// Names a body of a PhysicsWorld for as long as one holds it: a place in the world's table of bodies
// and the generation of that place when the body was made. A destroyed body's place gets a new
// generation when it is used again, so an id kept past its body resolves to nothing
// (PhysicsWorld::Find) instead of to freed memory or to the body made after it. The default id names
// no body. Ids of one world mean nothing to another.
struct BodyId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0; // 0: no body

    bool IsNull() const { return generation == 0; }
    explicit operator bool() const { return generation != 0; }
    friend bool operator==(BodyId, BodyId) = default;
};

} // namespace Platform
