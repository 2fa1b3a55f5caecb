/*
 * Keeps three lists of raw pointers that components join and leave. Cameras and lights are found
 * by a linear search and keep their order, while a renderer remembers its own slot in
 * _registryIndex (negative when absent), so it joins and leaves without a search.
 */
#include "platform/render/RenderRegistry.h"

#include "platform/render/RenderComponent.h"

#include <algorithm>

namespace Platform {

namespace {
template <typename T>
void AddOnce(std::vector<T*>& v, T* p) {
    if (std::find(v.begin(), v.end(), p) == v.end()) v.push_back(p);
}
template <typename T>
void RemoveOrdered(std::vector<T*>& v, T* p) {
    auto it = std::find(v.begin(), v.end(), p);
    if (it != v.end()) v.erase(it);
}
} // namespace

void RenderRegistry::Add(Camera* c) {
    AddOnce(_cameras, c);
}
void RenderRegistry::Remove(Camera* c) {
    RemoveOrdered(_cameras, c);
}
void RenderRegistry::Add(Light* l) {
    AddOnce(_lights, l);
}
void RenderRegistry::Remove(Light* l) {
    RemoveOrdered(_lights, l);
}

void RenderRegistry::Add(RenderComponent* r) {
    if (r->_registryIndex >= 0) return;
    if (_renderers.capacity() == 0) _renderers.reserve(4096);
    r->_registryIndex = static_cast<int>(_renderers.size());
    _renderers.push_back(r);
}

void RenderRegistry::Remove(RenderComponent* r) {
    const int i = r->_registryIndex;
    if (i < 0 || static_cast<size_t>(i) >= _renderers.size() || _renderers[static_cast<size_t>(i)] != r)
        return;
    // Fill the gap with the last renderer: removing slot 1 of 4 moves slot 3 into 1. The -1 must
    // be written last, because when r is itself the final entry, last and r are the same object.
    RenderComponent* last = _renderers.back();
    _renderers[static_cast<size_t>(i)] = last;
    last->_registryIndex = i;
    _renderers.pop_back();
    r->_registryIndex = -1;
}

} // namespace Platform
