#pragma once

#include "platform/core/MemoryPool.h"
#include "playfield/Cell.h"

namespace Platform {
class ObjectTemplate;
}

namespace Playfield {

class GameGrid;

// Dominoes from a pool of the domino template, parked under "CellsPool".
class CellFactory {
public:
    static constexpr int INITIAL_SIZE = 10;
    CellFactory(Platform::Engine& engine, const Platform::ObjectTemplate& cellTemplate);
    Cell& Create(GameGrid& grid, const SerializedCell& data, Platform::Transform& parent);
    Platform::MemoryPool<Cell>& Pool() { return _pool; }

private:
    Platform::MemoryPool<Cell> _pool;
};

} // namespace Playfield
