#pragma once

#include "platform/core/Vector2.h"
#include "platform/input/Pointer.h"

#include <cstddef>
#include <initializer_list>
#include <vector>

namespace Platform {

// A scripted gesture for tests and autoplay: a queue of steps played into a Pointer one frame at a
// time. Advance() is the platform's per-frame feed: it begins the pointer's frame and applies this
// frame's part of the current step. Playback is deterministic: it depends only on the steps.
class ScriptedPointer {
public:
    explicit ScriptedPointer(Pointer& pointer) : _pointer(pointer) {}

    // Each builder appends one step and returns *this for chaining.
    ScriptedPointer& Press(Vector2 at);              // one frame: down at the point
    ScriptedPointer& MoveTo(Vector2 to, int frames); // straight line, reaching `to` on the last frame
    ScriptedPointer& MoveAlong(std::initializer_list<Vector2> path, int frames); // polyline, even speed
    ScriptedPointer& Hold(int frames); // frames with no event (also a plain wait)
    ScriptedPointer& Release();        // one frame: up where the pointer is
    ScriptedPointer& Tap(Vector2 at) { return Press(at).Release(); }
    ScriptedPointer& Drag(Vector2 from, Vector2 to, int frames) {
        return Press(from).MoveTo(to, frames).Release();
    }

    // Plays one frame; returns false (and still begins the pointer's frame) once the script is done.
    bool Advance();
    bool Done() const { return _step >= _steps.size(); }
    void Clear();
    // Frames the remaining script takes.
    int RemainingFrames() const;

private:
    enum class Kind { Press, Move, Hold, Release };
    struct Step {
        Kind kind;
        int frames;
        std::size_t pathBegin; // into _points; a move's path starts at the pointer's position
        std::size_t pathCount;
    };
    void Push(Kind kind, int frames, std::size_t pathBegin = 0, std::size_t pathCount = 0);
    Vector2 PointOnPath(const Step& step, float t) const;

    Pointer& _pointer;
    std::vector<Step> _steps;
    std::vector<Vector2> _points;
    std::size_t _step = 0;
    int _frameInStep = 0;
    Vector2 _moveStart; // where the current move began
};

} // namespace Platform
