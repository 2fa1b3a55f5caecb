#pragma once

#include <map>
#include <string>
#include <vector>

namespace Platform {
class ObjectTemplate;
}

namespace Playfield {

// The template registry of tables, obstacles, keys, bombs and the guide path. Lookups ignore case and
// fall back to the name without "Bright".
class ObstaclePrefabs {
public:
    explicit ObstaclePrefabs(std::vector<const Platform::ObjectTemplate*> obstacles)
        : obstacles(std::move(obstacles)) {}

    const Platform::ObjectTemplate* PrefabByName(const std::string& name);

    std::vector<const Platform::ObjectTemplate*> obstacles;

private:
    void BuildDictionary();
    bool _built = false;
    std::map<std::string, const Platform::ObjectTemplate*> _byLowerName;
};

} // namespace Playfield
