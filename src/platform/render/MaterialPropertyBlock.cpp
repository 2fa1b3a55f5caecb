/*
 * Keeps colour overrides in the first _count entries of a fixed array, found by linear search.
 */
#include "platform/render/MaterialPropertyBlock.h"

#include "platform/core/Log.h"

namespace Platform {

void MaterialPropertyBlock::SetColor(int id, Color c) {
    for (int i = 0; i < _count; ++i)
        if (_entries[static_cast<size_t>(i)].id == id) {
            _entries[static_cast<size_t>(i)].color = c;
            return;
        }
    // Checked after the search, so a full block still updates an id it holds: with six ids stored,
    // a seventh is dropped but any of the six can change.
    if (_count == CAPACITY) {
        Log::Warning("property block full; colour override dropped");
        return;
    }
    _entries[static_cast<size_t>(_count++)] = {id, c};
}

bool MaterialPropertyBlock::HasColor(int id) const {
    for (int i = 0; i < _count; ++i)
        if (_entries[static_cast<size_t>(i)].id == id) return true;
    return false;
}

Color MaterialPropertyBlock::GetColor(int id, Color fallback) const {
    for (int i = 0; i < _count; ++i)
        if (_entries[static_cast<size_t>(i)].id == id) return _entries[static_cast<size_t>(i)].color;
    return fallback;
}

} // namespace Platform
