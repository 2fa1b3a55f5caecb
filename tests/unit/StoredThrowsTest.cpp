/*
 * Checks how stored throws are read and where their file is looked for. Each case writes its text
 * to a folder, loads it while the log is captured, and compares the number of stages and the
 * warning. A file broken as a whole yields no stages, while a bad record costs only itself. The
 * path test derives the file's place from the catalogue's path alone.
 */
#include "app/StoredThrows.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using App::StoredThrows;
using App::Throw;
using TestSupport::LogCapture;
using TestSupport::TempDataFolder;

// A solutions file the aiming bot reads: what it keeps and what it says of what it leaves.
TEST(StoredThrowsTest, ReadsEveryGoodRecordAndNamesTheFileOrStageOfABadOne) {
    struct Case {
        const char* name;
        const char* text; // nullptr: no file at all
        std::size_t stages;
        const char* warning; // nullptr: nothing said
    };
    const Case cases[] = {
        {"no file", nullptr, 0, nullptr},
        {"not JSON", "{\"stages\": ", 0, "is not JSON"},
        {"no stages", R"({"levels": {}})", 0, "is not a solutions file"},
        {"stages a list", R"({"stages": []})", 0, "is not a solutions file"},
        {"a bad record among good ones",
         R"({"stages": {"a.json": {"throws": [{"drag": [0.9, -0.1], "wait": 0.4}, {"drag": [0.8, 0.2]}]},
                        "b.json": {"throws": [{"drag": [0.9]}]},
                        "c.json": {"down": 3, "throws": []}}})",
         2, "the record of b.json is not a list of throws"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // New for each case, so the one without a file cannot find an earlier case's.
        const TempDataFolder folder;
        if (c.text) folder.Write(StoredThrows::FileName, c.text);
        const LogCapture log;
        const StoredThrows stored = StoredThrows::Load(folder.Path() / StoredThrows::FileName);
        EXPECT_EQ(stored.Count(), c.stages);
        const std::vector<std::string> warnings = log.Warnings();
        if (!c.warning) {
            EXPECT_TRUE(warnings.empty());
            continue;
        }
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find((folder.Path() / StoredThrows::FileName).string()), std::string::npos)
            << warnings[0];
        EXPECT_NE(warnings[0].find(c.warning), std::string::npos) << warnings[0];
        // Only the mixed case expects two stages, so the count picks it out.
        if (c.stages == 2) {
            ASSERT_NE(stored.Of("a.json"), nullptr);
            // The second throw gives no wait, which reads as 0.
            EXPECT_EQ(*stored.Of("a.json"), (std::vector<Throw>{{0.9f, -0.1f, 0.4f}, {0.8f, 0.2f, 0.0f}}));
            ASSERT_NE(stored.Of("c.json"), nullptr);
            // An empty list is a good record and counts as a stage, unlike the refused b.json,
            // which gives nullptr.
            EXPECT_TRUE(stored.Of("c.json")->empty());
            EXPECT_EQ(stored.Of("b.json"), nullptr);
        }
    }
}

TEST(StoredThrowsTest, TheFileSitsBesideTheCatalogue) {
    EXPECT_EQ(StoredThrows::FileFor("levels/mine/catalogue.json"), "levels/mine/solutions.json");
    // A bare file name has no folder, so the current one is put in front.
    EXPECT_EQ(StoredThrows::FileFor("catalogue.json"), "./solutions.json");
    EXPECT_EQ(StoredThrows::FileFor("").filename(), "solutions.json");
}

} // namespace
