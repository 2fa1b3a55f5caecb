#pragma once

#include "platform/core/Vector3.h"

namespace Platform {

// What PhysicsWorld::Prewarm takes for a body at rest on a freshly loaded stage: a dynamic body lying
// still on a face of something unmoving, which would settle by itself after settleTime anyway.
struct PrewarmSettings {
    // Passes over the contacts: a body settled in one pass can be the unmoving support of another in
    // the next (a domino on a block on the table).
    int passes = 4;
    // A face on a face: a contact of fewer points is an edge or a corner, which may still tip.
    int minContactPoints = 3;
    // Still: squared linear (m²/s²) and angular (rad²/s²) speeds up to this.
    float stillSpeedSquared = 1e-8f;
    // The contact's normal towards the body is within about 11.5° of straight up (a cosine).
    float minUpAlignment = 0.98f;
    // Every contact point lies within this distance of the surface (metres), neither apart nor sunk in.
    float maxGap = 0.005f;
    // Squared gravity (m²/s⁴) below which nothing is up, and nothing rests.
    float minGravitySquared = 1e-8f;
    // Collision passes at the end, so that the broadphase moves the unmoving proxies to its fixed tree
    // now rather than during the first steps.
    int broadphasePasses = 3;
};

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
    static constexpr float CONTACT_BREAKING_THRESHOLD = 0.02f;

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

    PrewarmSettings prewarm;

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

    // Off, bodies find no pairs: the world places bodies and answers queries (which read the
    // broadphase's trees, not its pairs) but never steps. For a world that is only built, such as the
    // level editor's, where dominoes laid closer than their thickness would each pair with dozens of
    // others for nothing. A step of such a world is refused with a warning.
    bool findPairs = true;
};

} // namespace Platform
