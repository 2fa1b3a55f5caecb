#include "app/StageCopy.h"
#include "LevelRig.h"
#include "app/StoredThrows.h"
#include "app/ThrowSearch.h"
#include "levels/LevelCatalogue.h"
#include "platform/assets/AssetPaths.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/file.h>
#include <unistd.h>
#include <vector>

namespace {

using TestSupport::LevelRig;

// A level of one stage: the catalogue's first moving-wall stage with its wall swinging right across
// the ball's line, so that the moment of a throw decides whether the wall stops the ball.
Levels::Level WallOnTheLine(const TestSupport::TempDataFolder& folder) {
    std::ifstream in(Platform::AssetPaths::Resolve("levels/l15_moving_a.json"), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    std::string stage = s.str();
    const std::string from = R"("x":7.2,"y":0.1,"z":-2.0)";
    const std::size_t at = stage.find(from);
    if (at != std::string::npos) stage.replace(at, from.size(), R"("x":7.2,"y":0.1,"z":0.0)");
    folder.Write("wall.json", stage);
    folder.Write("catalogue.json", R"({"levels": [{"stages": ["wall.json"], "scheme": "Default"}]})");
    const std::vector<Levels::Level> levels = Levels::LevelCatalogue::Load(folder.Path() / "catalogue.json");
    return levels.empty() ? Levels::Level{} : levels.front();
}

// The throw the search finds for the game's phase of the walls goes the same way on another copy whose
// clock ran on longer, once its walls are set to that phase: the moment of the throw is the game's.
// Without the phase the copy's own clock decides, and some throw ends otherwise.
TEST(StageCopyTest, AThrowFoundForTheGamesPhaseOfTheMovingWallsGoesTheSameWayAtThatPhase) {
    LevelRig rig;
    const TestSupport::TempDataFolder folder;
    const Levels::Level level = WallOnTheLine(folder);
    ASSERT_EQ(level.stages.size(), 1u);
    App::ThrowSearch search(rig.GameOptions());
    App::StageCopy later(rig.GameOptions(), level);
    ASSERT_TRUE(later.Ready());
    ASSERT_TRUE(later.LayoutOf(0).moving);
    const std::vector<App::Throw> straight = {{0.9f, 0.0f, 0.0f}};
    bool clockMatters = false;
    for (const float phase : {0.0f, 0.5f, 1.0f, 1.5f}) {
        SCOPED_TRACE(phase);
        App::ThrowSearch::InGame game;
        game.moverElapsed.assign(1, phase);
        const App::ThrowSearch::Found found = search.Next(level, 0, {}, nullptr, &game);
        ASSERT_TRUE(found.valid);
        // The copy's clock runs on by a throw first, at whatever phase its wall stands.
        later.Play(0, straight);
        const App::ThrowOutcome o = later.Play(0, {found.next}, &game.moverElapsed);
        EXPECT_EQ(o.down, found.outcome.down);
        EXPECT_EQ(o.won, found.outcome.won);
        const App::ThrowOutcome a = later.Play(0, straight, &game.moverElapsed);
        const App::ThrowOutcome b = later.Play(0, straight);
        clockMatters = clockMatters || a.down != b.down;
    }
    EXPECT_TRUE(clockMatters);
}

// After a throw lost the stage in the game, the search gives another one for the same history.
TEST(StageCopyTest, TheSearchGivesAnotherThrowThanOneThatLost) {
    LevelRig rig;
    const TestSupport::TempDataFolder folder;
    const Levels::Level level = WallOnTheLine(folder);
    ASSERT_EQ(level.stages.size(), 1u);
    App::ThrowSearch search(rig.GameOptions());
    App::ThrowSearch::InGame game;
    game.moverElapsed.assign(1, 0.5f);
    const App::ThrowSearch::Found first = search.Next(level, 0, {}, nullptr, &game);
    ASSERT_TRUE(first.valid);
    game.avoid.push_back(first.next);
    const App::ThrowSearch::Found second = search.Next(level, 0, {}, nullptr, &game);
    ASSERT_TRUE(second.valid);
    EXPECT_NE(second.next, first.next);
}

// The level check's stored throws come before a search: one that clears the copy is taken after that
// one play; one that misses there, or that already lost in the game, leaves the search to find
// another; on a bonus stage, won whatever falls, the stored line is given as it stands, none played.
TEST(StageCopyTest, AStoredThrowIsTakenWhenItClearsTheCopyAndOnABonusStageAsItStands) {
    LevelRig rig;
    const std::vector<Levels::Level> levels =
        Levels::LevelCatalogue::Load(Platform::AssetPaths::Resolve("levels/catalogue.json"));
    const App::StoredThrows stored = App::StoredThrows::Load(App::StoredThrows::FileFor(""));
    ASSERT_GE(levels.size(), 4u);
    const Levels::Level& first = levels[0];
    const std::vector<App::Throw>* winning = stored.Of(first.stageFiles.front());
    ASSERT_NE(winning, nullptr);
    ASSERT_EQ(winning->size(), 1u);
    App::ThrowSearch search(rig.GameOptions());

    App::ThrowSearch::InGame game;
    game.stored = winning;
    App::ThrowSearch::Found found = search.Next(first, 0, {}, nullptr, &game);
    ASSERT_TRUE(found.valid);
    EXPECT_EQ(found.next, winning->front());
    EXPECT_EQ(found.tries, 1);
    EXPECT_TRUE(found.outcome.Cleared());

    const std::vector<App::Throw> aside = {{0.78f, -0.45f, 0.0f}}; // 30 degrees off the row
    for (const bool lostInGame : {false, true}) {
        SCOPED_TRACE(lostInGame ? "lost in the game" : "misses on the copy");
        game = {};
        game.stored = lostInGame ? winning : &aside;
        if (lostInGame) game.avoid.push_back(winning->front());
        found = search.Next(first, 0, {}, nullptr, &game);
        ASSERT_TRUE(found.valid);
        EXPECT_TRUE(found.outcome.Cleared());
        EXPECT_NE(found.next, game.stored->front());
        EXPECT_GT(found.tries, 1);
    }

    const Levels::Level& bonus = levels[3];
    ASSERT_TRUE(bonus.IsBonusLevel());
    const std::vector<App::Throw>* line = stored.Of(bonus.stageFiles.front());
    ASSERT_NE(line, nullptr);
    ASSERT_GE(line->size(), 2u) << "a line of throws, each taken in turn";
    game = {};
    game.stored = line;
    for (std::size_t k = 0; k < line->size(); ++k) {
        found =
            search.Next(bonus, 0, std::vector<App::Throw>(line->begin(), line->begin() + k), nullptr, &game);
        ASSERT_TRUE(found.valid);
        EXPECT_EQ(found.next, (*line)[k]);
        EXPECT_EQ(found.tries, 0);
    }
}

// A copy keeps its saved state under the game's data folder's cache, and the folders that copies of
// runs that were killed left there go when the next copy is made; a folder another run still holds,
// or one just made, stays.
TEST(StageCopyTest, ACopyKeepsItsFolderInTheGamesCacheAndRemovesTheOnesStoppedRunsLeft) {
    namespace fs = std::filesystem;
    LevelRig rig;
    const fs::path copies = rig.DataFolder() / "cache" / "stage-copies";
    const fs::path killed = copies / "copy-killed", unlocked = copies / "copy-nolock";
    const fs::path busy = copies / "copy-busy01", fresh = copies / "copy-fresh1";
    for (const fs::path& folder : {killed, unlocked, busy, fresh})
        fs::create_directories(folder);
    std::ofstream(killed / ".held").put('\n');
    const int held = ::open((busy / ".held").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    const auto hoursAgo = fs::file_time_type::clock::now() - std::chrono::hours(2);
    for (const fs::path& folder : {killed, unlocked, busy})
        fs::last_write_time(folder, hoursAgo);

    const std::vector<Levels::Level> levels =
        Levels::LevelCatalogue::Load(Platform::AssetPaths::Resolve("levels/catalogue.json"));
    ASSERT_FALSE(levels.empty());
    // Just made, whatever the loading above took on a busy machine.
    fs::last_write_time(fresh, fs::file_time_type::clock::now());
    fs::path own;
    {
        const App::StageCopy copy(rig.GameOptions(), levels.front());
        ASSERT_TRUE(copy.Ready());
        EXPECT_FALSE(fs::exists(killed));
        EXPECT_FALSE(fs::exists(unlocked));
        EXPECT_TRUE(fs::exists(busy));
        EXPECT_TRUE(fs::exists(fresh));
        for (const fs::directory_entry& entry : fs::directory_iterator(copies))
            if (entry.path() != busy && entry.path() != fresh) {
                EXPECT_TRUE(own.empty()) << "a second folder " << entry.path();
                own = entry.path();
            }
        ASSERT_FALSE(own.empty()) << "the copy's folder is not in " << copies;
        EXPECT_TRUE(own.filename().string().starts_with("copy-"));
    }
    EXPECT_FALSE(fs::exists(own));
    EXPECT_TRUE(fs::exists(busy));
    ::close(held);
}

} // namespace
