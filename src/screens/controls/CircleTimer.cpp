/*
 * Runs a countdown from frame time and mirrors it in a ring and a label, each of which may be
 * missing. StartTimer arms it; Update adds up deltaTime until the elapsed time passes the total,
 * then stops and calls the stored callback. Reset drops that callback uncalled, and Hide ends in
 * Reset once its fade is over.
 */
#include "screens/controls/CircleTimer.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <string>

namespace Screens::Controls {

void CircleTimer::StartTimer(float seconds, std::function<void()> done) {
    _total = seconds;
    _done = std::move(done);
    WriteSeconds(seconds);
    // While running, only the total and the callback change: 4 s into a 10 s run, a call with 6
    // leaves 2 s.
    if (_running) return;
    _running = true;
    _elapsed = 0.0f;
}

void CircleTimer::Reset() {
    _running = false;
    _elapsed = 0.0f;
    _done = nullptr;
    if (_parts.ring) _parts.ring->SetFillAmount(1.0f);
}

void CircleTimer::Show() {
    Object().SetActive(true);
    if (_parts.group) _parts.group->SetAlpha(0.0f);
    Fade(1.0f, {});
}

void CircleTimer::Hide() {
    Fade(0.0f, [this] {
        Reset();
        Object().SetActive(false);
    });
}

void CircleTimer::Update() {
    if (!_running) return;
    _elapsed += GetEngine().GetTime().deltaTime;
    WriteSeconds(_total - _elapsed);
    // At 2.5 s of 10 the fill is 0.75 and the label, cut to whole seconds, reads 7. A zero total
    // would divide by zero, so it shows an empty ring.
    if (_parts.ring) _parts.ring->SetFillAmount(_total > 0.0f ? 1.0f - _elapsed / _total : 0.0f);
    if (_elapsed <= _total) return;
    _running = false;
    // The callback may start the timer again; take it first.
    std::function<void()> done = std::move(_done);
    _done = nullptr;
    if (done) done();
}

void CircleTimer::WriteSeconds(float left) {
    if (!_parts.text) return;
    const int whole = left > 0.0f ? static_cast<int>(left) : 0;
    _parts.text->SetText(std::to_string(whole));
}

void CircleTimer::Fade(float to, std::function<void()> done) {
    _fade.Kill();
    Platform::CanvasGroup* group = _parts.group;
    // With nothing to fade, `done` still has to run, or Hide would neither reset nor deactivate.
    if (!group) {
        if (done) done();
        return;
    }
    _fade = GetEngine()
                .Tweens()
                .To<float>([group] { return group->Alpha(); }, [group](float a) { group->SetAlpha(a); }, to,
                           FADE_SECONDS)
                .SetTarget(Platform::TweenTarget{this, Object().Lifetime()});
    if (done) _fade.OnComplete(std::move(done));
}

} // namespace Screens::Controls
