#pragma once

#include "playfield/GameGrid.h"

namespace Platform {
class Engine;
class Scene;
} // namespace Platform

namespace Playfield {

// Each call makes a new, empty object carrying a new grid, given its collaborators.
class GameGridFactory {
public:
    GameGridFactory(Platform::Engine& engine, Platform::Scene& scene, const GameGridDeps& deps)
        : _engine(engine), _scene(scene), _deps(deps) {}
    GameGrid& Create();

private:
    Platform::Engine& _engine;
    Platform::Scene& _scene;
    GameGridDeps _deps;
};

} // namespace Playfield
