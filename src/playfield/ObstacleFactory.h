#pragma once

#include "playfield/SerializedGrid.h"

#include <functional>
#include <string>

namespace Platform {
class Engine;
class SceneObject;
} // namespace Platform

namespace Playfield {

class Obstacle;
class PrefabsHolder;

// Creates obstacles from their records, looking their templates up by name with the scheme's postfix.
class ObstacleFactory {
public:
    // Injection of the obstacle's own collaborators (keys, bombs, movers), given by the composition.
    using Injector = std::function<void(Platform::SceneObject&)>;

    ObstacleFactory(Platform::Engine& engine, PrefabsHolder& holder, Injector injector)
        : _engine(engine), _holder(holder), _injector(std::move(injector)) {}

    // Nullptr, after a log line naming `source`, when no template matches or the template has no Obstacle.
    Obstacle* Create(Platform::SceneObject& root, const SerializedObstacle& obstacle,
                     const std::string& postfix, const std::string& source = {});
    // The template name a record asks for: its prefabName without "(Clone)" plus the postfix.
    static std::string TemplateName(const SerializedObstacle& obstacle, const std::string& postfix);

private:
    Platform::Engine& _engine;
    PrefabsHolder& _holder;
    const Injector _injector;
};

} // namespace Playfield
