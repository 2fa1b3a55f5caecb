#include "playfield/GameGridFactory.h"

#include "platform/core/Engine.h"

namespace Playfield {

GameGrid& GameGridFactory::Create() {
    Platform::SceneObject& o = _engine.CreateObject("GameGrid", nullptr, &_scene);
    // Built with its collaborators, before it wakes.
    o.SetActive(false);
    GameGrid& grid = o.AddComponent<GameGrid>(_deps);
    o.SetActive(true);
    return grid;
}

} // namespace Playfield
