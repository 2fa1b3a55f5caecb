#pragma once

#include "platform/core/Color.h"

#include <array>
#include <cstddef>

namespace Platform {

// Colour (with alpha) along t in [0, 1], from up to eight keys. Fixed storage, no heap.
class Gradient {
public:
    static constexpr int MAX_KEYS = 8;
    struct Key {
        float time;
        Color color;
    };

    Gradient() : Gradient(Color::White(), Color::White()) {}
    Gradient(Color start, Color end);

    // Keys must come in ascending time; beyond MAX_KEYS the rest are ignored.
    void SetKeys(const Key* keys, int count);
    Color Evaluate(float t) const;
    int KeyCount() const { return _count; }
    const Key& KeyAt(int i) const { return _keys[static_cast<size_t>(i)]; }

private:
    std::array<Key, MAX_KEYS> _keys{};
    int _count = 0;
};

} // namespace Platform
