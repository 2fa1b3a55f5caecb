#pragma once

#include "platform/core/Component.h"
#include "playfield/ObstaclePrefabs.h"

namespace Playfield {

// Scene component that gives the grids access to the template registry.
class PrefabsHolder : public Platform::Component {
public:
    explicit PrefabsHolder(ObstaclePrefabs* prefabs = nullptr) : _obstaclePrefabs(prefabs) {}
    void SetPrefabs(ObstaclePrefabs* prefabs) { _obstaclePrefabs = prefabs; }
    const Platform::ObjectTemplate* PrefabByName(const std::string& name) const {
        return _obstaclePrefabs ? _obstaclePrefabs->PrefabByName(name) : nullptr;
    }

private:
    ObstaclePrefabs* _obstaclePrefabs;
};

} // namespace Playfield
