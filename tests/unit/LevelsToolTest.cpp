#include "playfield/generation/LevelsTool.h"
#include "platform/assets/ImageFile.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace {

struct Result {
    int code = 0;
    std::string out, err;
};

Result Tool(std::vector<std::string> args) {
    std::ostringstream out, err;
    Grid::LevelsTool tool(out, err);
    Result r;
    r.code = tool.Run(args);
    r.out = out.str();
    r.err = err.str();
    return r;
}

std::string Read(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A 3 x 2 picture: red top row, a transparent hole in the bottom row.
void WritePicture(const std::filesystem::path& p) {
    std::vector<std::uint8_t> px = {255, 0, 0,   255, 255, 0, 0, 255, 255, 0, 0,   255,
                                    0,   0, 255, 255, 0,   0, 0, 0,   0,   0, 255, 255};
    std::string why;
    ASSERT_TRUE(Platform::ImageFile::WritePng(p, 3, 2, px, why)) << why;
}

} // namespace

class LevelsToolTest : public ::testing::Test {
protected:
    TestSupport::TempDataFolder dir;
    std::string P(const std::string& name) const { return (dir.Path() / name).string(); }
};

TEST_F(LevelsToolTest, BadInputIsOneLineNamingTheFileAndLeavesDocumentsAlone) {
    const std::string broken = "{\"cells\":[{\"coords\":";
    const std::string withUnknown =
        R"({"cells":[],"obstacles":[{"position":{"x":0,"y":0,"z":0},"prefabName":"Gazebo"}],"tryCount":2})";
    dir.Write("broken.json", broken);
    dir.Write("wrongtype.json", R"({"cells":[{"coords":"here"}],"tryCount":1})");
    dir.Write("unknown.json", withUnknown);
    dir.Write("notapicture.png", "this is text");
    ASSERT_EQ(Tool({"curve", P("good.json"), "--points", "5,0", "0,0"}).code, 0);
    const std::string good = Read(P("good.json"));

    struct Case {
        std::vector<std::string> args;
        std::string named;     // the file the line must name
        std::string what;      // and part of what it says
        std::string untouched; // a document that must stay as it was ("" when none)
    } cases[] = {
        {{"add", P("missing.json"), "--crystal", "1,1"}, "missing.json", "no such file", ""},
        {{"add", P("broken.json"), "--crystal", "1,1"}, "broken.json", "JSON", "broken.json"},
        {{"add", P("wrongtype.json"), "--crystal", "1,1"}, "wrongtype.json", "coords", "wrongtype.json"},
        {{"format", P("wrongtype.json")}, "wrongtype.json", "coords", "wrongtype.json"},
        {{"curve", P("broken.json"), "--points", "1,0", "0,0"}, "broken.json", "", "broken.json"},
        {{"format", P("broken.json")}, "broken.json", "", "broken.json"},
        {{"preview", P("broken.json")}, "broken.json", "", "broken.json"},
        {{"preview", P("missing.json")}, "missing.json", "no such file", ""},
        {{"picture", P("good.json"), "--image", P("notapicture.png")},
         "notapicture.png",
         "picture",
         "good.json"},
        {{"picture", P("good.json"), "--image", P("nothere.png")},
         "nothere.png",
         "no such file",
         "good.json"},
        {{"add", P("good.json"), "--obstacle", "NoSuchThing"}, "good.json", "NoSuchThing", "good.json"},
        {{"format", P("unknown.json")}, "unknown.json", "Gazebo", "unknown.json"},
        {{"add", P("unknown.json"), "--crystal", "1,1"}, "unknown.json", "Gazebo", "unknown.json"},
    };
    for (const Case& c : cases) {
        const std::string before = c.untouched.empty() ? "" : Read(P(c.untouched));
        const Result r = Tool(c.args);
        const std::string label = c.args[0] + " " + c.named;
        EXPECT_NE(r.code, 0) << label;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << label << ": " << r.err;
        EXPECT_NE(r.err.find(c.named), std::string::npos) << label << ": " << r.err;
        EXPECT_NE(r.err.find(c.what), std::string::npos) << label << ": " << r.err;
        if (!c.untouched.empty()) {
            EXPECT_EQ(Read(P(c.untouched)), before) << label;
        }
    }
    EXPECT_FALSE(std::filesystem::exists(P("missing.json")));
    EXPECT_FALSE(std::filesystem::exists(P("broken.preview.png")));
    EXPECT_FALSE(std::filesystem::exists(P("good.json.tmp")));
    EXPECT_EQ(Read(P("good.json")), good);
}

