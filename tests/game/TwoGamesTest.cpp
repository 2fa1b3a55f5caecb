#include "LevelRig.h"
#include "app/StageCopy.h"
#include "economy/SettingsService.h"
#include "levels/LevelCatalogue.h"
#include "levels/SchemeService.h"
#include "platform/assets/AssetPaths.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/NullRenderBackend.h"
#include "platform/render/RenderContext.h"
#include "platform/render/Renderer.h"
#include "playfield/generation/EditingSession.h"
#include "playfield/trajectory/Trajectory.h"
#include "sound/AudioEntity.h"
#include "sound/SoundManager.h"
#include "support/GameRig.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

// Two games in one process, as the aiming bot runs its stage copies beside the game: each keeps its own
// sky, screen, sound and play mode while both run and after one has gone.

namespace {

using TestSupport::LevelRig;

// The game drawn headless at a size of its own.
struct DrawnGame {
    DrawnGame() : renderer(game.Engine(), backend) {}
    const Platform::Material* Sky() {
        renderer.Render();
        return renderer.LastFrame().sky;
    }

    LevelRig game;
    Platform::NullRenderBackend backend{1080, 1920};
    Platform::Renderer renderer;
};

// The game's frame draws its own sky while a stage copy lives and after the copy is gone.
TEST(TwoGames, TheGamesFrameKeepsItsSkyWhileAStageCopyLivesAndAfterItIsGone) {
    DrawnGame drawn;
    const Platform::Material* own = drawn.game.Scene().Schemes().SkyMaterial().get();
    ASSERT_NE(own, nullptr);
    ASSERT_EQ(drawn.Sky(), own);
    const std::vector<Levels::Level> levels =
        Levels::LevelCatalogue::Load(Platform::AssetPaths::Resolve("levels/catalogue.json"));
    ASSERT_FALSE(levels.empty());
    {
        App::StageCopy copy(drawn.game.GameOptions(), levels.front());
        ASSERT_TRUE(copy.Ready());
        drawn.game.Frames(2);
        EXPECT_EQ(drawn.Sky(), own) << "the copy's sky";
    }
    drawn.game.Frames(2);
    EXPECT_EQ(drawn.Sky(), own) << "no sky once the copy is gone";
}

// Two whole games side by side: screen sizes, music and sound switches stay each game's own, while both
// run and after one has ended.
TEST(TwoGames, ScreenAndSoundStayEachGamesOwn) {
    DrawnGame drawn;
    LevelRig& game = drawn.game;
    // The second game comes up while the first one's splash is still on: the music starts as each
    // splash goes.
    auto other = std::make_unique<LevelRig>();
    for (int i = 0; i < 60 * 8; ++i) {
        game.Frames(1);
        other->Frames(1);
    }
    drawn.renderer.Render();

    EXPECT_EQ(game.Scene().Camera()->PixelWidth(), 1080);
    EXPECT_EQ(game.Scene().Camera()->PixelHeight(), 1920);
    EXPECT_EQ(other->Scene().Camera()->PixelWidth(), Platform::Screen::DEFAULT_WIDTH);
    EXPECT_EQ(other->Scene().Camera()->PixelHeight(), Platform::Screen::DEFAULT_HEIGHT);
    EXPECT_EQ(Platform::Camera::Main(game.Engine()), game.Scene().Camera());
    EXPECT_EQ(Platform::Camera::Main(other->Engine()), other->Scene().Camera());

    Sound::SoundManager* sound = game.Session().Composition().SoundManager();
    Sound::SoundManager* otherSound = other->Session().Composition().SoundManager();
    ASSERT_TRUE(sound && otherSound && sound->Music() && otherSound->Music());
    EXPECT_TRUE(sound->Music()->source.IsPlaying()) << "the first game's splash started no music of its own";
    EXPECT_TRUE(otherSound->Music()->source.IsPlaying());

    // The player of the first game switches its sound and music off.
    game.Session().Composition().PlayerSettings()->SoundOn(false);
    game.Session().Composition().PlayerSettings()->MusicOn(false);
    EXPECT_EQ(sound->PlaySound("victory"), nullptr);
    EXPECT_TRUE(sound->Music()->source.IsPaused());
    EXPECT_NE(otherSound->PlaySound("victory"), nullptr);
    EXPECT_TRUE(otherSound->Music()->source.IsPlaying());
    EXPECT_TRUE(other->Session().Composition().PlayerSettings()->IsSoundOn());

    other.reset();
    game.Frames(2);
    drawn.renderer.Render();
    EXPECT_EQ(game.Scene().Camera()->PixelWidth(), 1080);
    EXPECT_EQ(drawn.renderer.LastFrame().sky, game.Scene().Schemes().SkyMaterial().get());
    game.Session().Composition().PlayerSettings()->MusicOn(true);
    EXPECT_TRUE(sound->Music()->source.IsPlaying());
}

// Guide paths are the editing tool's to change only where no game is played: a game and the level
// editor in one process each keep their own mode, whichever of them came last.
TEST(TwoGames, AGuidePathIsEditableOnlyOnTheEngineThatPlaysNoGame) {
    using Playfield::Trajectory::Trajectory;
    auto path = [](Platform::Engine& engine) -> Trajectory& {
        return engine.CreateObject("Trajectory").AddComponent<Trajectory>();
    };
    TestSupport::GameRig game;
    Trajectory& played = path(game.Engine());
    EXPECT_TRUE(played.IsPlaying());
    EXPECT_THROW(played.Serialize(), std::logic_error);
    {
        Playfield::Generation::EditingSession editor;
        Trajectory& edited = path(editor.Engine());
        EXPECT_FALSE(edited.IsPlaying());
        EXPECT_NO_THROW(edited.Serialize());
        EXPECT_THROW(played.Serialize(), std::logic_error) << "the editor opened the game's paths";

        TestSupport::GameRig later;
        EXPECT_TRUE(path(later.Engine()).IsPlaying());
        EXPECT_NO_THROW(edited.Serialize()) << "a game that came later closed the editor's paths";
    }
    EXPECT_THROW(played.Serialize(), std::logic_error);
}

} // namespace
