#pragma once

#include "platform/core/Vector3.h"

namespace Platform {

// Solver and sleep settings of a PhysicsWorld. The defaults are tuned for long domino chains at a
// fixed step of 0.02 s; docs/physics-tuning.md records why each value was chosen.
struct PhysicsSettings {
    Vector3 gravity{0.0f, -9.81f, 0.0f};

    // Sequential-impulse solver. Ten iterations keep a leaning stack of dominoes from sinking into
    // each other; fewer let long chains stall at the curves.
    int solverIterations = 10;
    // Split impulse removes penetration without adding momentum, so resting dominoes are not
    // popped upwards and a struck domino does not gain energy from the overlap.
    bool splitImpulse = true;
    float splitImpulsePenetrationThreshold = -0.02f;
    float erp = 0.2f;
    // Bullet keeps contact points until the bodies are this far apart. Bullet reads it from a process
    // global, so it is one value for every world of the process, not a setting of one world.
    static constexpr float ContactBreakingThreshold = 0.02f;

    // Bullet's own sleeping: a body slower than these for two seconds (with its whole island) sleeps.
    float sleepLinearSpeed = 0.8f;
    float sleepAngularSpeed = 1.0f;

    // Settling: a dynamic body nearly still for settleTime leaves the simulation as an unmoving
    // collider of its own island, so fallen dominoes that lean on a moving front stop costing time.
    // It returns when something strikes it, when its support moves away, or when the API moves it.
    bool settling = true;
    float settleLinearSpeed = 0.05f;
    float settleAngularSpeed = 0.1f;
    float settleTime = 0.5f;
    // A settled body wakes when a touching awake body moves faster than this at the contact...
    float wakeSpeed = 0.15f;
    // ...or when a contact point with it has opened wider than this.
    float wakeSeparation = 0.01f;

    // A new pair starts touching when one of its points is closer than this (metres).
    float contactBeginDistance = 0.01f;

    // Preallocated Bullet pools; a large stage needs about three manifolds per domino.
    int manifoldPoolSize = 8192;
    int algorithmPoolSize = 8192;

    // Off (the default), a step costs what is awake: it walks the awake bodies and their pairs and
    // contacts rather than all of them, and a body leaves the world through its own pairs, with Bullet
    // given the same contacts in the same order either way. On, Bullet's own walks of everything run:
    // the plain-Bullet baseline, and the check that both give the same world.
    bool bulletStepping = false;
    // Bullet's own broadphase upkeep (a share of the fixed tree reshaped every step, as the addresses
    // of its nodes decide, and a tenth of all pairs looked at): for the plain-Bullet baseline. Off, the
    // trees are rebuilt at load and only the pairs whose volumes changed are looked at.
    bool bulletBroadphase = false;
};

} // namespace Platform
