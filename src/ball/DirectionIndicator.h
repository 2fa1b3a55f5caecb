#pragma once

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"
#include "platform/tween/Tween.h"
#include "playfield/IStageBall.h"

namespace Platform {
class Camera;
class LineRenderer;
class SpriteRenderer;
class Transform;
} // namespace Platform
namespace Remote {
class RemoteSettingsHandler;
}

namespace Ball {

class ClickBall;
class TrajectorySimulation;

// The aim indicator: a rubber band of sprites from the ball's screen position to the pointer, drawn
// 20 units in front of the camera. It measures the drag and holds the power curve (through its path
// preview). Both ends follow the screen: while the camera moves, the band stays on the ball and under
// the finger. The stage hands the ball it plays with over through it.
class DirectionIndicator : public Platform::Component, public Playfield::IStageBall {
public:
    // Sprites are placed this far in front of the camera.
    static constexpr float DEPTH = 20.0f;
    // ... and drawn at this depth, shrunk to look the same, in front of the table.
    static constexpr float DRAW_DEPTH = 2.0f;
    static constexpr float FADE_TIME = 0.5f;
    // The band thins to this share of its height when stretched to the maximum drag.
    static constexpr float STRETCHED_THICKNESS = 0.6f;

    struct Parts {
        Platform::Transform* indicatorSprite = nullptr;
        Platform::Transform* startSprite = nullptr;
        Platform::Transform* endSprite = nullptr;
        Platform::Transform* middleSprite = nullptr;
        Platform::SpriteRenderer* mask = nullptr;
        TrajectorySimulation* trajectory = nullptr;
    };
    void SetParts(const Parts& parts);
    void Init(const Remote::RemoteSettingsHandler* settings, Platform::Camera* camera);

    void SetBall(ClickBall* ball);
    ClickBall* CurrentBall() const { return ball; }
    // A domino of the stage fell: the current ball, once it has hit one, leaves the table.
    void DominoFell() override;
    void Show();
    // Follows the pointer at `screenPoint` (pixels from the top-left).
    void SetPoint(Platform::Vector2 screenPoint);
    float GetDistance() const;
    float EvaluatePower(float pow) const;
    void Hide();
    void SetColor(Platform::Color color);
    Platform::Color GetColor() const { return _color; }

    bool Showed() const { return _showed; }
    bool IsVisible() const;
    Platform::Vector3 StartPoint() const { return _startPoint; }
    Platform::Vector3 EndPoint() const { return _endPoint; }
    Platform::Transform* BallTransform() const { return _ballTransform; }
    TrajectorySimulation* Trajectory() const { return trajectory; }
    const Remote::RemoteSettingsHandler* RemoteSettings() const { return _settings; }
    Platform::Camera* GetCamera() const { return _camera; }
    // How visible the band is, 0 to 1.
    float Alpha() const { return _alpha; }

    Platform::Event<DirectionIndicator&> OnShow;
    Platform::Event<DirectionIndicator&> OnHide;

    void Awake() override;
    // Every frame, after the camera has moved (its moves and shakes run before late frames).
    void LateUpdate() override;

private:
    void FadeTo(float alpha);
    void ApplyAlpha();
    float MaximumDrag() const;
    // Takes the ball's and the pointer's screen positions again through the camera as it stands now.
    void FollowScreen();
    void PlacePointer(Platform::Vector2 screenPoint);
    // Lays the sprites out between the two ends.
    void Layout();

    ClickBall* ball = nullptr;
    Platform::Transform* indicatorSprite = nullptr;
    Platform::Transform* startSprite = nullptr;
    Platform::Transform* endSprite = nullptr;
    Platform::Transform* middleSprite = nullptr;
    Platform::SpriteRenderer* mask = nullptr;
    TrajectorySimulation* trajectory = nullptr;
    const Remote::RemoteSettingsHandler* _settings = nullptr;
    Platform::Vector3 _maskSize{1, 1, 1};
    Platform::Transform* _ballTransform = nullptr;
    Platform::SpriteRenderer* _indicatorSprite = nullptr;
    Platform::LineRenderer* _lineRenderer = nullptr;
    Platform::Vector3 _endPoint;
    Platform::Vector3 _startPoint;
    Platform::Vector3 _oldStretch{1, 1, 1};
    bool _showed = false;

    Platform::Camera* _camera = nullptr;
    // The pointer of the drag under way, in pixels from the top-left.
    Platform::Vector2 _pointer;
    bool _hasPointer = false;
    // Set once Awake has taken the parts' own sizes: laying the band out before would overwrite them.
    bool _awake = false;
    Platform::Color _color = Platform::Color::White();
    float _alpha = 0.0f;
    Platform::Tween _fade;
};

} // namespace Ball
