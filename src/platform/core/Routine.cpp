/*
 * Steps a coroutine and frees its frames. Step passes the root handle to StepHandle, which tests
 * the wait stored in the promise, resumes the body once that wait is over, and recurses into an
 * awaited child, whose frame the parent destroys when it finishes.
 */
#include "platform/core/Routine.h"

#include "platform/core/Log.h"

#include <exception>
#include <string>

namespace Platform {

// Swallowing the exception takes the coroutine to its final suspend, so a parent awaiting it
// resumes as after a normal end.
void Routine::promise_type::unhandled_exception() {
    // A failing routine ends; the game goes on.
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("routine ended by an exception: ") + e.what());
    } catch (...) {
        Log::Error("routine ended by an unknown exception");
    }
}

void Routine::DestroyChain(Handle h) {
    if (h.promise().child) DestroyChain(std::exchange(h.promise().child, {}));
    h.destroy();
}

bool Routine::StepHandle(Handle h, double now) {
    auto& p = h.promise();
    using W = promise_type::Wait;
    switch (p.wait) {
    case W::Seconds:
        if (p.resumeAt < 0.0) p.resumeAt = now + p.seconds; // armed on the frame the wait began
        if (now < p.resumeAt) return true;
        break;
    case W::Until:
        if (p.until && !p.until()) return true;
        p.until = nullptr;
        break;
    case W::Child:
        if (StepHandle(p.child, now)) return true;
        DestroyChain(std::exchange(p.child, {}));
        break;
    case W::FRAME:
    case W::None:
        break;
    }
    // Cleared before resuming, because the body's next co_await stores its own wait here.
    p.wait = W::None;
    h.resume();
    if (h.done()) return false;
    // A 1.5 s wait begun at now = 10 ends on the first step with now >= 11.5.
    if (p.wait == W::Seconds) p.resumeAt = now + p.seconds;
    if (p.wait == W::Child) {
        // A nested routine runs its first part at once.
        if (!StepHandle(p.child, now)) {
            DestroyChain(std::exchange(p.child, {}));
            p.wait = W::FRAME;
        }
    }
    return true;
}

bool Routine::Step(double now) {
    if (!_handle || _handle.done()) return false;
    return StepHandle(_handle, now);
}

} // namespace Platform
