#pragma once

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/IRandom.h"
#include "platform/core/Vector3.h"

#include <vector>

namespace Platform {
class Engine;
class Scene;
} // namespace Platform

namespace Levels {

class LevelService;
class Splat;

// Paint marks left on the table behind the rolling ball: while the ball is in flight, at most every
// SPAWN_EVERY seconds and once it has rolled MIN_DISTANCE from the last mark, a mark of the pool goes
// where a ray straight down from the ball meets the table. The pool is all it ever places: when it is
// used up no more marks come until the stage starts again (a new stage, a restart or another level),
// which takes every mark back. Marks stay children of the spawner (a mark under a grid would go with the
// grid when the level is cleared), placed in the world over the grid they were made on.
class SplatSpawner : public Platform::Component {
public:
    static constexpr float SPAWN_EVERY = 0.15f;
    static constexpr float MIN_DISTANCE = 0.4f;
    static constexpr float LIFT = 0.004f; // over the table's surface, so the mark never flickers into it
    static constexpr int DEFAULT_POOL = 24;
    static constexpr float MARK_SIZE = 1.2f;

    // Builds the spawner with `count` marks (a paint picture of our own) in `scene`.
    static SplatSpawner& Create(Platform::Engine& engine, Platform::Scene& scene, int count = DEFAULT_POOL);

    explicit SplatSpawner(std::vector<Splat*> splats_, std::uint64_t seed = 1);

    // Follows the level service's stages and ball; every mark hidden.
    void Init(LevelService& levelService);

    void Update() override;
    void OnDestroy() override;

    int PoolSize() const { return static_cast<int>(splats.size()); }
    int Placed() const { return PoolSize() - static_cast<int>(_free.size()); }
    const std::vector<Splat*>& Splats() const { return splats; }

private:
    void PlaceMark();
    // Every mark back in the pool, hidden.
    void TakeBack();

    std::vector<Splat*> splats;
    std::vector<Splat*> _free; // the marks not placed yet (its capacity is the pool's: no allocation)
    float spawnEverySec = SPAWN_EVERY;
    float time = 0.0f;
    LevelService* _levelService = nullptr;
    Platform::Vector3 _lastSpawnPos;
    float _minDistance = MIN_DISTANCE;
    std::uint32_t _mask = 0;
    // Its own draws: marks never change what the rest of the game draws from the engine's source.
    Platform::SeededRandom _random;
    Platform::Subscription _stageSwitched = 0;
    Platform::Subscription _levelLoaded = 0;
};

} // namespace Levels
