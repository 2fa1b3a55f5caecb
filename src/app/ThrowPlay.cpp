/*
 * Decides whether a throw can be made at this moment and scripts the drag for it. Ready judges a
 * single frame; the caller counts such frames in a row up to ReadyFrames(t) and then calls Drag,
 * which takes the scene and the ball for granted.
 */
#include "app/ThrowPlay.h"

#include "app/BallDrag.h"
#include "app/GameSession.h"
#include "ball/ClickBall.h"
#include "levels/CameraService.h"
#include "levels/LevelService.h"
#include "playfield/GameGrid.h"
#include "startup/GameSceneContext.h"

#include <cmath>

namespace App {

bool ThrowPlay::Ready(GameSession& session) {
    Startup::GameSceneContext* scene = session.Composition().GameScene();
    if (!scene) return false;
    const Levels::LevelService& levels = scene->LevelService();
    const Ball::ClickBall* ball = levels.CurrentBall();
    const Playfield::GameGrid* grid = levels.CurrentGrid();
    if (!ball || ball->IsFired() || ball->IsHiding() || !grid || grid->Cells().empty()) return false;
    if (grid->IsCellsFalling() || levels.IsBallCreationPending()) return false;
    // A script still playing counts as not ready, so a new drag never overlaps an unfinished one.
    if (scene->CameraService().IsMoving() || !session.Script().Done()) return false;
    return !session.InterfaceCovers(BallDrag(*scene->Camera()).ScreenOf(ball->StartPoint()));
}

int ThrowPlay::ReadyFrames(const Throw& t) {
    // At 60 frames a second a wait of 1.25 s gives 10 + 75 = 85; zero or less gives 10.
    return SETTLE_FRAMES + (t.wait > 0.0f ? static_cast<int>(std::lround(t.wait * 60.0f)) : 0);
}

void ThrowPlay::Drag(GameSession& session, const Throw& t) {
    Startup::GameSceneContext& scene = *session.Composition().GameScene();
    const Platform::Vector3 from = scene.LevelService().CurrentBall()->StartPoint();
    BallDrag(*scene.Camera())
        .Script(session.Script(), from, from + Platform::Vector3{t.dx, 0.0f, t.dz}, DRAG_FRAMES);
}

} // namespace App
