#include "screens/TutorialPanel.h"

#include "ball/ClickBall.h"
#include "ball/DirectionIndicator.h"
#include "levels/CameraService.h"
#include "levels/GameFlowService.h"
#include "levels/TutorialService.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"
#include "screens/PanelsController.h"
#include "screens/ScreenServices.h"
#include "screens/elements/UiTheme.h"

namespace Screens {

using Elements::UiTheme;
using Platform::Vector2;
using Platform::Vector3;

namespace {
constexpr float OUTLINE = 7.0f;

// One rounded part of the hand: a dark rim, the white part over it.
void HandPart(Platform::Engine& engine, Platform::SceneObject& hand, const char* name, Vector2 anchor,
              Vector2 size, float corner) {
    Platform::Image& rim = UiTheme::Card(engine, std::string(name) + "Rim", hand, UiTheme::Ink(), corner);
    UiTheme::Rect(rim.Object()).Place(anchor, {size.x + 2 * OUTLINE, size.y + 2 * OUTLINE});
    rim.SetRaycastTarget(false);
    Platform::Image& part = UiTheme::Card(engine, name, hand, Platform::Color::White(), corner);
    UiTheme::Rect(part.Object()).Place(anchor, size);
    part.SetRaycastTarget(false);
}
} // namespace

void TutorialPanel::Layout(Platform::Engine& engine) {
    Platform::RectTransform& hand = Platform::UiFactory::CreateNode(engine, "Hand", Object());
    hand.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    hand.SetSizeDelta({170, 280});
    hand.SetPivot({0.36f, 1.0f}); // the fingertip
    _handTransform = &hand;
    _handImage = &hand.Object().AddComponent<Platform::CanvasGroup>();
    _handImage->SetBlocksRaycasts(false);
    _handImage->SetAlpha(0.0f);
    // Rims first, so every white part lies over every rim and the hand reads as one outline.
    HandPart(engine, hand.Object(), "Finger", {0.36f, 0.73f}, {48, 150}, 24);
    HandPart(engine, hand.Object(), "Thumb", {0.06f, 0.46f}, {46, 84}, 23);
    HandPart(engine, hand.Object(), "Palm", {0.55f, 0.27f}, {130, 140}, 40);
    for (const char* name : {"Finger", "Thumb", "Palm"})
        hand.Object().FindChild(name)->SetAsLastSibling();
    hand.Object().SetActive(false);
}

void TutorialPanel::OnOpening() {
    // The hint only shows; the drag it invites must reach the ball under it.
    Group().SetBlocksRaycasts(false);
    _ball = _services.indicator ? _services.indicator->CurrentBall() : nullptr;
    // A ball already being aimed or already on its way needs no hint (a quick player's drag can start
    // before the hint has opened).
    if (_ball && (_ball->IsFired() || _services.indicator->IsVisible())) _ball = nullptr;
    _ballLife = _ball ? _ball->Object().Lifetime() : std::weak_ptr<const void>();
    if (_handTransform) _handTransform->Object().SetActive(_ball != nullptr);
    // Without a ball there is no hand, but the hint still goes when play moves on: left open, it would
    // stay up empty through the next stages.
    if (Ball::DirectionIndicator* indicator = _services.indicator) {
        _aimStarted = indicator->OnShow.Subscribe([this](Ball::DirectionIndicator&) { Hide(); });
        _indicatorLife = indicator->Object().Lifetime();
    }
    if (_services.tutorial) _subscriptions.Add(_services.tutorial->OnTrajectoryHided, [this] { Hide(); });
    if (Levels::GameFlowService* flow = _services.flow) {
        _subscriptions.Add(flow->OnStageChanging, [this](const Levels::LevelEventArgs&) { Hide(); });
        _subscriptions.Add(flow->OnLevelChanging, [this](const Levels::LevelEventArgs&) { Hide(); });
    }
    if (!_ball || !PlaceHand()) {
        if (_handTransform) _handTransform->Object().SetActive(false);
        return;
    }
    _handScale = _handTransform->Object().GetTransform().LocalScale();
    _handAnimationDirection = _services.tutorial ? _services.tutorial->GetDirection() : Vector3{};
    PlayHand();
}

bool TutorialPanel::PlaceHand() {
    Platform::Camera* camera = _services.camera ? _services.camera->Camera() : nullptr;
    auto* parent = Object().GetComponent<Platform::RectTransform>();
    if (!camera || !parent || !_handTransform || !_ball || _ballLife.expired()) return false;
    // The camera's screen has y up, the pointer's y down; the parent's frame has its origin on its pivot.
    const Vector3 s = camera->WorldToScreenPoint(_ball->StartPoint());
    const Vector2 pixel{s.x, static_cast<float>(camera->PixelHeight()) - s.y};
    const Vector2 local = parent->ScreenToLocal(pixel);
    const Vector2 pivotOffset{(0.5f - parent->Pivot().x) * parent->Width(),
                              (0.5f - parent->Pivot().y) * parent->Height()};
    _handStartPoint = local - pivotOffset;
    _handTransform->SetAnchoredPosition(_handStartPoint);
    return true;
}

void TutorialPanel::PlayHand() {
    Platform::Engine& engine = GetEngine();
    Platform::RectTransform* hand = _handTransform;
    Platform::CanvasGroup* image = _handImage;
    // The drag is so many screen pixels; the hand moves in canvas units.
    Platform::Canvas* canvas = hand->RootCanvas();
    const float toCanvas = canvas && canvas->ScaleFactor() > 0.0f ? 1.0f / canvas->ScaleFactor() : 1.0f;
    const Vector3 d = _handAnimationDirection;
    const Vector2 drag{-d.z * MOVE_PIXELS * toCanvas, d.x * MOVE_PIXELS * toCanvas};
    Platform::TweenManager& tweens = engine.Tweens();
    auto fade = [&tweens, image](float alpha, float seconds) {
        return tweens.To<float>([image] { return image->Alpha(); }, [image](float a) { image->SetAlpha(a); },
                                alpha, seconds);
    };
    Platform::Transform* t = &hand->Object().GetTransform();
    _handAnimation.Kill();
    image->SetAlpha(0.0f);
    // The ball is found on screen again at every step: the camera may still be flying in when the hint
    // opens, and the hand must stand on the ball where it is now, not where it was seen first.
    auto follow = [this, hand, drag](float progress) {
        _handProgress = progress;
        if (!PlaceHand() || _ball->IsFired()) {
            hand->Object().SetActive(false);
            return;
        }
        hand->SetAnchoredPosition(_handStartPoint + drag * progress);
    };
    _handAnimation =
        tweens.CreateSequence()
            .AppendCallback([follow] { follow(0.0f); })
            .Append(fade(1.0f, FADE_SECONDS))
            .Append(tweens.To<float>([this] { return _handProgress; }, follow, 1.0f, MOVE_SECONDS)
                        .SetEase(Platform::Ease::InOutCubic))
            .Join(tweens.To<Vector3>([t] { return t->LocalScale(); }, [t](Vector3 v) { t->SetLocalScale(v); },
                                     _handScale, MOVE_SECONDS))
            .Append(fade(0.0f, FADE_SECONDS))
            .SetLoops(-1)
            .SetTarget(Platform::TweenTarget{&hand->Object(), hand->Object().Lifetime()});
}

void TutorialPanel::Hide() {
    if (_services.panels)
        _services.panels->Close<TutorialPanel>();
    else
        Close();
}

bool TutorialPanel::HandShown() const {
    return IsOpen() && _handTransform && _handTransform->Object().ActiveSelf() && Animating();
}

void TutorialPanel::DropSubscriptions() {
    _subscriptions.Clear();
    // The indicator is an object of the game scene, which may be torn down before this screen.
    if (_aimStarted && !_indicatorLife.expired()) _services.indicator->OnShow.Unsubscribe(_aimStarted);
    _aimStarted = 0;
}

void TutorialPanel::OnDestroy() {
    DropSubscriptions();
}

void TutorialPanel::OnClosing() {
    DropSubscriptions();
    _handAnimation.Kill();
    _ball = nullptr;
}

} // namespace Screens
