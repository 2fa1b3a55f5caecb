#pragma once

#include "screens/Panel.h"
#include "screens/elements/Subscriptions.h"

namespace Platform {
class Engine;
class RawImage;
class RectTransform;
class SceneObject;
class Text;
} // namespace Platform

namespace Screens {

struct ScreenServices;

// The bar under the play area: how many balls are left on this stage, beside the selected ball's picture
// (a drawn ball where the collection has none). It draws only, so a drag that starts at the ball may run
// over it.
class BottomPanel : public Panel {
public:
    // On wide screens the bar sits this much higher, clear of the table's edge.
    static constexpr float WIDE_LIFT = 100.0f;

    explicit BottomPanel(ScreenServices& services) : _services(services) {}

    // Builds the bar's contents under the panel's object.
    void Layout(Platform::Engine& engine);
    // Balls left: the stage's tries (one when it has none) less the balls fired.
    void Refresh();

    Platform::Text& BallCounter() const { return *_ballCounter; }
    Platform::RawImage& BallImage() const { return *_ballImage; }
    Platform::RectTransform& Content() const { return *_content; }

    void Start() override;

protected:
    void OnOpening() override;
    void OnClose() override;

private:
    void ShowSelectedBall();

    ScreenServices& _services;
    Platform::RectTransform* _content = nullptr;
    Platform::Text* _ballCounter = nullptr;
    Platform::SceneObject* _drawnBall = nullptr;
    Platform::RawImage* _ballImage = nullptr;
    Elements::Subscriptions _subscriptions;
};

} // namespace Screens
