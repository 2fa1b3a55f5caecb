/*
 * Drives a real game scene through LevelRig and checks how a level's scheme reaches the light, the
 * sky, the aim indicator, the tables and the obstacles. Loading a level applies its scheme. The
 * sky is one material with two texture slots and a fade between them, so the helpers above the
 * tests read which slot is showing. The tests advance time by counted frames, and the fade needs
 * enough of them to settle before an end state is compared.
 */
#include "levels/SchemeService.h"
#include "LevelRig.h"
#include "ball/DirectionIndicator.h"
#include "levels/SchemeLibrary.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/RenderContext.h"
#include "playfield/Obstacle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using Platform::Material;
using TestSupport::LevelRig;

// Gives the first level with the scheme. If there is none, it records a failure and returns 0, so
// callers still get an index; a fatal ASSERT would not compile in a function that returns a value.
int LevelOfScheme(Levels::LevelService& levels, const std::string& scheme) {
    for (int i = 0; i < levels.LevelsCount(); ++i)
        if (levels.Levels()[static_cast<std::size_t>(i)].scheme == scheme) return i;
    ADD_FAILURE() << "no level of the scheme " << scheme;
    return 0;
}

float Fade(const Material& sky) {
    return sky.GetFloat(Material::FadeId());
}

// The picture the sky shows once its fade has settled.
const Platform::Texture* Shown(const Material& sky) {
    // A fade of 1 shows the second texture and 0 the main one. The raw pointer serves only for
    // comparing identity.
    return (Fade(sky) > 0.5f ? sky.GetTexture(Material::SecondTexId()) : sky.MainTexture()).get();
}

} // namespace

TEST(SchemeService, LevelsOfTwoSchemesChangeLightSkyAimAndTable) {
    LevelRig rig;
    Levels::LevelService& levels = rig.Levels();
    const Levels::SchemeLibrary& library = rig.Scene().SchemeLibrary();
    const auto& order = rig.Session().Composition().Project().Order().InitializedOrder();
    const auto at = [&order](const char* name) { return std::find(order.begin(), order.end(), name); };
    ASSERT_NE(at("SchemeService"), order.end());
    // Iterators into one sequence compare by position, so less-than here means initialized
    // earlier.
    EXPECT_LT(at("CameraService"), at("SchemeService"));
    EXPECT_LT(at("SchemeService"), at("LevelService"));

    std::shared_ptr<Material> sky = rig.Scene().Schemes().SkyMaterial();
    ASSERT_NE(sky, nullptr);
    EXPECT_EQ(sky, rig.Engine().Rendering().settings.Skybox()) << "the scene's own sky";
    for (const char* name : {"Sunset", "Night"}) {
        SCOPED_TRACE(name);
        const Levels::Scheme& scheme = library.Get(name);
        levels.GoToLevel(LevelOfScheme(levels, name));
        EXPECT_EQ(rig.Scene().Schemes().CurrentScheme().name, name);
        const Platform::Light& light = *rig.Scene().Light();
        // No frame has run since GoToLevel, so the light, the indicator and the tables must change
        // at once. Only the sky gets time to fade.
        EXPECT_EQ(light.color(), scheme.LightColor());
        EXPECT_FLOAT_EQ(light.Intensity(), scheme.LightIntense());
        EXPECT_EQ(rig.Scene().Indicator().GetColor(), scheme.IndicatorColor());
        for (Playfield::GameGrid* grid : levels.Grids()) {
            ASSERT_NE(grid->TablePrefab(), nullptr);
            EXPECT_EQ(grid->TablePrefab()->Name(), "TableMain" + scheme.TablePostfix());
        }
        // At 60 frames a second this is just over two seconds, enough for the fade to end exactly
        // on 0 or 1.
        rig.Frames(125);
        EXPECT_TRUE(Fade(*sky) == 0.0f || Fade(*sky) == 1.0f) << Fade(*sky);
        EXPECT_EQ(Shown(*sky), scheme.Background().get());
    }
}

