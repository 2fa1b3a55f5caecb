#pragma once

#include <btBulletDynamicsCommon.h>
#include <cstdint>
#include <vector>

namespace Platform {

// A collision dispatcher that keeps one byte of pair state beside every contact manifold (in the
// same order as Bullet's manifold array) and reports manifolds released while their pair touched,
// so contact transitions are found without a per-step search.
class TrackingDispatcher : public btCollisionDispatcher {
public:
    struct Listener {
        virtual ~Listener() = default;
        virtual void OnTouchingManifoldReleased(btPersistentManifold* manifold, std::uint8_t state) = 0;
    };

    TrackingDispatcher(btCollisionConfiguration* config, Listener& listener, int reserve);

    btPersistentManifold* getNewManifold(const btCollisionObject* b0, const btCollisionObject* b1) override;
    void releaseManifold(btPersistentManifold* manifold) override;

    std::uint8_t& PairState(int manifoldIndex) { return _state[static_cast<std::size_t>(manifoldIndex)]; }

private:
    Listener& _listener;
    std::vector<std::uint8_t> _state;
};

} // namespace Platform
