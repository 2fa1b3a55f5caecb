#include "LevelRig.h"
#include "app/HeadlessRunner.h"
#include "economy/CrystalService.h"
#include "screens/elements/SaveNotice.h"
#include "support/ChildGame.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

namespace {

namespace fs = std::filesystem;
using TestSupport::ChildGame;
using TestSupport::LevelRig;
using TestSupport::LogCapture;
using TestSupport::TempDataFolder;
using Stream = ChildGame::Stream;

int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

void WriteFile(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// The stored value of `key` in a data folder, as the next run of the game reads it.
int StoredInt(const fs::path& folder, const char* key) {
    return Platform::KeyValueStore(folder).GetInt(key, -1);
}

// A folder where the game cannot save: its temporary file's name is taken by a folder, which stops a
// write whoever runs the game (root ignores a read-only mode).
void Unwritable(const fs::path& folder) {
    fs::create_directories(folder / "prefs.json.tmp" / "in-the-way");
}

// The last stage of a level won, in the autoplay's lines: "level=N stage=K/K result=won ...".
bool LevelWon(const std::string& line, int* level = nullptr) {
    static const std::regex won(R"(level=(\d+) stage=(\d+)/(\d+) result=won.*)");
    std::smatch m;
    if (!std::regex_match(line, m, won) || m[2] != m[3]) return false;
    if (level) *level = std::stoi(m[1]);
    return true;
}

// --- a store that cannot be written ---

// Headless, the run plays on, says once on standard error that its progress cannot be saved, and
// ends with the status that says its progress is lost.
TEST(SavedProgressTest, AHeadlessRunThatCannotSaveSaysSoOnceAndFails) {
    TempDataFolder data;
    Unwritable(data.Path());
    ChildGame game({"--headless", "--autoplay", "2", "--data-dir", data.Path().string()});
    ASSERT_TRUE(game.Started());
    const std::optional<int> status = game.Wait(240);
    ASSERT_TRUE(status.has_value()) << "the run did not end";
    ASSERT_TRUE(WIFEXITED(*status)) << game.Err();
    EXPECT_EQ(WEXITSTATUS(*status), App::EXIT_NOT_SAVED) << game.Err();
    EXPECT_NE(game.Out().find("autoplay: 2 won"), std::string::npos) << "it played on:\n" << game.Out();
    EXPECT_EQ(Count(game.Err(), "progress cannot be saved"), 1) << game.Err();
    EXPECT_NE(game.Err().find("prefs.json.tmp"), std::string::npos) << "names what is in the way";
    EXPECT_EQ(Count(game.Err(), "prefs.json"), 2) << "the first failure and the closing line:\n"
                                                  << game.Err();
    EXPECT_FALSE(fs::exists(data.Path() / "prefs.json"));
}

// In the game, the notice shows over the screens when saving fails; the store keeps trying at every
// flush without saying it again, and once the folder can be written the next flush saves everything.
TEST(SavedProgressTest, TheGameShowsTheNoticeOnceAndSavesWhenTheFolderComesBack) {
    LogCapture log;
    LevelRig rig([](const fs::path& folder) { Unwritable(folder); });
    ASSERT_TRUE(rig.Session().WaitForUi());
    rig.Frames(10);
    const Screens::Elements::SaveNotice& notice = rig.Session().Composition().Ui()->SaveNotice();
    EXPECT_TRUE(rig.Store().SaveFailing());
    EXPECT_TRUE(notice.Showing());
    for (int i = 0; i < 2; ++i) {
        rig.Flow().StartNextLevel();
        rig.Frames(30);
    }
    EXPECT_EQ(log.Warnings({"progress cannot be saved"}).size(), 1u);
    rig.Frames(static_cast<int>(Screens::Elements::SaveNotice::SHOWN_SECONDS * 60) + 60);
    EXPECT_FALSE(notice.Showing()) << "it goes after a while";

    fs::remove_all(rig.DataFolder() / "prefs.json.tmp");
    rig.Flow().StartNextLevel();
    EXPECT_FALSE(rig.Store().SaveFailing());
    EXPECT_EQ(log.Warnings({"progress saved again"}).size(), 1u);
    EXPECT_EQ(StoredInt(rig.DataFolder(), "levelsPassed"), 3);
    EXPECT_EQ(log.Warnings({"progress cannot be saved"}).size(), 1u);
    EXPECT_FALSE(notice.Showing());
}

// --- values of another kind ---

TEST(SavedProgressTest, NumbersStoredAsTheOtherKindAreReadAndKeptAsInts) {
    LevelRig rig([](const fs::path& folder) {
        WriteFile(folder / "prefs.json",
                  R"({"version":1,"values":{"collected":{"f":150.0},"levelsPassed":{"f":2.0},)"
                  R"("stepsPassed":{"f":5.0}}})");
    });
    rig.Frames(10);
    ASSERT_TRUE(rig.Flow().CountersLoaded());
    EXPECT_EQ(rig.Session().Composition().Crystals()->CollectedCount(), 150);
    EXPECT_EQ(rig.Flow().LevelsPassed(), 2);
    EXPECT_EQ(rig.Flow().StepsPassed(), 5);
    EXPECT_EQ(rig.Levels().CurrentLevelIndex(), 2);

    rig.Flow().StartNextLevel();
    Platform::KeyValueStore stored(rig.DataFolder());
    EXPECT_EQ(stored.GetInt("collected", -1), 150);
    EXPECT_EQ(stored.GetInt("levelsPassed", -1), 3);
    EXPECT_EQ(stored.GetInt("stepsPassed", -1), 5);
}

TEST(SavedProgressTest, AValueNoNumberCanBeReadFromIsKeptAsideAndReported) {
    LogCapture log;
    LevelRig rig([](const fs::path& folder) {
        WriteFile(folder / "prefs.json", R"({"version":1,"values":{"collected":{"s":"150 crystals"}}})");
    });
    rig.Frames(10);
    EXPECT_EQ(rig.Session().Composition().Crystals()->CollectedCount(), 0);
    EXPECT_FALSE(log.Warnings({"\"collected\"", "150 crystals", "kept"}).empty());

    rig.Flow().StartNextLevel(); // writes the balance over the text
    Platform::KeyValueStore stored(rig.DataFolder());
    EXPECT_EQ(stored.GetInt("collected", -1), 0);
    EXPECT_EQ(stored.Kept("collected"), std::vector<std::string>{R"({"s":"150 crystals"})"});
}

// --- a run that ends without warning, or by a signal ---

// Killed the moment the autoplay tells a level won (before the victory screen moves on): the next run
// starts after that level, with its crystals.
TEST(SavedProgressTest, AKilledRunKeepsTheLevelItWon) {
    TempDataFolder data;
    ChildGame game({"--headless", "--autoplay", "3", "--data-dir", data.Path().string()});
    ASSERT_TRUE(game.Started());
    int level = 0;
    const auto won = game.WaitForLine(
        Stream::Out, [&](const std::string& line) { return LevelWon(line, &level) && level == 2; }, 240);
    ASSERT_TRUE(won.has_value()) << game.Out() << game.Err();
    game.Signal(SIGKILL);
    const std::optional<int> status = game.Wait(30);
    ASSERT_TRUE(status && WIFSIGNALED(*status));

    EXPECT_EQ(StoredInt(data.Path(), "levelsPassed"), 2) << *won;
    int crystals = 0;
    static const std::regex count(R"(crystals=(\d+))");
    for (std::sregex_iterator it(game.Out().begin(), game.Out().end(), count), end; it != end; ++it)
        crystals += std::stoi((*it)[1]);
    EXPECT_GE(StoredInt(data.Path(), "collected"), crystals) << game.Out();
}

// SIGTERM and SIGINT end a headless run at the next frame with an orderly flush: what the game wrote
// since the last flush (here the first-run flags written after the level's load) is on disk, and the
// status says which signal ended it.
TEST(SavedProgressTest, SigtermAndSigintEndAHeadlessRunWithItsProgressSaved) {
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal == SIGTERM ? "SIGTERM" : "SIGINT");
        TempDataFolder data;
        ChildGame game({"--headless", "--frames", "100000000", "--log", "--data-dir", data.Path().string()});
        ASSERT_TRUE(game.Started());
        const auto opened = game.WaitForLine(
            Stream::Err, [](const std::string& line) { return line.starts_with("game opened at level"); },
            120);
        ASSERT_TRUE(opened.has_value()) << game.Err();
        ASSERT_FALSE(Platform::KeyValueStore(data.Path()).HasKey("IsRateUsUpdateUser"))
            << "written after the last flush";
        game.Signal(signal);
        const std::optional<int> status = game.Wait(60);
        ASSERT_TRUE(status.has_value()) << "the run did not end";
        ASSERT_TRUE(WIFEXITED(*status)) << "ended by the signal itself";
        EXPECT_EQ(WEXITSTATUS(*status), 128 + signal);
        EXPECT_NE(game.Err().find(std::string("stopped by ") + (signal == SIGTERM ? "SIGTERM" : "SIGINT") +
                                  "; the progress is saved"),
                  std::string::npos);
        EXPECT_NE(game.Out().find("frames="), std::string::npos) << game.Out();
        EXPECT_TRUE(Platform::KeyValueStore(data.Path()).HasKey("IsRateUsUpdateUser"));
        EXPECT_FALSE(fs::exists(data.Path() / "prefs.json.tmp"));
    }
}

} // namespace
