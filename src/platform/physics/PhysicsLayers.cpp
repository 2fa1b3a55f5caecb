/*
 * Keeps one name per layer number and turns names into numbers or mask bits by searching the
 * table. An empty entry means an unnamed layer, so empty names are refused and match nothing.
 */
#include "platform/physics/PhysicsLayers.h"

#include "platform/core/Log.h"

namespace Platform {

PhysicsLayers::PhysicsLayers() {
    Register(kDefaultName, 0);
}

bool PhysicsLayers::Register(std::string_view name, int layer) {
    if (layer < 0 || layer >= COUNT || name.empty()) {
        Log::Warning("PhysicsLayers: cannot name layer " + std::to_string(layer) + " '" + std::string(name) +
                     "'");
        return false;
    }
    // A name belongs to one layer only. Repeating it for the same layer succeeds, and a different
    // name for a named layer replaces the old one.
    int existing = NameToLayer(name);
    if (existing >= 0 && existing != layer) {
        Log::Warning("PhysicsLayers: '" + std::string(name) + "' already names layer " +
                     std::to_string(existing));
        return false;
    }
    _names[layer] = std::string(name);
    return true;
}

int PhysicsLayers::NameToLayer(std::string_view name) const {
    for (int i = 0; i < COUNT; ++i)
        if (!name.empty() && _names[i] == name) return i;
    return -1;
}

std::string_view PhysicsLayers::LayerToName(int layer) const {
    if (layer < 0 || layer >= COUNT) return {};
    return _names[layer];
}

std::uint32_t PhysicsLayers::MaskOf(std::string_view name) const {
    int layer = NameToLayer(name);
    if (layer < 0) {
        Log::Warning("PhysicsLayers: unknown layer '" + std::string(name) + "'");
        return 0u;
    }
    // The one is unsigned because layer 31 uses the top bit; layer 3 gives 8.
    return 1u << layer;
}

} // namespace Platform
