#include "Picture.h"
#include "RenderGame.h"

#include "app/BallDrag.h"
#include "ball/BallTemplates.h"
#include "ball/ClickBall.h"
#include "ball/DirectionIndicator.h"
#include "levels/SchemeLibrary.h"
#include "levels/SchemeService.h"
#include "platform/render/Camera.h"
#include "playfield/Cell.h"
#include "playfield/GameGrid.h"
#include "startup/GameSceneContext.h"
#include "support/BallStage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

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

namespace {
// Luminance, 0 to 1.
float Luma(Platform::Color c) {
    return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
}
// The catalogue's favourite domino colours, nearest first.
const Platform::Color ROW_COLOURS[] = {{1.0f, 0.72f, 0.01f, 1.0f},  {0.13f, 0.62f, 0.74f, 1.0f},
                                       {0.9f, 0.22f, 0.27f, 1.0f},  {0.24f, 0.64f, 0.36f, 1.0f},
                                       {0.56f, 0.36f, 0.85f, 1.0f}, {0.98f, 0.52f, 0.0f, 1.0f}};
} // namespace

// Every scheme with a row of the catalogue's colours and a bomb beside it: the row standing, the ball in
// flight with its trail, and the row falling. The faces the camera sees show their own colour, the trail
// reads on the table behind the ball, and the ball shows whole in front of it.
TEST(SchemeRender, EachSchemeShowsTheRowInItsOwnColoursAndTheTrailBehindTheBall) {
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
        text.Row(4.0f, 0.0f, 12);
        for (std::size_t i = 0; i < text.dominoes.size(); ++i)
            text.dominoes[i].color = ROW_COLOURS[i % std::size(ROW_COLOURS)];
        text.obstacles.push_back({"Bomb", {1.0f, 0.0f, 2.2f}});
        Playfield::GameGrid& grid = scene.GridFactory().Create();
        grid.Deserialize(text.Json(), scheme.TablePostfix(), scheme.ObstaclesPostfix(), true, false,
                         "rows-stage.json");
        grid.Reset();
        session.AdoptGrid(grid);
        Ball::ClickBall* ball = session.PlaceBall();
        ASSERT_NE(ball, nullptr);
        App::BallDrag drag(*scene.Camera());
        const Platform::Vector2 at = drag.ScreenOf(ball->StartPoint());
        for (int i = 0; i < 600 && session.InterfaceCovers(at); ++i)
            session.Frame();
        // The sky's cross-fade done.
        for (int i = 0; i < 130; ++i)
            session.Frame();
        auto shoot = [&](const std::string& what, Picture& picture) {
            game.Draw();
            const std::string file = what + "_" + name + ".png";
            ASSERT_TRUE(game.Save(file));
            std::printf("%s %s: %s\n", name, what.c_str(), OutputPath(file).c_str());
            ASSERT_TRUE(picture.Grab(*gl.backend));
        };
        Picture standing;
        shoot("rows_standing", standing);

        // The nearest domino's face towards the camera, halfway up: its own yellow, not a brown.
        const Playfield::Cell& nearest = *grid.Cells().front();
        const Platform::Vector3 face =
            nearest.GetTransform().Position() + Platform::Vector3{0.09f, 0.0f, 0.0f};
        const Platform::Color seen = standing.At(drag.ScreenOf(face));
        const Platform::Color own = ROW_COLOURS[0] * scheme.lightColor;
        EXPECT_GT(Luma(seen), 0.62f * Luma(own)) << "face " << seen.r << "," << seen.g << "," << seen.b;
        EXPECT_GT(seen.g, seen.b + 0.2f) << "still yellow";

        // Straight at the row; the trail is looked at a quarter of a second into the flight.
        session.Script()
            .Press(at)
            .Hold(2)
            .MoveTo(drag.ScreenOf(ball->StartPoint() + Platform::Vector3{0.9f, 0.0f, 0.0f}), 12)
            .Release();
        while (!session.Script().Done())
            session.Frame();
        ASSERT_TRUE(ball->IsFired());
        for (int i = 0; i < 9; ++i)
            session.Frame();
        ASSERT_FALSE(ball->HittedCell()) << "still in flight";
        Picture flying;
        shoot("trail", flying);
        const Platform::Vector3 p = ball->GetTransform().Position();
        const Platform::Vector2 centre = drag.ScreenOf(p);
        const Platform::Vector2 behind = drag.ScreenOf(p + Platform::Vector3{1.6f, 0.0f, 0.0f});
        const float radius =
            (drag.ScreenOf(p + scene.Camera()->GetTransform().Right() * Ball::BallTemplates::RADIUS) - centre)
                .Magnitude();
        const Platform::Vector2 towardsTrail = (behind - centre).Normalized();
        for (const Platform::Vector2 q : {centre, centre + towardsTrail * (radius * 0.6f)}) {
            const Platform::Color c = flying.At(q);
            EXPECT_GT(c.r, std::max(c.g, c.b) + 0.2f) << "the ball's red shows at " << q.x << "," << q.y;
        }
        EXPECT_GT(ColourDistance(standing.At(behind), flying.At(behind)), 0.3f)
            << "the trail reads on the table";

        // The row going down.
        for (int i = 0; i < 600 && !ball->HittedCell(); ++i)
            session.Frame();
        for (int i = 0; i < 75; ++i)
            session.Frame();
        Picture falling;
        shoot("rows_falling", falling);
    }
}
