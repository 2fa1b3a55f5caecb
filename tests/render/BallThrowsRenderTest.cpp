#include "RenderGame.h"

#include "app/BallDrag.h"
#include "ball/ClickBall.h"
#include "economy/ShoppingService.h"
#include "platform/assets/AssetPaths.h"
#include "platform/render/Camera.h"
#include "playfield/GameGrid.h"
#include "startup/GameSceneContext.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One ball of each behaviour, placed on a stage and thrown, written out to look at: shortly after it
// is placed (its entrance), in flight (its trails, a moon left behind, a shine), and after its hit.
TEST(BallThrowsRender, EachBehavioursBallPlacedAndThrown) {
    GlWindow gl;
    if (const std::string why = gl.Open(540, 960); !why.empty()) GTEST_SKIP() << why;
    ASSERT_TRUE(gl.backend);
    RenderGame game(*gl.backend);
    game.options.levels = false;
    game.Start();
    App::GameSession& session = game.Session();
    ASSERT_TRUE(session.LoadStage(Platform::AssetPaths::Resolve("levels/row30.json").string()));
    game.Frames(240); // past the splash
    Startup::GameSceneContext& scene = *session.Composition().GameScene();
    Economy::ShoppingService& shop = scene.Shopping();
    struct Shot {
        const char* ball;
        int entranceFrames; // when its entrance shows best
        int flightFrames;
        int afterFrames; // after the hit (a wobble, a splash)
    };
    for (const Shot& s : {Shot{"Soccer", 24, 14, 0}, Shot{"Tennis", 20, 14, 0}, Shot{"Volleyball", 20, 14, 0},
                          Shot{"Bouncy", 40, 14, 40}, Shot{"Mystic", 30, 14, 96}, Shot{"Bowling", 20, 14, 0},
                          Shot{"Lava", 20, 30, 0}, Shot{"Jupiter", 20, 14, 0}, Shot{"Earth", 30, 12, 0},
                          Shot{"Sun", 30, 14, 0}, Shot{"Saturn", 30, 14, 0}, Shot{"Marble", 30, 14, 0}}) {
        if (!shop.PresentBall(s.ball)) shop.SelectBall(s.ball);
        session.Grid()->Reset();
        Ball::ClickBall* ball = session.PlaceBall();
        ASSERT_NE(ball, nullptr) << s.ball;
        game.Frames(s.entranceFrames);
        game.Save(std::string("throw-") + s.ball + "-1-placed.png");
        game.Frames(60);
        const Platform::Vector3 from = ball->StartPoint();
        App::BallDrag(*scene.Camera())
            .Script(session.Script(), from, from + Platform::Vector3{0.8f, 0, 0.02f}, 10);
        while (!session.Script().Done())
            session.Frame();
        ASSERT_TRUE(ball->IsFired()) << s.ball;
        game.Frames(s.flightFrames);
        game.Save(std::string("throw-") + s.ball + "-2-flight.png");
        if (s.afterFrames) {
            // The mystic ball's splash comes 1.5 s after it starts to hide.
            if (std::string(s.ball) == "Mystic") ball->Hide();
            game.Frames(s.afterFrames);
            game.Save(std::string("throw-") + s.ball + "-3-after.png");
        }
        game.Frames(120);
    }

    // The glass tunnel: the ball inside it, passing the glass. The row goes first.
    Playfield::GameGrid* row = session.Grid();
    row->Dispose();
    row->Object().SetActive(false);
    ASSERT_TRUE(session.LoadStage(Platform::AssetPaths::Resolve("levels/tunnel.json").string()));
    shop.SelectBall("Classic");
    Ball::ClickBall* ball = session.PlaceBall();
    ASSERT_NE(ball, nullptr);
    game.Frames(60);
    game.Save("throw-tunnel-1-placed.png");
    const Platform::Vector3 from = ball->StartPoint();
    App::BallDrag(*scene.Camera()).Script(session.Script(), from, from + Platform::Vector3{0.8f, 0, 0}, 10);
    while (!session.Script().Done())
        session.Frame();
    for (int i = 0; i < 60 && ball->GetTransform().Position().x > 3.2f; ++i)
        session.Frame();
    game.Frames(1);
    game.Save("throw-tunnel-2-inside.png");
    game.Frames(150);
    game.Save("throw-tunnel-3-after.png");
}

} // namespace
