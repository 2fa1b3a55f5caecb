#pragma once

#include "platform/core/Event.h"
#include "screens/Panel.h"

namespace Platform {
class Engine;
class Button;
class SceneObject;
} // namespace Platform

namespace Screens {

struct ScreenServices;

// The rating prompt the flow opens after some won levels: "rate" marks the game rated and opens the
// store's page, "later" only closes it (the flow has already stored that it was shown).
class RatePanel : public Panel {
public:
    static constexpr int RATE_VALUE = 6;
    static constexpr int STARS = 5;

    explicit RatePanel(ScreenServices& services) : _services(services) {}

    // Builds the card (title, five stars, the two buttons) under `content`.
    void Layout(Platform::Engine& engine, Platform::SceneObject& content);
    void Rate();
    void Later();

    Platform::Button& RateButton() const { return *rateButton; }
    Platform::Button& LaterButton() const { return *laterButton; }

    Platform::Event<int> OnRate;
    Platform::Event<> OnLater;

protected:
    void OnOpen() override;
    void OnClosing() override;

private:
    void CloseSelf();

    ScreenServices& _services;
    Platform::Button* rateButton = nullptr;
    Platform::Button* laterButton = nullptr;
    Platform::SceneObject* starsImage = nullptr;
    Platform::Subscription _rate = 0;
    Platform::Subscription _later = 0;
};

} // namespace Screens
