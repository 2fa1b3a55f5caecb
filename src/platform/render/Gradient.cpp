/*
 * Stores up to eight colour keys in ascending time and blends linearly between the two around t.
 * SetKeys leaves at least one key in place whatever it is given, so Evaluate can read the first
 * and last without checking for an empty gradient.
 */
#include "platform/render/Gradient.h"

#include "platform/core/Log.h"
#include "platform/core/Mathf.h"

namespace Platform {

Gradient::Gradient(Color start, Color end) {
    const Key keys[2] = {{0.0f, start}, {1.0f, end}};
    SetKeys(keys, 2);
}

void Gradient::SetKeys(const Key* keys, int count) {
    if (!keys || count <= 0) {
        Log::Warning("gradient: no keys; using white");
        _keys[0] = {0.0f, Color::White()};
        _count = 1;
        return;
    }
    if (count > MAX_KEYS) {
        Log::Warning("gradient: more than 8 keys; the rest are ignored");
        count = MAX_KEYS;
    }
    _count = 0;
    for (int i = 0; i < count; ++i) {
        Key k = keys[i];
        k.time = Mathf::Clamp01(k.time);
        // A key earlier than its predecessor is moved up to it, not sorted: times 0.2, 0.6, 0.4
        // are stored as 0.2, 0.6, 0.6.
        if (_count > 0 && k.time < _keys[static_cast<size_t>(_count - 1)].time)
            k.time = _keys[static_cast<size_t>(_count - 1)].time;
        _keys[static_cast<size_t>(_count++)] = k;
    }
}

Color Gradient::Evaluate(float t) const {
    t = Mathf::Clamp01(t);
    if (t <= _keys[0].time) return _keys[0].color;
    for (int i = 1; i < _count; ++i) {
        const Key& a = _keys[static_cast<size_t>(i - 1)];
        const Key& b = _keys[static_cast<size_t>(i)];
        // The first key at or after t ends the segment. Two keys at 0.5 therefore make a hard
        // step: 0.5 itself gives the first colour, and anything above starts from the second.
        if (t <= b.time) {
            const float span = b.time - a.time;
            return span <= 0.0f ? b.color : Color::Lerp(a.color, b.color, (t - a.time) / span);
        }
    }
    return _keys[static_cast<size_t>(_count - 1)].color;
}

} // namespace Platform
