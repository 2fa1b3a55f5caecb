#include "RenderGame.h"

#include "app/BallDrag.h"
#include "ball/ClickBall.h"
#include "ball/DirectionIndicator.h"
#include "levels/SchemeLibrary.h"
#include "levels/SchemeService.h"
#include "playfield/GameGrid.h"
#include "startup/GameSceneContext.h"
#include "support/BallStage.h"

#include <gtest/gtest.h>

namespace {
float Distance(Platform::Color a, const std::uint8_t* rgb) {
    const float dr = a.r - static_cast<float>(rgb[0]) / 255.0f,
                dg = a.g - static_cast<float>(rgb[1]) / 255.0f,
                db = a.b - static_cast<float>(rgb[2]) / 255.0f;
    return dr * dr + dg * dg + db * db;
}
} // namespace

// Every scheme mid-drag, with a wall on its table: the screenshots are for looking at; the test checks the
// sky shows the scheme's own picture once it has faded in.
TEST(SchemeRender, EachSchemeShowsItsSkyTableAndAim) {
    GlWindow gl;
    if (const std::string why = gl.Open(540, 960); !why.empty()) GTEST_SKIP() << why;
    ASSERT_TRUE(gl.backend);

    for (const char* name : {"Default", "Sunset", "Mint", "Night"}) {
        SCOPED_TRACE(name);
        RenderGame game(*gl.backend);
        game.Start();
        App::GameSession& session = game.Session();
        ASSERT_TRUE(session.WaitForGameScene());
        Startup::GameSceneContext& scene = *session.Composition().GameScene();
        const Levels::Scheme& scheme = scene.SchemeLibrary().Get(name);
        scene.Schemes().SetScheme(scheme);
        TestSupport::StageText text;
        text.Row(5.0f, 0.0f, 10);
        text.obstacles.push_back({"Wall", {-4.0f, 0.25f, 1.5f}, 20.0f});
        Playfield::GameGrid& grid = scene.GridFactory().Create();
        grid.Deserialize(text.Json(), scheme.TablePostfix(), scheme.ObstaclesPostfix(), true, false,
                         "scheme-stage.json");
        grid.Reset();
        session.AdoptGrid(grid);
        Ball::ClickBall* ball = session.PlaceBall();
        ASSERT_NE(ball, nullptr);
        App::BallDrag drag(*scene.Camera());
        const Platform::Vector2 at = drag.ScreenOf(ball->StartPoint());
        for (int i = 0; i < 600 && session.InterfaceCovers(at); ++i)
            session.Frame();
        const Platform::Vector2 to = drag.ScreenOf(ball->StartPoint() + Platform::Vector3{0.9f, 0.0f, 0.3f});
        session.Script().Press(at).Hold(2).MoveTo(to, 20).Hold(130).Release();
        while (session.Script().RemainingFrames() > 1)
            session.Frame();
        // Only the frame looked at is drawn: software GL is slow.
        game.Draw();
        EXPECT_TRUE(scene.Indicator().Showed());
        EXPECT_EQ(scene.Indicator().GetColor(), scheme.IndicatorColor());
        const std::string file = std::string("scheme_") + name + ".png";
        ASSERT_TRUE(game.Save(file));
        std::printf("%s mid-drag: %s\n", name, OutputPath(file).c_str());

        // The top corner is sky: the picture's own top corner, whatever scheme came before.
        std::vector<std::uint8_t> px;
        int w = 0, h = 0;
        ASSERT_TRUE(gl.backend->ReadPixels(px, w, h));
        ASSERT_GT(w, 8);
        const std::uint8_t* corner = &px[(static_cast<std::size_t>(4) * static_cast<std::size_t>(w) + 4) * 4];
        EXPECT_LT(Distance(scheme.Background()->GetPixel(0, 0), corner), 0.01f);
    }
}
