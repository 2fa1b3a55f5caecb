#pragma once

#include <concepts>
#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace Platform {

// What a routine may wait for.
struct WaitForSeconds {
    float seconds;
};
struct WaitFrame {};
struct WaitUntil {
    std::function<bool()> condition;
};

// Anything that can tell when it is ready and give a result (tasks) can be awaited in a routine.
template <typename T>
concept PollableAwaitable = requires(T t) {
    { t.IsReady() } -> std::convertible_to<bool>;
    t.Result();
};

using RoutineHandle = std::uint64_t;

// Note for g++ 12: a co_await on a temporary that owns resources (a WaitUntil holding a lambda with
// captures) inside a nested block can destroy that temporary twice. Name the wait first:
//   WaitUntil loaded{[op] { return op->isDone; }};  co_await std::move(loaded);
//
// A timed routine: a coroutine advanced once per frame by the engine's scheduler.
//   co_await WaitForSeconds{1.5f};  co_await WaitFrame{};  co_await WaitUntil{[&]{ return done; }};
//   co_await OtherRoutine();  co_await someTask;
class Routine {
public:
    struct promise_type {
        enum class Wait { None, Seconds, FRAME, Until, Child };
        Wait wait = Wait::None;
        float seconds = 0.0f;
        double resumeAt = -1.0;
        std::function<bool()> until;
        std::coroutine_handle<promise_type> child;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        std::suspend_always await_transform(WaitForSeconds w) {
            wait = Wait::Seconds;
            seconds = w.seconds;
            resumeAt = -1.0;
            return {};
        }
        std::suspend_always await_transform(WaitFrame) {
            wait = Wait::FRAME;
            return {};
        }
        std::suspend_always await_transform(WaitUntil&& w) {
            wait = Wait::Until;
            until = std::move(w.condition);
            return {};
        }
        std::suspend_always await_transform(Routine&& r) {
            wait = Wait::Child;
            child = r.Release();
            return {};
        }
        template <PollableAwaitable A>
        auto await_transform(A awaitable) {
            wait = Wait::Until;
            until = [awaitable]() { return awaitable.IsReady(); };
            struct Awaiter {
                A a;
                bool await_ready() const { return false; }
                void await_suspend(std::coroutine_handle<>) const {}
                decltype(auto) await_resume() { return a.Result(); }
            };
            return Awaiter{std::move(awaitable)};
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : _handle(h) {}
    Routine(Routine&& o) noexcept : _handle(std::exchange(o._handle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            _handle = std::exchange(o._handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Valid() const { return static_cast<bool>(_handle); }
    bool Done() const { return !_handle || _handle.done(); }
    // Advances the routine by one frame; returns true while it still runs.
    bool Step(double now);
    Handle Release() { return std::exchange(_handle, {}); }

private:
    static bool StepHandle(Handle h, double now);
    static void DestroyChain(Handle h);
    void Reset() {
        if (_handle) DestroyChain(std::exchange(_handle, {}));
    }
    Handle _handle;
};

} // namespace Platform
