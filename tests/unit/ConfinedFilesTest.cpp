#include "levels/LevelCatalogue.h"
#include "platform/assets/AssetPaths.h"
#include "platform/assets/RegularFile.h"
#include "platform/services/liveops/LiveOpsEndpoint.h"
#include "playfield/generation/LevelsTool.h"
#include "support/TempDataFolder.h"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>

namespace {
using Platform::RegularFile;
using TestSupport::LogCapture;
using TestSupport::TempDataFolder;
namespace fs = std::filesystem;

constexpr const char* STAGE = R"({"cells":[{"coords":{"x":0.0,"y":-1.1,"z":0.0},"angle":0.0}]})";

// Files that are no regular file are refused at once, naming what they are; nothing blocks on a FIFO
// with no writer, and an endless device is never read.
TEST(ConfinedFilesTest, OnlyRegularFilesWithinTheLimitAreRead) {
    const TempDataFolder folder;
    folder.Write("small.json", "{}");
    folder.Write("big.json", std::string(2000, ' '));
    ASSERT_EQ(::mkfifo((folder.Path() / "pipe").c_str(), 0600), 0);
    fs::create_directory(folder.Path() / "sub");
    struct Case {
        fs::path file;
        std::size_t limit;
        const char* problem; // empty: read
    };
    const Case cases[] = {
        {folder.Path() / "small.json", RegularFile::MAX_DOCUMENT_BYTES, ""},
        {folder.Path() / "big.json", 1000, "is larger than 1000 bytes (2000 bytes)"},
        {folder.Path() / "pipe", RegularFile::MAX_DOCUMENT_BYTES, "is a FIFO, not a regular file"},
        {"/dev/zero", RegularFile::MAX_DOCUMENT_BYTES, "is a device, not a regular file"},
        {folder.Path() / "sub", RegularFile::MAX_DOCUMENT_BYTES, "is a folder, not a file"},
        {folder.Path() / "absent.json", RegularFile::MAX_DOCUMENT_BYTES, "no such file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.string());
        const auto start = std::chrono::steady_clock::now();
        const RegularFile::Result read = RegularFile::Read(c.file, c.limit);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
        EXPECT_EQ(read.problem, c.problem);
        EXPECT_EQ(read.text.has_value(), std::string(c.problem).empty());
    }
    // The game's own reader (--stage, the settings files) warns with the file's name.
    const LogCapture log;
    EXPECT_FALSE(Platform::AssetPaths::ReadText(folder.Path() / "pipe"));
    EXPECT_EQ(log.Warnings({"pipe: is a FIFO, not a regular file"}).size(), 1u);
}

TEST(ConfinedFilesTest, NamesStayInsideTheirFolder) {
    const TempDataFolder outside;
    const TempDataFolder folder;
    fs::create_directory(folder.Path() / "sub");
    folder.Write("sub/a.json", "{}");
    fs::create_symlink(outside.Path(), folder.Path() / "away");
    fs::create_symlink(folder.Path() / "sub", folder.Path() / "near");
    struct Case {
        const char* name;
        bool inside;
    };
    const Case cases[] = {
        {"a.json", true},
        {"sub/a.json", true},
        {"sub/../a.json", true},
        {"near/a.json", true},
        {"../a.json", false},
        {"sub/../../a.json", false},
        {"/etc/passwd", false},
        {"away/a.json", false},
        {"", false},
        {"/proc/self/mem", false},
        {"sub/../../../etc/passwd", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string problem;
        const auto path = RegularFile::Inside(folder.Path(), c.name, problem);
        EXPECT_EQ(path.has_value(), c.inside) << problem;
        EXPECT_EQ(problem.empty(), c.inside);
    }
}

// A catalogue's stages are files of its folder: one that names a file outside it, by "../", an
// absolute path or a link, is left out with a warning instead of being played.
TEST(ConfinedFilesTest, CatalogueStagesOutsideItsFolderAreLeftOut) {
    const TempDataFolder root;
    fs::create_directory(root.Path() / "levels");
    root.Write("outside.json", STAGE);
    root.Write("levels/inside.json", STAGE);
    fs::create_symlink(root.Path() / "outside.json", root.Path() / "levels" / "link.json");
    ::mkfifo((root.Path() / "levels" / "pipe.json").c_str(), 0600);
    const std::string catalogue =
        R"({"levels":[{"stages":["inside.json"]},{"stages":["../outside.json"]},{"stages":[")" +
        (root.Path() / "outside.json").string() +
        R"("]},{"stages":["link.json"]},{"stages":["pipe.json"]},{"stages":["/dev/zero"]}]})";
    const LogCapture log;
    const auto levels = Levels::LevelCatalogue::Parse(catalogue, root.Path() / "levels" / "catalogue.json");
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_EQ(levels[0].stageFiles, std::vector<std::string>{"inside.json"});
    EXPECT_EQ(log.Warnings({"levels[1]: stage \"../outside.json\" is a path that leads out of"}).size(), 1u);
    EXPECT_EQ(log.Warnings({"levels[2]: stage", "is an absolute path"}).size(), 1u);
    EXPECT_EQ(log.Warnings({"levels[3]: stage \"link.json\" is a link that leads out of"}).size(), 1u);
    EXPECT_EQ(log.Warnings({"levels[4]: stage", "pipe.json cannot be read (is a FIFO"}).size(), 1u);
    EXPECT_EQ(log.Warnings({"levels[5]: stage \"/dev/zero\" is an absolute path"}).size(), 1u);
}

// The level tool refuses a FIFO or a device as a document instead of waiting on it or reading for ever.
TEST(ConfinedFilesTest, LevelToolRefusesFilesThatAreNoDocuments) {
    const TempDataFolder folder;
    const fs::path pipe = folder.Path() / "pipe.json";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    for (const std::string& file : {pipe.string(), std::string("/dev/zero")}) {
        SCOPED_TRACE(file);
        std::ostringstream out, err;
        Playfield::Generation::LevelsTool tool(out, err);
        EXPECT_NE(tool.Run({"format", file, "--check"}), 0);
        EXPECT_NE(err.str().find(file + ": is a "), std::string::npos) << err.str();
    }
}

// The device id's file is read only when it is a regular file of a short line: a FIFO in its place
// neither blocks the start nor keeps the game from a fresh id.
TEST(ConfinedFilesTest, TheDeviceIdIsReadFromARegularFileOnly) {
    TempDataFolder data;
    const fs::path file = data.Path() / "device-id";
    ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
    LogCapture log;
    const std::string id = Platform::LiveOps::LoadOrCreateDeviceId(file);
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(log.Warnings({"device-id cannot be read", "a new one is made"}).size(), 1u);
    EXPECT_EQ(Platform::LiveOps::LoadOrCreateDeviceId(file), id) << "kept in a regular file now";
}

} // namespace
