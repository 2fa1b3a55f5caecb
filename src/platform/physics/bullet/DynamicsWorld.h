#pragma once

#include "platform/physics/bullet/PhysicsBodyImpl.h"

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <BulletCollision/CollisionDispatch/btUnionFind.h>
#include <btBulletDynamicsCommon.h>
#include <vector>

namespace Platform {

class PairCache;
class TrackingDispatcher;

// Bullet's discrete dynamics world, stepped over what is awake.
//
// Bullet's step walks every collision object, every rigid body and every broadphase pair to find the
// few that move. This world keeps those few on lists, as Jolt keeps its active bodies and box2d its
// awake set: the bodies that may be awake (anything not asleep: moving dynamic bodies, kinematic
// ones) and the moving kind (dynamic bodies not made fixed by settling, awake or asleep, the ones
// Bullet builds islands of). Every part of the step walks those lists and the pairs and manifolds of
// their bodies, in the order Bullet's own walk would meet them where the order matters (by place in
// the collision object array, the rigid body array, the pair array or the manifold array), so Bullet
// gets the same contacts in the same order, solves the same islands in the same batches and ends the
// step in the same state; settled bodies cost nothing. With `bulletStepping` Bullet's own step runs
// instead (the plain-Bullet baseline, and the check that the two agree).
//
// The lists are kept by the one who changes a body (PhysicsWorld::Impl): Track after anything that may
// wake a body, add it to the world or change its kind; the step keeps them for what Bullet changes.
class DynamicsWorld final : public btDiscreteDynamicsWorld {
public:
    DynamicsWorld(TrackingDispatcher& dispatcher, btBroadphaseInterface& broadphase, PairCache& pairs,
                  btConstraintSolver& solver, btCollisionConfiguration& config, bool bulletStepping);

    // The body may have woken, entered the world or changed its kind: onto the right lists.
    void Track(btCollisionObject& object);
    // The objects that may be awake: a superset of those that are.
    const std::vector<btCollisionObject*>& MaybeAwake() const { return _awake; }
    // Drops from MaybeAwake what sleeps.
    void DropSleeping();
    // The lists hold exactly what they should. Walks every object: for tests and checks.
    void Validate() const;

    void addRigidBody(btRigidBody* body, int group, int mask) override;
    void removeRigidBody(btRigidBody* body) override;
    void addCollisionObject(btCollisionObject* object, int group, int mask) override;
    void removeCollisionObject(btCollisionObject* object) override;

    int stepSimulation(btScalar timeStep, int maxSubSteps, btScalar fixedTimeStep) override;
    void performDiscreteCollisionDetection() override;
    void solveConstraints(btContactSolverInfo& solverInfo) override;
    void applyGravity() override;
    void clearForces() override;
    void synchronizeMotionStates() override;

protected:
    void saveKinematicState(btScalar timeStep) override;
    void predictUnconstraintMotion(btScalar timeStep) override;
    void createPredictiveContacts(btScalar timeStep) override;
    void calculateSimulationIslands() override;
    void integrateTransforms(btScalar timeStep) override;
    void updateActivationState(btScalar timeStep) override;

private:
    // Bullet's island callback, batching small islands into one solver call.
    struct Batch final : btSimulationIslandManager::IslandCallback {
        btContactSolverInfo* info = nullptr;
        btConstraintSolver* solver = nullptr;
        btIDebugDraw* debugDrawer = nullptr;
        btDispatcher* dispatcher = nullptr;
        btAlignedObjectArray<btCollisionObject*> bodies;
        btAlignedObjectArray<btPersistentManifold*> manifolds;
        void processIsland(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                           int numManifolds, int islandId) override;
        void Flush();
    };

    static bool IsMember(const btCollisionObject& o);
    void Add(std::vector<btCollisionObject*>& list, int PhysicsBody::Impl::*place, btCollisionObject& o);
    void Remove(std::vector<btCollisionObject*>& list, int PhysicsBody::Impl::*place, btCollisionObject& o);
    void Forget(btCollisionObject& o);
    // A sleeping object woke while Bullet walks pairs or manifolds: its later ones are walked too.
    void Woke(btCollisionObject& o);
    void PushPairs(btCollisionObject& o, int after);
    void PushManifolds(btCollisionObject& o, int after);
    // The rigid bodies of a list that are awake and moving, by place in Bullet's rigid body array.
    void AwakeMovingByPlace(std::vector<btRigidBody*>& out, bool ccdOnly);
    void BuildIslands();
    void ProcessIslands();

    PairCache& _pairs;
    TrackingDispatcher& _dispatcher;
    bool _bulletStepping;

    std::vector<btCollisionObject*> _awake;   // may be awake
    std::vector<btCollisionObject*> _members; // not static, not kinematic, in the world

    // Scratch of the step, kept for its capacity.
    std::vector<btCollisionObject*> _ordered;
    std::vector<btRigidBody*> _bodies;
    std::vector<int> _places;
    std::vector<int> _heap;
    enum class Walk { None, Pairs, Manifolds };
    Walk _walking = Walk::None;
    int _walkAt = -1;
    btUnionFind _islands;
    btAlignedObjectArray<btPersistentManifold*> _islandManifolds;
    btAlignedObjectArray<btCollisionObject*> _islandBodies;
    Batch _batch;
};

} // namespace Platform
