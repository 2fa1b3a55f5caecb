#pragma once

namespace Platform {

class Engine;
class Component;

// Binds the physics components of the scene objects to the physics world (being built).
class PhysicsScene {
public:
    explicit PhysicsScene(Engine& engine) : _engine(engine) {}
    void Step(float dt);
    void Forget(Component& c);

private:
    Engine& _engine;
};

} // namespace Platform
