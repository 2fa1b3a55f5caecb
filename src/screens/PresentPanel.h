#pragma once

#include "platform/core/Color.h"
#include "platform/core/Event.h"
#include "platform/core/Vector2.h"
#include "screens/Panel.h"

namespace Platform {
class Button;
class CanvasGroup;
class Engine;
class Image;
class RectTransform;
class SceneObject;
class UiAnimator;
} // namespace Platform
namespace Economy::Presents {
class PresentBase;
}

namespace Screens {

struct ScreenServices;
namespace Elements {
class UiBurst;
}

// The timed present opening: the gift's lid flies off, the present is taken (0.8 s after the screen
// starts opening) and its picture rises out of the box. It closes by itself after five seconds, or on a
// tap from half a second on; a screen closed before the present came out still gives it.
class PresentPanel : public Panel {
public:
    static constexpr float OPEN_TOP_AT = 0.3f;
    static constexpr float SHOW_AT = 0.8f;
    static constexpr float FADE_AT = 1.0f;
    static constexpr float TAP_AFTER = 0.5f;
    static constexpr float CLOSE_AFTER = 5.0f;
    static constexpr float CLOSE_DELAY = 0.1f;
    // The lid's flight from where it rests, in canvas units: up and aside, then a slow drift.
    static constexpr Platform::Vector2 LID_FLIGHT{-250.0f, 300.0f};
    static constexpr Platform::Vector2 LID_DRIFT{-260.0f, 320.0f};

    struct Parts {
        Platform::Button* presentButton = nullptr; // the whole screen
        Platform::RectTransform* presentTop = nullptr;
        Platform::CanvasGroup* fadeGroup = nullptr; // the box, dimmed once it is open
        Platform::RectTransform* presentCenter = nullptr;
        Platform::SceneObject* rays = nullptr; // behind the gift (the reward screens' rays go here)
        Platform::Image* glow = nullptr;
        Elements::UiBurst* particles = nullptr;
        Platform::UiAnimator* presentAnimator = nullptr; // "Open" and "Close"
    };

    explicit PresentPanel(ScreenServices& services) : _services(services) {}
    void SetParts(Parts parts) { _parts = parts; }
    const Parts& GetParts() const { return _parts; }

    // The present given by this opening (null before, or when its name had no record).
    const Economy::Presents::PresentBase* Present() const { return _present; }
    bool Given() const { return _given; }
    Platform::SceneObject* ShownCopy() const { return _instantiatedPresent; }

    void Update() override;

protected:
    void OnOpening() override;
    void OnClosing() override;
    void OnClose() override;

private:
    void OpenTop();
    void ShowPresent();
    void FadePresent();
    void Tapped();
    void SetGlow(Platform::Color color);

    ScreenServices& _services;
    Parts _parts;
    float rotationSpeed = 6.0f;
    Platform::Vector2 _topPos;
    float _opentime = 0.0f; // seconds since the screen started opening
    bool _closing = false;
    bool _topOpened = false, _given = false, _faded = false;
    float _raysAngle = 0.0f;
    const Economy::Presents::PresentBase* _present = nullptr;
    Platform::SceneObject* _instantiatedPresent = nullptr;
    Platform::CanvasGroup* _presentGroup = nullptr;
    Platform::Subscription _tap = 0;
    static constexpr Platform::Color _showColor{1, 1, 1, 1};
    static constexpr Platform::Color _hideColor{1, 1, 1, 0};
    static constexpr Platform::Color _fadeColor{1, 1, 1, 0.5f};
};

} // namespace Screens
