#pragma once

#include "platform/core/Event.h"
#include "screens/Panel.h"
#include "screens/elements/TapPulse.h"

namespace Platform {
class Button;
class SceneObject;
} // namespace Platform

namespace Screens {

struct ScreenServices;

// Between two stages of a level: a short "stage clear" card, then the next stage starts by itself
// after the remote interstageDelay, or at once on a tap. Either way it starts exactly once per opening.
class InterstagePanel : public Panel {
public:
    struct Parts {
        Platform::Button* skipButton = nullptr; // the whole screen
        Platform::SceneObject* tapText = nullptr;
    };

    explicit InterstagePanel(ScreenServices& services) : _services(services) {}

    void SetParts(const Parts& parts) { _parts = parts; }
    const Parts& GetParts() const { return _parts; }

    void Update() override;
    // Starts the next stage and closes; nothing once it has done so in this opening.
    void Proceed();

    float Timer() const { return _timer; }
    float InterstageDelay() const { return interstageDelay; }
    bool Switching() const { return _switching; }
    bool Opened() const { return _opened; }

protected:
    void OnOpening() override;
    void OnClosing() override;

private:
    float RemoteDelay() const;

    ScreenServices& _services;
    Parts _parts;
    float interstageDelay = 0.0f;
    float _timer = 0.0f;
    bool _switching = false;
    bool _opened = false;
    Platform::Subscription _skip = 0;
    Elements::TapPulse _tapPulse;
};

} // namespace Screens
