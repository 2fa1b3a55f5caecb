#pragma once

#include "platform/core/Component.h"
#include "platform/tween/Tween.h"

#include <functional>

namespace Platform {
class CanvasGroup;
class Image;
class Text;
} // namespace Platform

namespace Screens::Controls {

// A countdown ring: the seconds left in the middle, the ring's fill emptying as time runs out, and a
// callback when it has run out.
class CircleTimer : public Platform::Component {
public:
    struct Parts {
        Platform::Image* ring = nullptr; // filled image, 1 at the start
        Platform::Text* text = nullptr;
        Platform::CanvasGroup* group = nullptr;
    };
    static constexpr float FADE_SECONDS = 0.5f;

    explicit CircleTimer(const Parts& parts) : _parts(parts) {}

    // Counts `seconds` down and then calls `done`; a timer already running keeps its elapsed time.
    void StartTimer(float seconds, std::function<void()> done);
    // Stops without calling back; the ring full again.
    void Reset();
    void Show();
    // Fades out, then resets and deactivates the object.
    void Hide();

    bool Running() const { return _running; }
    float Elapsed() const { return _elapsed; }
    const Parts& GetParts() const { return _parts; }

    void Update() override;

private:
    void WriteSeconds(float left);
    void Fade(float to, std::function<void()> done);

    Parts _parts;
    float _total = 0.0f;
    float _elapsed = 0.0f;
    bool _running = false;
    std::function<void()> _done;
    Platform::Tween _fade;
};

} // namespace Screens::Controls
