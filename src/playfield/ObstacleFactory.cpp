/*
 * Makes a live obstacle out of a record: it finds the template by name, instantiates it under the
 * root, runs the injector, and only then applies the record's place, scale and time.
 */
#include "playfield/ObstacleFactory.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/ObjectTemplate.h"
#include "playfield/Obstacle.h"
#include "playfield/PrefabsHolder.h"
#include "util/StringExt.h"

namespace Playfield {

std::string ObstacleFactory::TemplateName(const SerializedObstacle& obstacle, const std::string& postfix) {
    // "Wall(Clone)" with the postfix "X" gives "WallX".
    return Util::StringExt::RemoveAll(obstacle.prefabName, "(Clone)") + postfix;
}

Obstacle* ObstacleFactory::Create(Platform::SceneObject& root, const SerializedObstacle& obstacle,
                                  const std::string& postfix, const std::string& source) {
    const std::string name = TemplateName(obstacle, postfix);
    const Platform::ObjectTemplate* t = _holder.PrefabByName(name);
    if (!t) {
        Platform::Log::Warning((source.empty() ? std::string("stage") : source) + ": obstacle \"" + name +
                               "\" matches no template; skipped");
        return nullptr;
    }
    Platform::SceneObject* instance = nullptr;
    {
        Platform::Engine::InstantiationScope scope(_engine);
        instance = &t->Instantiate(_engine, &root);
        _injector(*instance);
    }
    instance->GetTransform().SetPositionAndRotation(obstacle.position, obstacle.rotation);
    // A scale this close to zero means none was given, so the template's own stays. The level
    // parser stores zero for a scale out of range and relies on this.
    if (obstacle.scale.Magnitude() > 0.01f) instance->GetTransform().SetLocalScale(obstacle.scale);
    auto* o = instance->GetComponent<Obstacle>();
    if (!o) {
        Platform::Log::Warning((source.empty() ? std::string("stage") : source) + ": template \"" +
                               t->Name() + "\" has no obstacle component; skipped");
        // The instance already hangs under the root, so it has to be destroyed here or it would
        // stay in the stage.
        _engine.DestroyImmediate(*instance);
        return nullptr;
    }
    o->time = obstacle.time;
    return o;
}

} // namespace Playfield
