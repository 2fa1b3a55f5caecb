/*
 * Checks on a real file system that replacing a file keeps the old contents until the new ones are
 * complete. WriteReplacing writes to a second file beside the target and then renames it over the
 * target. One test watches the target from the stage callback; the other blocks single steps and
 * checks the reported step and what is left on disk. The disk-full case needs /dev/full, which
 * Linux provides.
 */
#include "platform/assets/ReplacedFile.h"

#include "support/TempDataFolder.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {
namespace fs = std::filesystem;
using Platform::ReplaceOptions;
using Platform::ReplaceStage;
using Platform::ReplaceStep;
using Platform::WriteReplacing;

// Reads the bytes unchanged; a file that cannot be opened gives an empty string.
std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The old text stays readable at every stage before the rename, the new one from it on.
TEST(ReplacedFileTest, TheFileIsOldUntilTheRenameAndNewFromIt) {
    TestSupport::TempDataFolder folder;
    const fs::path file = folder.Path() / "made" / "file.txt";
    ASSERT_FALSE(WriteReplacing(file, "old").error); // the folder is made
    std::vector<std::string> seen;
    ReplaceOptions options;
    options.sync = true;
    options.mode = 0600;
    // Runs inside WriteReplacing, so it records what another reader would find in the target at
    // each stage.
    options.onStage = [&](ReplaceStage stage) {
        seen.push_back(std::to_string(static_cast<int>(stage)) + ":" + ReadText(file));
    };
    const Platform::ReplaceResult result = WriteReplacing(file, "new text", options);
    EXPECT_FALSE(result.error);
    EXPECT_FALSE(result.folderError);
    EXPECT_EQ(seen, (std::vector<std::string>{"0:old", "1:old", "2:new text"}));
    EXPECT_EQ(ReadText(file), "new text");
    EXPECT_FALSE(fs::exists(Platform::AsideOf(file)));

    // A mode applies to a file made new; the umask can only take bits away.
    fs::remove(file);
    // The file was removed just before, so the mode cannot have been taken over from an older one.
    ASSERT_FALSE(WriteReplacing(file, "private", options).error);
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    // The mask drops the file type bits and leaves the permissions.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // The aside file's name can be chosen.
    options.asideSuffix = ".part";
    bool asideSeen = false;
    options.onStage = [&](ReplaceStage stage) {
        // At this stage the rename has not happened yet, so the second file must still exist under
        // its chosen name.
        if (stage == ReplaceStage::Written) asideSeen = fs::exists(Platform::AsideOf(file, ".part"));
    };
    ASSERT_FALSE(WriteReplacing(file, "parted", options).error);
    EXPECT_TRUE(asideSeen);
    EXPECT_EQ(ReadText(file), "parted");
}

TEST(ReplacedFileTest, AFailureSaysWhereKeepsTheOldFileAndLeavesNothingAside) {
    TestSupport::TempDataFolder folder;
    const fs::path file = folder.Path() / "file.txt";
    const fs::path aside = Platform::AsideOf(file);
    struct Case {
        const char* name;
        // Puts the obstacle in place; step names where the replacement must then fail.
        std::function<void()> block;
        ReplaceStep step;
    };
    const std::vector<Case> cases = {
        {"the aside file is a folder", [&] { fs::create_directories(aside / "in-the-way"); },
         ReplaceStep::Create},
        // Every write to it fails with ENOSPC.
        {"a full disk", [&] { fs::create_symlink("/dev/full", aside); }, ReplaceStep::Write},
        {"the file is a folder", [&] { fs::create_directories(file / "in-the-way"); }, ReplaceStep::Rename},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Earlier cases leave their obstacles behind, so both paths are cleared before each one.
        fs::remove_all(file);
        fs::remove_all(aside);
        folder.Write("file.txt", "old");
        // This case needs a folder at the target's path, which cannot be made while a file stands
        // there.
        if (c.step == ReplaceStep::Rename) fs::remove(file);
        c.block();
        ReplaceOptions options;
        options.sync = true;
        const Platform::ReplaceResult result = WriteReplacing(file, "new", options);
        EXPECT_TRUE(result.error);
        EXPECT_EQ(result.step, c.step);
        if (c.step == ReplaceStep::Rename) {
            // A file cannot be renamed over a folder, so the folder and its contents must survive.
            EXPECT_TRUE(fs::exists(file / "in-the-way"));
        } else {
            EXPECT_EQ(ReadText(file), "old");
        }
        // In the Create case the obstacle itself occupies this path, so it is expected to remain.
        if (c.step != ReplaceStep::Create) {
            // symlink_status looks at the link itself and not at its target, so a leftover link is
            // noticed.
            EXPECT_FALSE(fs::exists(fs::symlink_status(aside)));
        }
    }

    // A folder that is not to be made.
    ReplaceOptions noFolder;
    noFolder.makeFolder = false;
    const fs::path elsewhere = folder.Path() / "missing" / "file.txt";
    const Platform::ReplaceResult missing = WriteReplacing(elsewhere, "new", noFolder);
    EXPECT_TRUE(missing.error);
    EXPECT_EQ(missing.step, ReplaceStep::Create);
    // The failure must not have created the parent folder either.
    EXPECT_FALSE(fs::exists(elsewhere.parent_path()));
}

} // namespace