TEST_F(LevelsToolTest, UsageErrorsAndHelp) {
    EXPECT_EQ(Tool({}).code, Grid::LevelsTool::BadUsage);
    EXPECT_EQ(Tool({"sculpt"}).code, Grid::LevelsTool::BadUsage);
    for (const char* command : {"curve", "picture", "add", "preview", "format"}) {
        const Result r = Tool({command, "--help"});
        EXPECT_EQ(r.code, 0) << command;
        EXPECT_NE(r.out.find(std::string("krevolt-levels ") + command), std::string::npos) << command;
    }
    const Result r = Tool({"curve", P("a.json"), "--points", "1,0", "--step", "0.5"});
    EXPECT_EQ(r.code, Grid::LevelsTool::BadUsage);
    EXPECT_FALSE(std::filesystem::exists(P("a.json")));
    EXPECT_EQ(Tool({"add", P("a.json"), "--at", "1,1"}).code, Grid::LevelsTool::BadUsage);
}

TEST_F(LevelsToolTest, PictureAddPreviewAndFormatMakeACanonicalStage) {
    WritePicture(dir.Path() / "pic.png");
    ASSERT_EQ(Tool({"picture", P("stage.json"), "--image", P("pic.png"), "--spacing", "0.6"}).code, 0);
    const std::string afterPicture = Read(P("stage.json"));
    // Five opaque pixels, so five dominoes; a second picture goes on top of them.
    EXPECT_EQ(Tool({"picture", P("stage.json"), "--image", P("pic.png"), "--origin", "3,0"}).code, 0);
    const Result add = Tool({"add", P("stage.json"), "--crystal", "-3,1", "--obstacle", "wall", "--at",
                             "-8,0", "--rotation", "20", "--guide", "10,0", "7,0", "--tries", "4"});
    ASSERT_EQ(add.code, 0) << add.err;
    const std::string doc = Read(P("stage.json"));
    EXPECT_NE(doc, afterPicture);
    EXPECT_NE(doc.find("\"prefabName\":\"Wall\""), std::string::npos);
    EXPECT_NE(doc.find("\"tryCount\":4"), std::string::npos);
    size_t cells = 0;
    for (size_t at = doc.find("\"coords\""); at != std::string::npos; at = doc.find("\"coords\"", at + 1))
        ++cells;
    EXPECT_EQ(cells, 10u);
    // What the tool writes is already canonical.
    EXPECT_EQ(Tool({"format", P("stage.json"), "--check"}).code, 0);
    EXPECT_EQ(Read(P("stage.json")), doc);

    const Result preview = Tool({"preview", P("stage.json"), "--out", P("stage.png")});
    ASSERT_EQ(preview.code, 0) << preview.err;
    std::string why;
    const auto image = Platform::ImageFile::Read(P("stage.png"), why);
    ASSERT_TRUE(image) << why;
    // The default table (24 wide) at 24 pixels a unit with a margin of 0.75 on each side.
    EXPECT_EQ(image->width, static_cast<int>((24.0f + 1.5f) * 24.0f));
    // The ball stands white near the +x end on the middle line.
    const int bx = static_cast<int>((12.0f - 1.55561f + 12.75f) * 24.0f), by = image->height / 2;
    const std::uint8_t* px = &image->rgba[(static_cast<size_t>(by) * image->width + bx) * 4];
    EXPECT_GT(px[0], 230);
    EXPECT_GT(px[1], 230);
    EXPECT_GT(px[2], 230);

    ASSERT_EQ(
        Tool({"preview", "--sheet", P("sheet.png"), P("stage.json"), P("stage.json"), P("stage.json")}).code,
        0);
    const auto sheet = Platform::ImageFile::Read(P("sheet.png"), why);
    ASSERT_TRUE(sheet) << why;
    EXPECT_GT(sheet->width, 2 * image->width);
    EXPECT_GT(sheet->height, 2 * image->height);
}

TEST_F(LevelsToolTest, FormatRewritesALooseDocumentOnce) {
    dir.Write("loose.json", R"({ "tryCount": 2, "cells": [ {"coords": {"x": 1, "y": 2}, "angle": 45} ] })");
    const Result check = Tool({"format", P("loose.json"), "--check"});
    EXPECT_EQ(check.code, 1);
    EXPECT_NE(check.out.find("loose.json"), std::string::npos);
    ASSERT_EQ(Tool({"format", P("loose.json")}).code, 0);
    const std::string canonical = Read(P("loose.json"));
    EXPECT_EQ(canonical.rfind("{\"cells\":[{\"coords\":{\"x\":1.0,\"y\":2.0,\"z\":0.0}", 0), 0u) << canonical;
    EXPECT_NE(canonical.find("\"tablePrefab\":\"TableMain\""), std::string::npos);
    EXPECT_EQ(Tool({"format", P("loose.json"), "--check"}).code, 0);
    EXPECT_EQ(Read(P("loose.json")), canonical);
}
