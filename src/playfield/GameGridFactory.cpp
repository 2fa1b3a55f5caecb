#include "playfield/GameGridFactory.h"

#include "platform/core/Engine.h"

namespace Playfield {

GameGrid& GameGridFactory::Create() {
    Platform::SceneObject& o = _engine.CreateObject("GameGrid", nullptr, &_scene);
    // Given its collaborators before it wakes: with them it need not search the scene for the holder.
    o.SetActive(false);
    GameGrid& grid = o.AddComponent<GameGrid>();
    grid.Init(_deps);
    o.SetActive(true);
    return grid;
}

} // namespace Playfield