TEST(SchemeService, ALoadDuringAFadeTakesOverFromWhereTheSkyStands) {
    LevelRig rig;
    Levels::LevelService& levels = rig.Levels();
    const Levels::SchemeLibrary& library = rig.Scene().SchemeLibrary();
    std::shared_ptr<Material> sky = rig.Scene().Schemes().SkyMaterial();
    ASSERT_NE(sky, nullptr);
    // Lets the opening level's sky settle, since each case must start from a fade of exactly 0 or
    // 1.
    rig.Frames(125);
    // Each case: a first load, a second one `after` frames later, and the slot the second one takes.
    struct Case {
        const char* first;
        const char* second;
        int after;
    } cases[] = {
        {"Sunset", "Night", 15}, // a quarter of a second: not past half-way, the same slot again
        {"Mint", "Sunset", 90},  // a second and a half: past half-way, the other slot
    };
    // The cases share one rig, so the second starts from the slot the first ended on. The
    // expectations are therefore worked out from the fade as read.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " then " + c.second);
        const float settled = Fade(*sky);
        ASSERT_TRUE(settled == 0.0f || settled == 1.0f);
        levels.GoToLevel(LevelOfScheme(levels, c.first));
        rig.Frames(c.after);
        const float before = Fade(*sky);
        // Measured from the settled end because the fade may run either way: from 1 down to 0.25
        // is a distance of 0.75, past half-way.
        const bool pastHalf = std::abs(before - settled) > 0.5f;
        EXPECT_EQ(pastHalf, c.after > 60);
        // The first load fills the slot that was hidden: the main one if the fade had settled at
        // 1. Read it before the next load, which may replace that texture.
        const std::shared_ptr<Platform::Texture> firstIn =
            (settled > 0.5f ? sky->MainTexture() : sky->GetTexture(Material::SecondTexId()));

        levels.GoToLevel(LevelOfScheme(levels, c.second));
        const Platform::Texture* secondSky = library.Get(c.second).Background().get();
        // The second load takes the less visible slot. At a fade of 0.75 the second texture
        // dominates, so the new sky goes into the main slot and the fade heads for 0.
        const int slot = before > 0.5f ? Material::MainTexId() : Material::SecondTexId();
        const int other = before > 0.5f ? Material::SecondTexId() : Material::MainTexId();
        EXPECT_EQ(sky->GetTexture(slot).get(), secondSky);
        // Before half-way the second load overwrites the first one's slot, so there is no first
        // sky left to find.
        if (pastHalf) {
            EXPECT_EQ(sky->GetTexture(other), firstIn) << "the first scheme's sky fades out";
        }
        const float target = before > 0.5f ? 0.0f : 1.0f;
        // One tween from where the sky stood, straight to its end, and nothing pulling the other way.
        float last = before;
        for (int frame = 0; frame < 125; ++frame) {
            rig.Frames(1);
            const float f = Fade(*sky);
            if (frame == 1) {
                EXPECT_LT(std::abs(f - before), 0.1f) << "no jump";
            }
            // The distance to the target may not grow: with target 1, going from 0.6 to 0.59
            // fails. The small margin absorbs float rounding.
            EXPECT_LE(std::abs(target - f), std::abs(target - last) + 1e-6f) << "frame " << frame;
            last = f;
        }
        EXPECT_EQ(Fade(*sky), target);
        EXPECT_EQ(Shown(*sky), secondSky);
    }
}

TEST(SchemeService, ObstaclesTakeTheSchemeVariantOrThePlainTemplate) {
    LevelRig rig;
    const Levels::SchemeLibrary& library = rig.Scene().SchemeLibrary();
    // Stops inside the open prefabName string, so that each use below adds a name, the closing
    // quote and the brace.
    const std::string obstacle = R"({"position":{"x":-5,"y":0.1,"z":0},"scale":{"x":0,"y":0,"z":0},)"
                                 R"("rotation":{"x":0,"y":0,"z":0,"w":1},"color":{"r":0,"g":0,"b":0,"a":0},)"
                                 R"("time":3,"prefabName":")";
    const std::string doc = R"({"cells":[],"obstacles":[)" + obstacle + R"(Wall"},)" + obstacle +
                            R"(Key"},)" + obstacle +
                            R"(CameraMover"}],"crystals":[],"trajectories":[],)"
                            R"("tryCount":3,"tablePrefab":"TableMain"})";
    struct Case {
        const char* scheme;
        const char* wall;
    } cases[] = {{"Default", "Wall"}, {"Sunset", "WallSunset"}, {"Mint", "WallMint"}, {"Night", "WallNight"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scheme);
        const Levels::Scheme& scheme = library.Get(c.scheme);
        Playfield::GameGrid& grid = rig.Scene().GridFactory().Create();
        TestSupport::LogCapture log;
        grid.Deserialize(doc, scheme.TablePostfix(), scheme.ObstaclesPostfix(), false, false, "test.json");
        // The message is evaluated only when the check fails, so front() is not called on an empty
        // list.
        EXPECT_TRUE(log.Warnings().empty()) << log.Warnings().front();
        ASSERT_EQ(grid.Obstacles().size(), 3u) << "keys and camera movers are found in every scheme";
        // Sunset turns "Wall" into "WallSunset", while "Key" keeps its plain name under every
        // scheme, without a warning.
        EXPECT_EQ(grid.Obstacles()[0]->Object().Name(), c.wall);
        EXPECT_EQ(grid.Obstacles()[1]->Object().Name(), "Key");
        ASSERT_NE(grid.TablePrefab(), nullptr);
        EXPECT_EQ(grid.TablePrefab()->Name(), "TableMain" + scheme.TablePostfix());
        // Each case creates its own grid, so it is removed before the next one.
        rig.Engine().DestroyImmediate(grid.Object());
    }
}

TEST(SchemeService, EveryCatalogueLevelBuildsWithItsScheme) {
    LevelRig rig;
    Levels::LevelService& levels = rig.Levels();
    TestSupport::LogCapture log;
    for (int i = 0; i < levels.LevelsCount(); ++i) {
        const Levels::Level& level = levels.Levels()[static_cast<std::size_t>(i)];
        SCOPED_TRACE("level " + std::to_string(i + 1) + " (" + level.scheme + ")");
        // Cleared before each load, so that a warning is reported under the level that caused it.
        log.Clear();
        levels.GoToLevel(i);
        EXPECT_NE(rig.Scene().SchemeLibrary().Find(level.scheme), nullptr);
        EXPECT_EQ(static_cast<std::size_t>(levels.StagesCount()), level.stages.size());
        for (Playfield::GameGrid* grid : levels.Grids())
            EXPECT_NE(grid->Table(), nullptr);
        for (const std::string& line : log.Warnings())
            ADD_FAILURE() << line;
    }
}
