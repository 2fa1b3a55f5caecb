#pragma once

#include "platform/render/RenderComponent.h"
#include "playfield/IStageBall.h"
#include "playfield/IStageCamera.h"
#include "playfield/IStageFlow.h"
#include "playfield/IStageTutorial.h"

namespace Playfield {

// Stands in for everything above a stage where there is nothing: no game flow judges its throws, no
// tutorial follows it, no camera shakes and no ball is thrown (the editing tool's grids, pieces in
// tests). The ball's spot is the table's end, where the camera service would put it less its offset.
class NullStage final : public IStageFlow, public IStageTutorial, public IStageCamera, public IStageBall {
public:
    void StageWin() override {}
    void NextTry() override {}
    void StageLoose() override {}
    void SetGrid(GameGrid*) override {}
    void Shake(float, float, float) override {}
    Platform::Vector3 BallTablePoint(const Platform::RenderComponent& table) const override {
        const Platform::Vector3 p = table.GetTransform().Position();
        return {table.Bounds().Max().x, p.y, p.z};
    }
    void DominoFell() override {}
};

} // namespace Playfield
