#include "app/BallDrag.h"
#include "app/StageSummary.h"
#include "ball/ClickBall.h"
#include "ball/TunnelTemplates.h"
#include "ball/behaviours/ChangeBallLayer.h"
#include "platform/assets/AssetPaths.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshRenderer.h"
#include "playfield/GameGrid.h"
#include "support/GameRig.h"

#include <gtest/gtest.h>

using Platform::Vector3;

namespace {

constexpr float PANE_X = 3.0f; // where tunnel.json stands the glass

// The sample stage with the glass tunnel: the only way to the dominoes behind the glass is through
// the tunnel's mouth. `switching` off takes the tunnel's layer volume out.
struct TunnelRig {
    explicit TunnelRig(bool switching = true) {
        App::GameSession& s = rig.Session();
        if (!s.LoadStage(Platform::AssetPaths::Resolve("levels/tunnel.json").string()))
            ADD_FAILURE() << "no stage";
        grid = s.Grid();
        volume = grid->Object().GetComponentInChildren<Ball::Behaviours::ChangeBallLayer>();
        if (!volume) ADD_FAILURE() << "the stage has no layer volume";
        if (volume && !switching) volume->SetEnabled(false);
        ball = s.PlaceBall();
        rig.Run(0.2f);
        const App::BallDrag drag(*rig.Scene().Camera());
        for (int i = 0; i < 900 && s.InterfaceCovers(drag.ScreenOf(ball->StartPoint())); ++i)
            s.Frame();
    }
    // Thrown so that it flies towards `target` on the table.
    void ThrowTowards(Vector3 target) {
        const Vector3 from = ball->StartPoint();
        Vector3 away = from - target;
        away.y = 0.0f;
        App::BallDrag(*rig.Scene().Camera())
            .Script(rig.Session().Script(), from, from + away.Normalized() * 0.9f, 12);
        while (!rig.Session().Script().Done())
            rig.Session().Frame();
    }
    int Standing() { return App::StageSummary::Of(*grid).standing; }
    int BallLayer() { return ball->Object().Layer(); }

    TestSupport::GameRig rig;
    Playfield::GameGrid* grid = nullptr;
    Ball::Behaviours::ChangeBallLayer* volume = nullptr;
    Ball::ClickBall* ball = nullptr;
};

} // namespace

TEST(GlassTunnel, ABallThrownIntoTheTunnelPassesTheGlassAndTopplesTheRowBehindIt) {
    TunnelRig t;
    const int all = t.Standing();
    ASSERT_GT(all, 20);
    // Waiting, its wide drag catcher reaches the volume: no layer changes for a ball not yet thrown.
    const int start = t.BallLayer();
    EXPECT_EQ(start, t.rig.Engine().Physics().Layers().NameToLayer("Ball"));
    t.ThrowTowards({0.0f, 0.0f, 0.0f});
    bool inside = false, receivedNoShadow = false;
    for (int i = 0; i < 120 && !t.ball->HittedCell(); ++i) {
        t.rig.Session().Frame();
        if (t.BallLayer() == Ball::TunnelTemplates::BALL_IN_TUNNEL_LAYER) {
            inside = true;
            receivedNoShadow = receivedNoShadow || !t.ball->Renderer()->ReceiveShadows();
        }
    }
    EXPECT_TRUE(inside) << "the ball went through the tunnel in the layer the glass lets through";
    EXPECT_TRUE(receivedNoShadow) << "and without shadows on it while inside";
    EXPECT_TRUE(t.ball->HittedCell());
    EXPECT_LT(t.ball->GetTransform().Position().x, PANE_X);
    EXPECT_EQ(t.BallLayer(), start) << "back in its own layer beyond the glass";
    EXPECT_TRUE(t.ball->Renderer()->ReceiveShadows());
    EXPECT_EQ(t.ball->Collider()->Body()->Layer(), start) << "the body pairs by the layer too";
    t.rig.Run(8.0f);
    EXPECT_LE(t.Standing(), all / 4);
}

// The same throw without the layer switch: the glass stops the ball, nothing behind it falls. And a
// throw beside the tunnel's mouth meets the glass whatever the volume does.
TEST(GlassTunnel, WithoutTheLayerSwitchTheGlassStopsTheBall) {
    struct Case {
        bool switching;
        Vector3 target;
        const char* what;
    };
    for (const Case& c : {Case{false, {0.0f, 0.0f, 0.0f}, "into the tunnel, no volume"},
                          Case{true, {PANE_X - 1.0f, 0.0f, 2.6f}, "beside the tunnel"}}) {
        TunnelRig t(c.switching);
        const int all = t.Standing();
        t.ThrowTowards(c.target);
        float least = 1e9f;
        for (int i = 0; i < 240; ++i) {
            t.rig.Session().Frame();
            least = std::min(least, t.ball->GetTransform().Position().x);
        }
        EXPECT_GT(least, PANE_X - 0.5f) << c.what;
        EXPECT_EQ(t.Standing(), all) << c.what;
        EXPECT_NE(t.BallLayer(), Ball::TunnelTemplates::BALL_IN_TUNNEL_LAYER) << c.what;
    }
}
