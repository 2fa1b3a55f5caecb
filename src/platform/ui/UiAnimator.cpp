/*
 * Maps names to callbacks. Registration appends to one list shared by the three kinds, and
 * SetTrigger, Play and SetFloat scan it for entries of their own kind and name. Play and SetFloat
 * also store what they are given before a handler runs, so a handler that reads it back gets the
 * new value.
 */
#include "platform/ui/UiAnimator.h"

namespace Platform {

void UiAnimator::OnTrigger(std::string name, TriggerHandler handler) {
    _entries.push_back({Kind::Trigger, std::move(name), std::move(handler), {}, {}});
}

void UiAnimator::OnState(std::string name, StateHandler handler) {
    _entries.push_back({Kind::State, std::move(name), {}, std::move(handler), {}});
}

void UiAnimator::OnFloat(std::string name, FloatHandler handler) {
    _entries.push_back({Kind::Float, std::move(name), {}, {}, std::move(handler)});
}

void UiAnimator::ClearHandlers() {
    _entries.clear();
}

// Handlers may register more handlers: indexes stay valid, and new ones wait for the next call.
void UiAnimator::SetTrigger(std::string_view name) {
    if (!IsActiveAndEnabled()) return;
    const size_t n = _entries.size();
    // The second test covers a handler that clears the list: with n = 3, a clear during i = 0
    // leaves size 0 and the loop ends at i = 1.
    for (size_t i = 0; i < n && i < _entries.size(); ++i)
        if (_entries[i].kind == Kind::Trigger && _entries[i].name == name && _entries[i].trigger) {
            TriggerHandler h = _entries[i].trigger; // a copy: the handler may clear the list
            h();
        }
}

void UiAnimator::Play(std::string_view state, float normalizedTime) {
    // Recorded even while inactive, although the handlers are then skipped and not run later.
    _state.assign(state);
    if (!IsActiveAndEnabled()) return;
    const size_t n = _entries.size();
    for (size_t i = 0; i < n && i < _entries.size(); ++i)
        if (_entries[i].kind == Kind::State && _entries[i].name == state && _entries[i].state) {
            StateHandler h = _entries[i].state;
            h(normalizedTime);
        }
}

void UiAnimator::SetFloat(std::string_view name, float value) {
    bool found = false;
    for (FloatValue& f : _floats)
        if (f.name == name) {
            f.value = value;
            found = true;
        }
    if (!found) _floats.push_back({std::string(name), value});
    // Unlike SetTrigger and Play, this does not check for being active, so handlers run on a
    // disabled component too.
    const size_t n = _entries.size();
    for (size_t i = 0; i < n && i < _entries.size(); ++i)
        if (_entries[i].kind == Kind::Float && _entries[i].name == name && _entries[i].value) {
            FloatHandler h = _entries[i].value;
            h(value);
        }
}

float UiAnimator::GetFloat(std::string_view name) const {
    for (const FloatValue& f : _floats)
        if (f.name == name) return f.value;
    return 0.0f;
}

} // namespace Platform
