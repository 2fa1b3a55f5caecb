#pragma once

#include "platform/core/Color.h"

#include <array>

namespace Platform {

// Per-renderer colour overrides by property id ("_Color", "_Emission"), drawn without making a material
// copy: renderers that share a material stay in one instanced draw. Fixed capacity, no heap.
class MaterialPropertyBlock {
public:
    static constexpr int CAPACITY = 6;

    // Beyond CAPACITY distinct ids the extra ones are dropped with a warning.
    void SetColor(int id, Color c);
    bool HasColor(int id) const;
    // The override, or fallback when the block does not hold this id.
    Color GetColor(int id, Color fallback = Color::White()) const;
    bool IsEmpty() const { return _count == 0; }
    void Clear() { _count = 0; }

private:
    struct Entry {
        int id;
        Color color;
    };
    std::array<Entry, CAPACITY> _entries{};
    int _count = 0;
};

} // namespace Platform
