/*
 * Watches a box for the first fallen domino and then moves the camera once. Update polls the
 * physics scene each frame until Activate takes the hit; Reset arms the box again. Activate picks
 * the current stage's table and leaves the choice of view to the virtual Move.
 */
#include "levels/CameraMover.h"

#include "levels/CameraService.h"
#include "levels/GameFlowService.h"
#include "levels/LevelService.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/render/MeshRenderer.h"
#include "playfield/GameGrid.h"

namespace Levels {

void CameraMover::Init(CameraService* cameraService, LevelService* levelService,
                       GameFlowService* flowService) {
    _cameraService = cameraService;
    _levelService = levelService;
    _flowService = flowService;
}

void CameraMover::Start() {
    _collider = Object().GetComponent<Platform::BoxCollider>();
    _overlaps.reserve(32);
}

void CameraMover::Update() {
    if (!_collider || _isActivated) return;
    const Platform::Transform& t = GetTransform();
    const Platform::Vector3 scale = t.LossyScale();
    const Platform::Vector3 size = _collider->Size();
    // OverlapBox takes half extents: a unit box scaled by 4, 2 and 6 gives 2, 1 and 3.
    const Platform::Vector3 half{size.x * scale.x * 0.5f, size.y * scale.y * 0.5f, size.z * scale.z * 0.5f};
    _overlaps.clear();
    GetEngine().Physics().OverlapBox(t.Position(), half, t.Rotation(), Platform::PhysicsLayers::ALL_LAYERS,
                                     _overlaps);
    for (Platform::Collider* c : _overlaps) {
        if (c && c->Object().CompareTag(FALLEN_TAG)) {
            Activate(FALLEN_TAG);
            return;
        }
    }
}

void CameraMover::Activate(std::string_view tag) {
    // Leaving before the flag is set keeps the box armed, so Update tries again on later frames
    // while the game is paused.
    if (_flowService && _flowService->IsPaused()) return;
    if (tag != FALLEN_TAG || _isActivated) return;
    // Set before the lookups below, so the activation counts even without a camera or a table.
    _isActivated = true;
    if (!_cameraService || !_levelService) return;
    Playfield::GameGrid* grid = _levelService->CurrentGrid();
    if (!grid || !grid->Table()) return;
    Move(*_cameraService, *grid->Table(), time);
}

void CameraMover::Move(CameraService& camera, const Platform::RenderComponent& table, float duration) {
    camera.MoveToEndOfTable(table, duration);
}

} // namespace Levels
