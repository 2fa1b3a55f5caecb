#include "app/LevelCheck.h"
#include "platform/assets/AssetPaths.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using TestSupport::TempDataFolder;

std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct CheckRun {
    int result;
    std::string out, err;
};

CheckRun Check(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    App::LevelCheck check(out, err);
    const int result = check.Run(args);
    return {result, out.str(), err.str()};
}

// A catalogue of one level over the game's thirty-domino row.
struct OneLevel {
    TempDataFolder folder;
    std::filesystem::path catalogue = folder.Path() / "catalogue.json";
    std::filesystem::path solutions = folder.Path() / "solutions.json";
    OneLevel() {
        folder.Write("row30.json", Read(Platform::AssetPaths::Resolve("levels/row30.json")));
        folder.Write("catalogue.json", R"({"levels": [{"stages": ["row30.json"], "scheme": "Default"}]})");
    }
};

// Files that cannot be read, or are not what they should be: one line naming the file, a failure, and
// nothing written.
TEST(LevelCheckTest, BadFilesFailWithALineNamingThemAndWriteNothing) {
    OneLevel level;
    struct Case {
        std::string name;
        std::function<std::vector<std::string>()> setUp;
        std::string named; // the file the line names
    };
    const std::vector<Case> cases = {
        {"no catalogue",
         [&] {
             return std::vector<std::string>{"--catalogue", (level.folder.Path() / "none.json").string()};
         },
         "none.json"},
        {"a catalogue that names a missing stage",
         [&] {
             level.folder.Write("broken.json", R"({"levels": [{"stages": ["gone.json"]}]})");
             return std::vector<std::string>{"--catalogue", (level.folder.Path() / "broken.json").string()};
         },
         "gone.json"},
        {"solutions that are not JSON",
         [&] {
             level.folder.Write("solutions.json", "{ not json");
             return std::vector<std::string>{"--catalogue", level.catalogue.string()};
         },
         "solutions.json"},
        {"replay without solutions",
         [&] {
             std::filesystem::remove(level.solutions);
             return std::vector<std::string>{"--replay", "--catalogue", level.catalogue.string()};
         },
         "solutions.json"},
        {"a stage document that is not one",
         [&] {
             level.folder.Write("bad.json", "[1, 2]");
             return std::vector<std::string>{(level.folder.Path() / "bad.json").string()};
         },
         "bad.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> args = c.setUp();
        const std::string before = Read(level.solutions);
        const CheckRun r = Check(args);
        EXPECT_EQ(r.result, App::LevelCheck::FAILED);
        EXPECT_NE(r.err.find(c.named), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_EQ(Read(level.solutions), before);
    }
}

// The search stores throws that win; the replay wins with them, and fails naming the stage once the
// stored throw is turned off the chain.
TEST(LevelCheckTest, StoredThrowsReplayAndAThrowTurnedAwayFails) {
    OneLevel level;
    const CheckRun search = Check({"--catalogue", level.catalogue.string()});
    ASSERT_EQ(search.result, App::LevelCheck::OK) << search.err;
    const std::string stored = Read(level.solutions);
    EXPECT_NE(stored.find("\"row30.json\""), std::string::npos) << stored;
    EXPECT_NE(stored.find("\"down\": 30"), std::string::npos) << stored;

    const CheckRun replay = Check({"--replay", "--catalogue", level.catalogue.string()});
    EXPECT_EQ(replay.result, App::LevelCheck::OK) << replay.err;
    EXPECT_NE(replay.out.find("level 1 stage 1 (row30.json): won"), std::string::npos) << replay.out;

    // A drag across the table throws the ball past the row.
    level.folder.Write(
        "solutions.json",
        R"({"stages": {"row30.json": {"down": 30, "dominoes": 30, "throws": [{"drag": [0.0, 0.9]}]}}})");
    const CheckRun broken = Check({"--replay", "--catalogue", level.catalogue.string()});
    EXPECT_EQ(broken.result, App::LevelCheck::FAILED);
    EXPECT_NE(broken.err.find("level 1 stage 1 (row30.json): not won"), std::string::npos) << broken.err;
}

} // namespace
