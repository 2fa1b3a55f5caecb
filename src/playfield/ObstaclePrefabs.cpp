/*
 * Finds templates through a map keyed by lower-case name. The map is built once, on the first
 * lookup, so `obstacles` must be complete by then.
 */
#include "playfield/ObstaclePrefabs.h"

#include "platform/core/ObjectTemplate.h"
#include "util/StringExt.h"

namespace Playfield {

void ObstaclePrefabs::BuildDictionary() {
    _byLowerName.clear();
    for (const auto* t : obstacles)
        if (t) _byLowerName[Util::StringExt::ToLower(t->Name())] = t; // a later name wins
    _built = true;
}

const Platform::ObjectTemplate* ObstaclePrefabs::PrefabByName(const std::string& name) {
    if (!_built) BuildDictionary();
    auto it = _byLowerName.find(Util::StringExt::ToLower(name));
    if (it != _byLowerName.end()) return it->second;
    // With no "wallbright" in the map, "WallBright" is looked up again as "wall".
    it = _byLowerName.find(Util::StringExt::ToLower(Util::StringExt::RemoveAll(name, "Bright")));
    return it != _byLowerName.end() ? it->second : nullptr;
}

} // namespace Playfield
