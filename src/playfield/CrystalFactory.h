#pragma once

#include "platform/core/MemoryPool.h"
#include "playfield/Crystal.h"

#include <functional>
#include <memory>

namespace Platform {
class ObjectTemplate;
}

namespace Playfield {

// Crystals from a pool of the crystal template, parked under "CrystalsPool".
class CrystalFactory {
public:
    static constexpr int InitialSize = 120;
    using Injector = std::function<void(Crystal&)>;
    CrystalFactory(Platform::Engine& engine, const Platform::ObjectTemplate& crystalTemplate,
                   Injector inject = {});
    Crystal& Create(Platform::Vector3 position, Platform::Color color, Platform::Transform& parent);
    Platform::MemoryPool<Crystal>& Pool() { return _pool; }
    // Crystals the pool makes from now on get this injection.
    void SetInjector(Injector inject) { *_inject = std::move(inject); }

private:
    std::shared_ptr<Injector> _inject;
    Platform::MemoryPool<Crystal> _pool;
};

} // namespace Playfield
