/*
 * Records a gesture as a list of steps and plays it into the Pointer, one frame per Advance call.
 * The builders append steps, with their coordinates in one shared point list that steps refer to
 * by index and count. Two counters, the current step and the frame within it, mark the playback
 * position. Played steps stay stored until Clear, so steps appended after the end simply continue
 * the script.
 */
#include "platform/input/ScriptedPointer.h"

#include "platform/core/Log.h"

namespace Platform {

void ScriptedPointer::Push(Kind kind, int frames, std::size_t pathBegin, std::size_t pathCount) {
    _steps.push_back({kind, frames, pathBegin, pathCount});
}

ScriptedPointer& ScriptedPointer::Press(Vector2 at) {
    _points.push_back(at);
    Push(Kind::Press, 1, _points.size() - 1, 1);
    return *this;
}

ScriptedPointer& ScriptedPointer::MoveTo(Vector2 to, int frames) {
    return MoveAlong({to}, frames);
}

ScriptedPointer& ScriptedPointer::MoveAlong(std::initializer_list<Vector2> path, int frames) {
    if (path.size() == 0) {
        Log::Warning("ScriptedPointer: a move without points is ignored");
        return *this;
    }
    if (frames < 1) {
        Log::Warning("ScriptedPointer: a move needs at least one frame; using one");
        frames = 1;
    }
    // Taken before the insert, so it indexes the first of this move's points; indices stay valid
    // when the vector later grows.
    std::size_t begin = _points.size();
    _points.insert(_points.end(), path.begin(), path.end());
    Push(Kind::Move, frames, begin, path.size());
    return *this;
}

ScriptedPointer& ScriptedPointer::Hold(int frames) {
    // Zero or negative counts add no step, without a warning.
    if (frames > 0) Push(Kind::Hold, frames);
    return *this;
}

ScriptedPointer& ScriptedPointer::Release() {
    Push(Kind::Release, 1);
    return *this;
}

// Resets the script but not the pointer: a press already played stays held.
void ScriptedPointer::Clear() {
    _steps.clear();
    _points.clear();
    _step = 0;
    _frameInStep = 0;
}

int ScriptedPointer::RemainingFrames() const {
    int n = 0;
    for (std::size_t i = _step; i < _steps.size(); ++i)
        n += _steps[i].frames;
    // Takes off the frames already played of the current step: three frames into a Hold(10) leaves
    // 7 for that step.
    return n - (Done() ? 0 : _frameInStep);
}

Vector2 ScriptedPointer::PointOnPath(const Step& step, float t) const {
    // The path runs from the move's start through its points; t in [0, 1] is the share of its length.
    float total = 0.0f;
    Vector2 prev = _moveStart;
    for (std::size_t i = 0; i < step.pathCount; ++i) {
        Vector2 p = _points[step.pathBegin + i];
        total += Vector2::Distance(prev, p);
        prev = p;
    }
    const Vector2 last = _points[step.pathBegin + step.pathCount - 1];
    // Covers a path of no length, which has no share to measure, and makes the last frame land
    // exactly on the final point.
    if (total <= 1e-6f || t >= 1.0f) return last;
    float target = t * total;
    prev = _moveStart;
    for (std::size_t i = 0; i < step.pathCount; ++i) {
        Vector2 p = _points[step.pathBegin + i];
        float len = Vector2::Distance(prev, p);
        // From (0, 0) through (3, 0) and (3, 4) the length is 7; t = 0.5 gives 3.5, the first leg
        // uses 3, and 0.5 along the second gives (3, 0.5). The length test skips repeated points.
        if (target <= len && len > 0.0f) return prev + (p - prev) * (target / len);
        target -= len;
        prev = p;
    }
    return last;
}

bool ScriptedPointer::Advance() {
    // Comes before the Done test so that the pointer's per-frame flags are cleared even after the
    // script ends.
    _pointer.BeginFrame();
    if (Done()) return false;
    const Step& step = _steps[_step];
    switch (step.kind) {
    case Kind::Press: {
        Vector2 p = _points[step.pathBegin];
        _pointer.OnDown(p.x, p.y);
        break;
    }
    case Kind::Move: {
        // The start is captured when the move begins playing, as the pointer's position is not
        // known while the script is being built.
        if (_frameInStep == 0) _moveStart = _pointer.Position();
        // Counting from one makes a 4-frame move visit 0.25, 0.5, 0.75 and 1, so it moves on its
        // first frame and arrives on its last.
        float t = static_cast<float>(_frameInStep + 1) / static_cast<float>(step.frames);
        Vector2 p = PointOnPath(step, t);
        _pointer.OnMove(p.x, p.y);
        break;
    }
    case Kind::Hold:
        break;
    case Kind::Release: {
        Vector2 p = _pointer.Position();
        _pointer.OnUp(p.x, p.y);
        break;
    }
    }
    if (++_frameInStep >= step.frames) {
        ++_step;
        _frameInStep = 0;
    }
    return true;
}

} // namespace Platform
