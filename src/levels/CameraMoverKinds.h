#pragma once

#include "levels/CameraMover.h"
#include "levels/CameraService.h"

namespace Levels {

// The middle of the table, from further back.
class MediumCameraMover final : public CameraMover {
protected:
    void Move(CameraService& camera, const Platform::RenderComponent& table, float duration) override {
        camera.MoveToMediumTable(table, duration);
    }
};

// The whole table from far back, for formations that spread across it.
class VerticalCameraMover final : public CameraMover {
protected:
    void Move(CameraService& camera, const Platform::RenderComponent& table, float duration) override {
        camera.MoveToCenterZoomOut(table, duration);
    }
};

// The whole table from far back, shifted towards its far end for island layouts.
class IsleCameraMover final : public CameraMover {
protected:
    void Move(CameraService& camera, const Platform::RenderComponent& table, float duration) override {
        camera.MoveToCenterZoomOutIsle(table, duration);
    }
};

} // namespace Levels
