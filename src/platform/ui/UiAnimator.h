#pragma once

#include "platform/core/Component.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

// Named animation triggers, states and parameters for interface objects. It animates nothing itself:
// the code that builds an object registers what each name does (usually starting tweens), and the
// screens fire the names ("Collected" makes a crystal icon bounce). A name with no handler does
// nothing.
class UiAnimator : public Component {
public:
    using TriggerHandler = std::function<void()>;
    using StateHandler = std::function<void(float normalizedTime)>;
    using FloatHandler = std::function<void(float value)>;

    void OnTrigger(std::string name, TriggerHandler handler);
    void OnState(std::string name, StateHandler handler);
    void OnFloat(std::string name, FloatHandler handler);
    void ClearHandlers();

    // Runs every handler registered for the name, in registration order (only while active).
    void SetTrigger(std::string_view name);
    // Enters a state at a normalised time (0 = its start).
    void Play(std::string_view state, float normalizedTime = 0.0f);
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const; // 0 when never set
    const std::string& CurrentState() const { return _state; }

private:
    enum class Kind { Trigger, State, Float };
    struct Entry {
        Kind kind;
        std::string name;
        TriggerHandler trigger;
        StateHandler state;
        FloatHandler value;
    };
    struct FloatValue {
        std::string name;
        float value;
    };

    std::vector<Entry> _entries;
    std::vector<FloatValue> _floats;
    std::string _state;
};

} // namespace Platform
