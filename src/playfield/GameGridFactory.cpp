#include "playfield/GameGridFactory.h"

#include "platform/core/Engine.h"

namespace Grid {

GameGrid& GameGridFactory::Create() {
    Platform::SceneObject& o = _engine.CreateObject("GameGrid", nullptr, &_scene);
    GameGrid& grid = o.AddComponent<GameGrid>();
    grid.Init(_deps);
    return grid;
}

} // namespace Grid
