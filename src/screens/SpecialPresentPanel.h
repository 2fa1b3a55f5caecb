#pragma once

#include "platform/core/Color.h"
#include "platform/core/Event.h"
#include "platform/core/Vector2.h"
#include "screens/Panel.h"
#include "screens/elements/TapPulse.h"

namespace Platform {
class Button;
class CanvasGroup;
class Image;
class RectTransform;
class SceneObject;
class Text;
} // namespace Platform
namespace Economy::Presents {
class PresentBase;
}
namespace Integration {
class IntegrationService;
struct AdsEventArgs;
} // namespace Integration

namespace Screens {

struct ScreenServices;
namespace Elements {
class UiBurst;
}

// The special present after a won level: a closed gift, "watch" (a rewarded advertisement opens it)
// and, after a moment, "no, thanks". Watched, the gift opens, pays at once and the screen closes on
// the next tap; declined or with the advertisement closed early, the offer is spent and nothing is
// given. The victory screen follows either way.
class SpecialPresentPanel : public Panel {
public:
    static constexpr float DECLINE_AFTER = 2.5f;
    static constexpr float OPEN_DELAY = 0.5f;
    static constexpr float HALVES_SECONDS = 2.5f;
    static constexpr float COPY_SECONDS = 0.7f;
    static constexpr float GLOW_SECONDS = 1.0f;
    static constexpr float VICTORY_DELAY = 0.2f;
    // How far the gift's halves move apart once it is open, from where they rest (canvas units).
    static constexpr Platform::Vector2 TOP_OPEN{0.0f, 150.0f};
    static constexpr Platform::Vector2 BOTTOM_OPEN{0.0f, -160.0f};

    struct Parts {
        Platform::Button* closeButton = nullptr; // decline
        Platform::Text* tapTex = nullptr;        // its text
        Platform::Button* videoButton = nullptr; // watch
        Platform::Button* tapToClose = nullptr;  // the whole screen, once the gift is out
        Platform::RectTransform* presentCenter = nullptr;
        Platform::CanvasGroup* presentGroup = nullptr;
        Platform::RectTransform* top = nullptr;
        Platform::RectTransform* bottom = nullptr;
        Platform::SceneObject* closed = nullptr;
        Platform::SceneObject* halves = nullptr;
        Platform::Image* glow = nullptr;
        Platform::SceneObject* takeLabel = nullptr;
        Platform::Text* scoreText = nullptr;
        Elements::UiBurst* particles = nullptr;
        Platform::SceneObject* rays = nullptr; // behind the gift (the reward screens' rays go here)
    };

    explicit SpecialPresentPanel(ScreenServices& services) : _services(services) {}
    void SetParts(Parts parts) { _parts = parts; }
    const Parts& GetParts() const { return _parts; }

    // The watch button: the advertisement, waited for.
    void ShowAd();
    // Decline, or an advertisement closed early: the offer is spent.
    void ClosePanel();
    const Economy::Presents::PresentBase* Present() const { return _present; }
    bool Opened() const { return _opened; }
    bool ClickToClose() const { return _clickToClose; }

    void Update() override;
    void OnDestroy() override;

protected:
    void OnCreated() override;
    void OnOpening() override;
    void OnClosing() override;
    void OnClose() override;

private:
    void AdWatched();
    void AdCanceled();
    void HideTapButton();
    void ShowPresent();
    void StopListening();
    void CloseNow();

    ScreenServices& _services;
    Parts _parts;
    float rotationSpeed = 6.0f;
    Platform::Vector2 _topPosition, _bottomPosition;
    float _opentime = 0.0f;
    float _openedAt = -1.0f; // when the gift was opened, in _opentime
    bool _closing = false;
    bool _fading = false;
    bool _opened = false;
    bool _clickToClose = false;
    bool _burstAgain = false;
    bool _declineShown = false;
    bool _listening = false;
    float _raysAngle = 0.0f;
    float _hideTapAt = -1.0f;
    int _startCrystals = 0;
    const Economy::Presents::PresentBase* _present = nullptr;
    Platform::SceneObject* _instantiatedPresent = nullptr;
    Platform::CanvasGroup* _presentGroup = nullptr;
    Elements::TapPulse _tapPulse;
    Platform::Subscription _watched = 0, _canceled = 0, _decline = 0, _watch = 0, _tapClose = 0;
};

} // namespace Screens
