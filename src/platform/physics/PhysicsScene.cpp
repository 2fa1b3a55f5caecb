#include "platform/physics/PhysicsScene.h"

namespace Platform {

void PhysicsScene::Step(float) {
    (void)_engine;
}
void PhysicsScene::Forget(Component&) {}

} // namespace Platform
