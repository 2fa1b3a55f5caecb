/*
 * Runs the level checker as a command line would and judges it by its result code, the text on its
 * two streams and the solutions.json left beside the catalogue. Without --replay the checker
 * searches for winning throws and stores them; with it, it plays the stored ones. Each test works
 * in a temporary folder holding copies of real stage documents and a small catalogue. Between runs
 * the tests swap in broken files, a losing throw or a bad level range, then compare what was
 * reported and stored.
 */
#include "app/LevelCheck.h"
#include "platform/assets/AssetPaths.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using TestSupport::TempDataFolder;

// A file that cannot be opened reads as an empty string, so comparing two reads also covers a
// solutions.json that is absent before and after a run.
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

// Each call builds a new LevelCheck over its own streams, so text from one run cannot satisfy an
// expectation on the next; the tests carry results between runs through the files on disk.
CheckRun Check(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    App::LevelCheck check(out, err);
    const int result = check.Run(args);
    return {result, out.str(), err.str()};
}

// A catalogue of one level over the game's thirty-domino row.
struct OneLevel {
    // Must stay ahead of the two paths: members are initialised in declaration order, and both
    // paths are built from the folder.
    TempDataFolder folder;
    std::filesystem::path catalogue = folder.Path() / "catalogue.json";
    std::filesystem::path solutions = folder.Path() / "solutions.json";
    OneLevel() {
        // The stage is copied next to the catalogue, which names it by bare file name. No
        // solutions.json is written here, so a test starts without stored throws.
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
        // A function rather than ready arguments, because the cases share one folder and several
        // rewrite the same solutions.json: each has to prepare its files just before its own run.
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
        {"a record whose count of fallen dominoes is not one",
         [&] {
             level.folder.Write(
                 "solutions.json",
                 R"({"stages": {"row30.json": {"down": "all", "throws": [{"drag": [0.9, 0.0]}]}}})");
             return std::vector<std::string>{"--catalogue", level.catalogue.string()};
         },
         "solutions.json"},
        {"a drag too large for a float",
         [&] {
             // 1e300 fits a double but lies far above the largest float, about 3.4e38, so the
             // number parses and must be refused by its range.
             level.folder.Write("solutions.json",
                                R"({"stages": {"row30.json": {"throws": [{"drag": [1e300, 0.0]}]}}})");
             return std::vector<std::string>{"--catalogue", level.catalogue.string()};
         },
         "solutions.json"},
        {"replay without solutions",
         [&] {
             // The cases before this one leave a solutions.json in the shared folder.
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
        // The set-up has to run before the snapshot is taken, since it may itself rewrite or
        // remove solutions.json; the last expectation is about changes made by the checker alone.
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
    // The search must have felled the whole row. The match is on raw text, so the space after the
    // colon matters.
    EXPECT_NE(stored.find("\"down\": 30"), std::string::npos) << stored;

    const CheckRun replay = Check({"--replay", "--catalogue", level.catalogue.string()});
    EXPECT_EQ(replay.result, App::LevelCheck::OK) << replay.err;
    EXPECT_NE(replay.out.find("level 1 stage 1 (row30.json): won"), std::string::npos) << replay.out;

    // A drag across the table throws the ball past the row.
    level.folder.Write(
        "solutions.json",
        R"({"stages": {"row30.json": {"down": 30, "dominoes": 30, "throws": [{"drag": [0.0, 0.9]}]}}})");
    // The record still claims 30 dominoes down out of 30, so only playing the throw can show that
    // it no longer wins.
    const CheckRun broken = Check({"--replay", "--catalogue", level.catalogue.string()});
    EXPECT_EQ(broken.result, App::LevelCheck::FAILED);
    EXPECT_NE(broken.err.find("level 1 stage 1 (row30.json): not won"), std::string::npos) << broken.err;
}

// --levels names levels of the catalogue, counted from 1: anything else is refused before anything is
// played or written.
TEST(LevelCheckTest, LevelsOutsideTheCatalogueOrMalformedAreRefused) {
    OneLevel level;
    const std::string catalogue = level.catalogue.string();
    const std::string document = (level.folder.Path() / "row30.json").string();
    struct Case {
        std::vector<std::string> args;
        int result;
    };
    // 0 lies below the first level, 2-1 runs backwards, 1- lacks its end, and a stage document
    // given without a catalogue has no levels to pick from: all usage errors. The range 2-3 is
    // well formed and fails only against this catalogue of one level, hence the different result.
    const std::vector<Case> cases = {
        {{"--catalogue", catalogue, "--levels", "0"}, App::LevelCheck::BAD_USAGE},
        {{"--catalogue", catalogue, "--levels", "2-1"}, App::LevelCheck::BAD_USAGE},
        {{"--catalogue", catalogue, "--levels", "one"}, App::LevelCheck::BAD_USAGE},
        {{"--catalogue", catalogue, "--levels", "1-"}, App::LevelCheck::BAD_USAGE},
        {{"--catalogue", catalogue, "--levels"}, App::LevelCheck::BAD_USAGE},
        {{"--levels", "1", document}, App::LevelCheck::BAD_USAGE},
        {{"--replay", "--catalogue", catalogue, "--levels", "2-3"}, App::LevelCheck::FAILED},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const std::string& a : c.args)
            line += a + " ";
        SCOPED_TRACE(line);
        const CheckRun r = Check(c.args);
        EXPECT_EQ(r.result, c.result) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        if (c.result == App::LevelCheck::FAILED) {
            // The first missing level of 2-3 is the one named. This replay also has no
            // solutions.json, yet its single line must be about the level.
            EXPECT_NE(r.err.find("has no level 2"), std::string::npos) << r.err;
        }
        EXPECT_FALSE(std::filesystem::exists(level.solutions));
    }
}

// The check of some levels plays and stores only theirs; the records of the others stay as they were,
// and are not played (the tests replay the catalogue level by level).
TEST(LevelCheckTest, LevelsCheckOnlyTheirStagesAndKeepTheOthersRecords) {
    TempDataFolder folder;
    for (const char* stage : {"row20.json", "row30.json"})
        folder.Write(stage, Read(Platform::AssetPaths::Resolve(std::string("levels/") + stage)));
    folder.Write("catalogue.json", R"({"levels": [{"stages": ["row30.json"]}, {"stages": ["row20.json"]}]})");
    const std::string catalogue = (folder.Path() / "catalogue.json").string();
    // A drag across the table throws the ball past the row: level 1 fails whenever it is played.
    const std::string missed = R"({"down": 30, "dominoes": 30, "throws": [{"drag": [0.0, 0.9]}]})";
    // Level 1 gets a losing record on purpose: a limited run that played it by mistake would
    // report it or replace it, and the expectations below would show that.
    folder.Write("solutions.json", R"({"stages": {"row30.json": )" + missed + "}}");

    const CheckRun search = Check({"--catalogue", catalogue, "--levels", "2"});
    ASSERT_EQ(search.result, App::LevelCheck::OK) << search.err;
    EXPECT_NE(search.out.find("level 2 stage 1 (row20.json): won"), std::string::npos) << search.out;
    EXPECT_EQ(search.out.find("level 1"), std::string::npos) << search.out;
    const auto stored = nlohmann::json::parse(Read(folder.Path() / "solutions.json"));
    EXPECT_EQ(stored["stages"]["row30.json"], nlohmann::json::parse(missed));
    EXPECT_EQ(stored["stages"]["row20.json"]["down"], 20);

    const CheckRun second = Check({"--replay", "--catalogue", catalogue, "--levels", "2-2"});
    EXPECT_EQ(second.result, App::LevelCheck::OK) << second.err;
    EXPECT_NE(second.out.find("replayed 1 stages: 0 failed"), std::string::npos) << second.out;
    // Without --levels the losing record is played too. Its failure decides the result but must
    // not stop level 2 from being played and reported as won.
    const CheckRun all = Check({"--replay", "--catalogue", catalogue});
    EXPECT_EQ(all.result, App::LevelCheck::FAILED);
    EXPECT_NE(all.err.find("level 1 stage 1 (row30.json): not won"), std::string::npos) << all.err;
    EXPECT_NE(all.out.find("level 2 stage 1 (row20.json): won"), std::string::npos) << all.out;
}

} // namespace
