#include "platform/physics/bullet/TrackingDispatcher.h"

namespace Platform {

TrackingDispatcher::TrackingDispatcher(btCollisionConfiguration* config, Listener& listener, int reserve)
    : btCollisionDispatcher(config), _listener(listener) {
    _state.reserve(static_cast<std::size_t>(reserve));
}

btPersistentManifold* TrackingDispatcher::getNewManifold(const btCollisionObject* b0,
                                                         const btCollisionObject* b1) {
    btPersistentManifold* m = btCollisionDispatcher::getNewManifold(b0, b1);
    // Bullet appends the manifold and stores its index in m_index1a.
    _state.push_back(0);
    return m;
}

void TrackingDispatcher::releaseManifold(btPersistentManifold* manifold) {
    auto i = static_cast<std::size_t>(manifold->m_index1a);
    if (_state[i] != 0) _listener.OnTouchingManifoldReleased(manifold, _state[i]);
    // Mirror Bullet's swap-with-last removal.
    _state[i] = _state.back();
    _state.pop_back();
    btCollisionDispatcher::releaseManifold(manifold);
}

} // namespace Platform
