#pragma once

#include <btBulletDynamicsCommon.h>
#include <cstdint>
#include <vector>

namespace Platform {

// A collision dispatcher that keeps one byte of pair state beside every contact manifold (in the
// same order as Bullet's manifold array) and reports manifolds released while their pair touched,
// so contact transitions are found without a per-step search. It also lists on every body the
// manifolds it is in, so that what moves finds its contacts without a walk of them all.
class TrackingDispatcher : public btCollisionDispatcher {
public:
    struct Listener {
        virtual ~Listener() = default;
        virtual void OnTouchingManifoldReleased(btPersistentManifold* manifold, std::uint8_t state) = 0;
    };

    TrackingDispatcher(btCollisionConfiguration* config, Listener& listener, int reserve);

    btPersistentManifold* getNewManifold(const btCollisionObject* b0, const btCollisionObject* b1) override;
    void releaseManifold(btPersistentManifold* manifold) override;

    std::uint8_t& PairState(int manifoldIndex) {
        return _slots[static_cast<std::size_t>(manifoldIndex)].state;
    }
    // Every manifold is on the lists of both its bodies, at the place it says, and nothing else is.
    void Validate() const;

private:
    // Beside each manifold: its pair state and its places on its two bodies' lists.
    struct Slot {
        std::uint8_t state = 0;
        std::uint32_t at0 = 0, at1 = 0;
    };
    void Unlink(const btCollisionObject* body, std::uint32_t at);

    Listener& _listener;
    std::vector<Slot> _slots;
};

} // namespace Platform
