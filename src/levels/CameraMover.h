#pragma once

#include "playfield/Obstacle.h"

#include <vector>

namespace Platform {
class BoxCollider;
class Collider;
class RenderComponent;
} // namespace Platform

namespace Levels {

class CameraService;
class GameFlowService;
class LevelService;

// An invisible box on the table: the first fallen domino inside it sends the camera to a wider view
// of the current stage over `time` seconds, so the end of a long chain stays in sight. This kind
// shows the end of the table; the other kinds override Move.
class CameraMover : public Playfield::Obstacle {
public:
    static constexpr std::string_view FALLEN_TAG = "falledDomino";

    void Init(CameraService* cameraService, LevelService* levelService, GameFlowService* flowService);

    void Activate(std::string_view tag) override;
    void Reset() override { _isActivated = false; }
    bool IsActivated() const { return _isActivated; }

    void Start() override;
    void Update() override;

protected:
    virtual void Move(CameraService& camera, const Platform::RenderComponent& table, float duration);

private:
    bool _isActivated = false;
    CameraService* _cameraService = nullptr;
    Platform::BoxCollider* _collider = nullptr;
    LevelService* _levelService = nullptr;
    GameFlowService* _flowService = nullptr;
    std::vector<Platform::Collider*> _overlaps; // reused every frame
};

} // namespace Levels
