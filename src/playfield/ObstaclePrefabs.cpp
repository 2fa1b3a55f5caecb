#include "playfield/ObstaclePrefabs.h"

#include "platform/core/ObjectTemplate.h"
#include "util/StringExt.h"

namespace Grid {

void ObstaclePrefabs::BuildDictionary() {
    _byLowerName.clear();
    for (const auto* t : obstacles)
        if (t) _byLowerName[Utils::StringExt::ToLower(t->Name())] = t; // a later name wins
    _built = true;
}

const Platform::ObjectTemplate* ObstaclePrefabs::PrefabByName(const std::string& name) {
    if (!_built) BuildDictionary();
    auto it = _byLowerName.find(Utils::StringExt::ToLower(name));
    if (it != _byLowerName.end()) return it->second;
    it = _byLowerName.find(Utils::StringExt::ToLower(Utils::StringExt::RemoveAll(name, "Bright")));
    return it != _byLowerName.end() ? it->second : nullptr;
}

} // namespace Grid
