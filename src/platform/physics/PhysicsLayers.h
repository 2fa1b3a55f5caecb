#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace Platform {

// Names of the 32 physics layers. Only layer 0, where every object starts, has a name of the engine's
// own ("Default"); the application names the others at start-up, as it sees fit. A layer mask has bit n
// set for layer n.
class PhysicsLayers {
public:
    static constexpr int COUNT = 32;
    static constexpr std::uint32_t ALL_LAYERS = 0xFFFFFFFFu;
    static constexpr const char* kDefaultName = "Default";

    PhysicsLayers();

    // Names `layer`; false (and a warning) when the number is out of range or the name is taken.
    bool Register(std::string_view name, int layer);
    // The layer's number, or -1 when no layer has that name.
    int NameToLayer(std::string_view name) const;
    // The layer's name, or "" when the layer is unnamed or out of range.
    std::string_view LayerToName(int layer) const;

    // Mask of the named layers; unknown names are reported and add nothing.
    template <typename... Names>
    std::uint32_t LayerMask(const Names&... names) const {
        return (0u | ... | MaskOf(std::string_view(names)));
    }
    // Every layer except the named ones.
    template <typename... Names>
    std::uint32_t AllBut(const Names&... names) const {
        return ALL_LAYERS & ~LayerMask(names...);
    }

private:
    std::uint32_t MaskOf(std::string_view name) const;

    std::array<std::string, COUNT> _names;
};

} // namespace Platform
