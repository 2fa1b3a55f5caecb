#pragma once

#include "platform/core/Component.h"

#include <vector>

namespace Playfield {
class Cell;
} // namespace Playfield

namespace Playfield::Generation {

// An editing-tool component that lays dominoes under a parent object.
class GridGeneratorBase : public Platform::Component {
public:
    virtual std::vector<Cell*> GenerateGrid() = 0;
    virtual Platform::Transform* CellsParent() const = 0;
};

} // namespace Playfield::Generation
