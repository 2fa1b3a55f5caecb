#pragma once

#include "platform/core/MemoryPool.h"
#include "playfield/Crystal.h"

#include <functional>

namespace Platform {
class ObjectTemplate;
}

namespace Playfield {

// Crystals from a pool of the crystal template, parked under "CrystalsPool".
class CrystalFactory {
public:
    static constexpr int INITIAL_SIZE = 120;
    // Hands each crystal the pool makes its collaborators; given by the composition.
    using Injector = std::function<void(Crystal&)>;
    CrystalFactory(Platform::Engine& engine, const Platform::ObjectTemplate& crystalTemplate,
                   Injector inject);
    Crystal& Create(Platform::Vector3 position, Platform::Color color, Platform::Transform& parent);
    Platform::MemoryPool<Crystal>& Pool() { return _pool; }

private:
    Platform::MemoryPool<Crystal> _pool;
};

} // namespace Playfield
