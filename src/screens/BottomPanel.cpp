/*
 * Shows how many balls are left, beside a picture of the selected ball. Layout has to run before
 * the rest, because it sets the pointers they write through. While the panel is open, level, stage
 * and shot events lead to Refresh and a change of ball leads to ShowSelectedBall; closing drops
 * those subscriptions.
 */
#include "screens/BottomPanel.h"

#include "economy/BallItem.h"
#include "economy/ShoppingService.h"
#include "levels/CameraService.h"
#include "levels/GameFlowService.h"
#include "levels/LevelService.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "screens/ScreenServices.h"
#include "screens/elements/UiTheme.h"

#include <memory>
#include <string>

namespace Screens {

using Elements::UiTheme;

namespace {
constexpr float PILL_WIDTH = 260.0f;
constexpr float PILL_HEIGHT = 120.0f;
} // namespace

void BottomPanel::Layout(Platform::Engine& engine) {
    Platform::Image& pill = UiTheme::RimmedCard(engine, "BallCounter", Object(), PILL_HEIGHT * 0.5f);
    _content = &UiTheme::Rect(pill.Object());
    _content->Place({0.0f, 0.0f}, {PILL_WIDTH, PILL_HEIGHT}, {UiTheme::MARGIN, UiTheme::MARGIN * 2});
    _content->SetPivot({0.0f, 0.0f});

    // A ball: white with a soft shade and a light spot.
    Platform::Image& ball = UiTheme::Card(engine, "Ball", pill.Object(), Platform::Color::White(), 42);
    ball.SetRaycastTarget(false);
    UiTheme::Rect(ball.Object()).Place({0.0f, 0.5f}, {84, 84}, {18, 0});
    UiTheme::Rect(ball.Object()).SetPivot({0.0f, 0.5f});
    Platform::Image& shade =
        UiTheme::Card(engine, "Shade", ball.Object(), Platform::Color(0.75f, 0.8f, 0.88f, 1), 30);
    shade.SetRaycastTarget(false);
    // The insets take 24 off each side of the 84-unit ball, leaving 60, so the 30 above is again
    // half the side, like 42 for the ball and 12 for the spot.
    UiTheme::Stretch(UiTheme::Rect(shade.Object()), 18, 6, 6, 18);
    Platform::Image& spot = UiTheme::Card(engine, "Spot", ball.Object(), Platform::Color::White(), 12);
    spot.SetRaycastTarget(false);
    UiTheme::Rect(spot.Object()).Place({0.34f, 0.68f}, {24, 24});
    _drawnBall = &ball.Object();
    Platform::RectTransform& picture = Platform::UiFactory::CreateNode(engine, "BallImage", pill.Object());
    picture.Place({0.0f, 0.5f}, {96, 96}, {12, 0});
    picture.SetPivot({0.0f, 0.5f});
    _ballImage = &picture.Object().AddComponent<Platform::RawImage>();
    _ballImage->SetRaycastTarget(false);
    // Hidden until a texture is known, since it covers the same place as the drawn ball.
    picture.Object().SetActive(false);

    Platform::Text& times = UiTheme::Label(engine, "Times", pill.Object(), "\u00D7", 56, UiTheme::Muted());
    UiTheme::Rect(times.Object()).Place({0.0f, 0.5f}, {48, 84}, {126, 0});
    _ballCounter = &UiTheme::Label(engine, "Count", pill.Object(), "0", 72);
    _ballCounter->SetAlignment(Platform::Text::HAlign::Left, Platform::Text::VAlign::Middle);
    // Starts 168 units in, past the ball and the times sign, which leaves 260 - 168 - 16 = 76
    // units for the digits.
    UiTheme::Stretch(UiTheme::Rect(_ballCounter->Object()), 168, 8, 16, 8);
}

void BottomPanel::Start() {
    if (_services.camera && _services.camera->IsWide()) {
        Platform::Vector2 at = _content->AnchoredPosition();
        // The lift is added to the present position, so running this twice would raise the bar
        // twice.
        _content->SetAnchoredPosition({at.x, at.y + WIDE_LIFT});
    }
}

void BottomPanel::OnOpening() {
    // Drops what an earlier opening may have left, so one event does not redraw the bar twice.
    _subscriptions.Clear();
    if (Levels::GameFlowService* flow = _services.flow) {
        _subscriptions.Add(flow->OnLevelChange, [this](const Levels::LevelEventArgs&) { Refresh(); });
        _subscriptions.Add(flow->OnStageChange, [this](const Levels::LevelEventArgs&) { Refresh(); });
        _subscriptions.Add(flow->OnBallFired, [this](const Levels::LevelEventArgs&) { Refresh(); });
    }
    if (_services.shopping)
        _subscriptions.Add(_services.shopping->onBallChanged,
                           [this](const Economy::BallItem&) { ShowSelectedBall(); });
    // Events report only changes from now on, so both parts are drawn once for whatever happened
    // while the bar was closed.
    ShowSelectedBall();
    Refresh();
}

void BottomPanel::OnClose() {
    // The handlers hold this panel's pointer and must not outlast its time open.
    _subscriptions.Clear();
}

void BottomPanel::ShowSelectedBall() {
    const std::shared_ptr<const Platform::Texture> image =
        _services.shopping ? _services.shopping->SelectedBallItem().Image() : nullptr;
    _ballImage->SetTexture(image);
    // The two conditions are opposites, so exactly one of the pictures is active.
    _ballImage->Object().SetActive(image != nullptr);
    _drawnBall->SetActive(image == nullptr);
}

void BottomPanel::Refresh() {
    Levels::LevelService* levels = _services.levels;
    if (!levels) return;
    // With 3 tries and 1 ball fired the text is 2; a try count of 0 is read as 1, so it shows 1
    // before the shot and 0 after.
    const int tries = levels->TryCount() == 0 ? 1 : levels->TryCount();
    _ballCounter->SetText(std::to_string(tries - levels->BallsFired()));
}

} // namespace Screens
