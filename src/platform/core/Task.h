#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace Platform {

struct Unit {};

// An asynchronous result, completed through a TaskCompletionSource on the main thread. Routines
// co_await it (they resume on the main thread, on the next frame after completion); plain code uses Then.
template <typename T = Unit>
class Task {
public:
    struct State {
        std::optional<T> value;
        bool canceled = false;
        std::vector<std::function<void(const T&)>> continuations;
    };

    Task() : _state(std::make_shared<State>()) {}
    explicit Task(std::shared_ptr<State> s) : _state(std::move(s)) {}

    bool IsReady() const { return _state->value.has_value() || _state->canceled; }
    bool IsCanceled() const { return _state->canceled; }
    // The value once ready (a default value when canceled).
    T Result() const { return _state->value ? *_state->value : T{}; }
    // Runs at once when ready, otherwise when completed. Not run for canceled tasks.
    void Then(std::function<void(const T&)> fn) const {
        if (_state->value)
            fn(*_state->value);
        else if (!_state->canceled)
            _state->continuations.push_back(std::move(fn));
    }
    static Task FromResult(T value) {
        auto s = std::make_shared<State>();
        s->value = std::move(value);
        return Task(std::move(s));
    }

private:
    std::shared_ptr<State> _state;
};

template <typename T = Unit>
class TaskCompletionSource {
public:
    TaskCompletionSource() : _state(std::make_shared<typename Task<T>::State>()) {}
    Task<T> GetTask() const { return Task<T>(_state); }
    bool TrySetResult(T value) {
        if (_state->value || _state->canceled) return false;
        _state->value = std::move(value);
        auto continuations = std::move(_state->continuations);
        _state->continuations.clear();
        for (auto& c : continuations)
            c(*_state->value);
        return true;
    }
    void SetResult(T value) { TrySetResult(std::move(value)); }
    bool TrySetCanceled() {
        if (_state->value || _state->canceled) return false;
        _state->canceled = true;
        _state->continuations.clear();
        return true;
    }
    bool IsCompleted() const { return _state->value.has_value() || _state->canceled; }

private:
    std::shared_ptr<typename Task<T>::State> _state;
};

} // namespace Platform
