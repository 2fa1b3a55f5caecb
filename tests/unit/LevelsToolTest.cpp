/*
 * Drives the level tool through its command line, as a user would, and judges it by exit code,
 * printed text and the files it leaves. Tool runs one command and captures both output streams; P
 * turns a short name into a path in the test's folder, and Read fetches a file's bytes for
 * comparison. Since each run builds a new tool object, state passes from one command to the next
 * through files, so a test has to write or generate a document before a later step can use it.
 * Refused commands are checked for leaving files as they were, accepted ones for writing text that
 * "format --check" passes unchanged.
 */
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

// The streams must exist before the tool, which gets them by its constructor, and their text is
// copied out after Run has finished. Run's exit code is kept next to them, so a test can print err
// when a code is not the expected one.
Result Tool(std::vector<std::string> args) {
    std::ostringstream out, err;
    Playfield::Generation::LevelsTool tool(out, err);
    Result r;
    r.code = tool.Run(args);
    r.out = out.str();
    r.err = err.str();
    return r;
}

// Binary mode keeps line endings as they are on disk, so equal strings mean equal bytes. A file
// that cannot be opened gives an empty string and no error.
std::string Read(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A 3 x 2 picture: red top row, a transparent hole in the bottom row.
void WritePicture(const std::filesystem::path& p) {
    // Four bytes a pixel, red, green, blue, alpha, row by row: 3 x 2 x 4 = 24 values. The fifth
    // pixel has alpha 0, which leaves five opaque ones.
    std::vector<std::uint8_t> px = {255, 0, 0,   255, 255, 0, 0, 255, 255, 0, 0,   255,
                                    0,   0, 255, 255, 0,   0, 0, 0,   0,   0, 255, 255};
    std::string why;
    ASSERT_TRUE(Platform::ImageFile::WritePng(p, 3, 2, px, why)) << why;
}

} // namespace

// GoogleTest makes a new fixture object for each test, so names such as a.json or stage.json can
// be used again in another test.
class LevelsToolTest : public ::testing::Test {
protected:
    TestSupport::TempDataFolder dir;
    std::string P(const std::string& name) const { return (dir.Path() / name).string(); }
};

TEST_F(LevelsToolTest, BadInputIsOneLineNamingTheFileAndLeavesDocumentsAlone) {
    // Cut off right after a key, so it fails as JSON, while wrongtype.json below parses and fails
    // only on the type of its coords.
    const std::string broken = "{\"cells\":[{\"coords\":";
    const std::string withUnknown =
        R"({"cells":[],"obstacles":[{"position":{"x":0,"y":0,"z":0},"prefabName":"Gazebo"}],"tryCount":2})";
    dir.Write("broken.json", broken);
    dir.Write("wrongtype.json", R"({"cells":[{"coords":"here"}],"tryCount":1})");
    dir.Write("unknown.json", withUnknown);
    dir.Write("notapicture.png", "this is text");
    // The picture and obstacle cases need a document that reads well, so that the image or the
    // obstacle name is the only thing wrong with them. Its bytes are kept for the last check of
    // the test.
    ASSERT_EQ(Tool({"curve", P("good.json"), "--points", "5,0", "0,0"}).code, 0);
    const std::string good = Read(P("good.json"));

    struct Case {
        std::vector<std::string> args;
        std::string named;     // the file the line must name
        // An empty text is found at position 0 of any string, so cases that leave this empty check
        // only the exit code, the single line and the file name.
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
        // Must be read before the tool runs, or the comparison below would hold even for a
        // document that had been changed.
        const std::string before = c.untouched.empty() ? "" : Read(P(c.untouched));
        const Result r = Tool(c.args);
        const std::string label = c.args[0] + " " + c.named;
        EXPECT_NE(r.code, 0) << label;
        // Counting line ends asks for exactly one finished line: a second message, or a message
        // without its newline, fails.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << label << ": " << r.err;
        EXPECT_NE(r.err.find(c.named), std::string::npos) << label << ": " << r.err;
        EXPECT_NE(r.err.find(c.what), std::string::npos) << label << ": " << r.err;
        if (!c.untouched.empty()) {
            EXPECT_EQ(Read(P(c.untouched)), before) << label;
        }
    }
    // A refused command must not leave a new file behind either: no empty document from add, no
    // picture from preview, no temporary file next to good.json.
    EXPECT_FALSE(std::filesystem::exists(P("missing.json")));
    EXPECT_FALSE(std::filesystem::exists(P("broken.preview.png")));
    EXPECT_FALSE(std::filesystem::exists(P("good.json.tmp")));
    EXPECT_EQ(Read(P("good.json")), good);
}

TEST_F(LevelsToolTest, UsageErrorsAndHelp) {
    EXPECT_EQ(Tool({}).code, Playfield::Generation::LevelsTool::BAD_USAGE);
    EXPECT_EQ(Tool({"sculpt"}).code, Playfield::Generation::LevelsTool::BAD_USAGE);
    // Help is a success: exit code 0, with the text on the normal output and not among the errors.
    for (const char* command : {"curve", "picture", "add", "preview", "format"}) {
        const Result r = Tool({command, "--help"});
        EXPECT_EQ(r.code, 0) << command;
        EXPECT_NE(r.out.find(std::string("krevolt-levels ") + command), std::string::npos) << command;
    }
    // Only one point is given, whereas the curves that succeed in these tests have at least two.
    // The refusal has to come before a.json is created.
    const Result r = Tool({"curve", P("a.json"), "--points", "1,0", "--step", "0.5"});
    EXPECT_EQ(r.code, Playfield::Generation::LevelsTool::BAD_USAGE);
    EXPECT_FALSE(std::filesystem::exists(P("a.json")));
    // Here --at follows no --obstacle; in the stage test below it comes after the piece it places.
    EXPECT_EQ(Tool({"add", P("a.json"), "--at", "1,1"}).code, Playfield::Generation::LevelsTool::BAD_USAGE);
}

TEST_F(LevelsToolTest, PictureAddPreviewAndFormatMakeACanonicalStage) {
    WritePicture(dir.Path() / "pic.png");
    // stage.json does not exist yet, so this first picture command creates the document that the
    // later commands add to.
    ASSERT_EQ(Tool({"picture", P("stage.json"), "--image", P("pic.png"), "--spacing", "0.6"}).code, 0);
    const std::string afterPicture = Read(P("stage.json"));
    // Five opaque pixels, so five dominoes; a second picture goes on top of them.
    EXPECT_EQ(Tool({"picture", P("stage.json"), "--image", P("pic.png"), "--origin", "3,0"}).code, 0);
    const Result add = Tool({"add", P("stage.json"), "--crystal", "-3,1", "--obstacle", "wall", "--at",
                             "-8,0", "--rotation", "20", "--guide", "10,0", "7,0", "--tries", "4",
                             // The pieces that act in play are placed by name too.
                             "--obstacle", "key", "--at", "-5,1", "--obstacle", "Bomb", "--obstacle",
                             "MovingWall", "--obstacle", "MediumCameraMover", "--scale", "2,2,8"});
    ASSERT_EQ(add.code, 0) << add.err;
    const std::string doc = Read(P("stage.json"));
    EXPECT_NE(doc, afterPicture);
    // The search is case-sensitive, so "wall" and "key" as typed above must have been turned into
    // the catalogue spelling "Wall" and "Key".
    for (const char* name : {"Wall", "Key", "Bomb", "MovingWall", "MediumCameraMover"})
        EXPECT_NE(doc.find(std::string("\"prefabName\":\"") + name + "\""), std::string::npos) << name;
    EXPECT_NE(doc.find("\"tryCount\":4"), std::string::npos);
    size_t cells = 0;
    // Counts one "coords" key per domino. Starting at + 1 steps past the last match, without which
    // the loop would find the same key forever. Two pictures of five opaque pixels give 10, so the
    // crystal and obstacles must not add to the count.
    for (size_t at = doc.find("\"coords\""); at != std::string::npos; at = doc.find("\"coords\"", at + 1))
        ++cells;
    EXPECT_EQ(cells, 10u);
    // What the tool writes is already canonical.
    EXPECT_EQ(Tool({"format", P("stage.json"), "--check"}).code, 0);
    // With --check the command only reports, so the document must still hold the same bytes.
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
    // Pixels lie row after row with four bytes each, so the offset is (row x width + column) x 4.
    const std::uint8_t* px = &image->rgba[(static_cast<size_t>(by) * image->width + bx) * 4];
    EXPECT_GT(px[0], 230);
    EXPECT_GT(px[1], 230);
    EXPECT_GT(px[2], 230);

    ASSERT_EQ(
        Tool({"preview", "--sheet", P("sheet.png"), P("stage.json"), P("stage.json"), P("stage.json")}).code,
        0);
    const auto sheet = Platform::ImageFile::Read(P("sheet.png"), why);
    ASSERT_TRUE(sheet) << why;
    // Three stages must not simply stand in one row or one column: with pictures 612 wide the
    // sheet has to exceed 1224, and its height two pictures as well.
    EXPECT_GT(sheet->width, 2 * image->width);
    EXPECT_GT(sheet->height, 2 * image->height);
}

TEST_F(LevelsToolTest, FormatRewritesALooseDocumentOnce) {
    // Loose in several ways at once: extra blanks, tryCount ahead of cells, whole numbers, and no
    // z or table name.
    dir.Write("loose.json", R"({ "tryCount": 2, "cells": [ {"coords": {"x": 1, "y": 2}, "angle": 45} ] })");
    // A document that is not canonical gives code 1 under --check, and its name goes to the normal
    // output, not to the errors.
    const Result check = Tool({"format", P("loose.json"), "--check"});
    EXPECT_EQ(check.code, 1);
    EXPECT_NE(check.out.find("loose.json"), std::string::npos);
    ASSERT_EQ(Tool({"format", P("loose.json")}).code, 0);
    const std::string canonical = Read(P("loose.json"));
    // rfind with position 0 can match only at the very start, so this is a prefix test. It shows
    // cells moved to the front, 1 written as 1.0 and the absent z filled in as 0.0.
    EXPECT_EQ(canonical.rfind("{\"cells\":[{\"coords\":{\"x\":1.0,\"y\":2.0,\"z\":0.0}", 0), 0u) << canonical;
    EXPECT_NE(canonical.find("\"tablePrefab\":\"TableMain\""), std::string::npos);
    EXPECT_EQ(Tool({"format", P("loose.json"), "--check"}).code, 0);
    EXPECT_EQ(Read(P("loose.json")), canonical);
}

TEST_F(LevelsToolTest, CurvesAtAnyAngleAreCanonicalAndStayPut) {
    // Dominoes turned to odd angles: reading the turn back from its quaternion differs in the last
    // bits, which must not make a document change each time it is read and written again.
    ASSERT_EQ(Tool({"curve", P("s.json"), "--points", "6,0", "3,1.3", "0,-0.7", "-4,2.1"}).code, 0);
    const std::string written = Read(P("s.json"));
    // Several rounds, because a drift in the last bits might show only after repeated reading and
    // writing. The final text is compared with what curve first wrote.
    for (int round = 0; round < 3; ++round) {
        const Result check = Tool({"format", P("s.json"), "--check"});
        EXPECT_EQ(check.code, 0) << "round " << round << ": " << check.out;
        ASSERT_EQ(Tool({"format", P("s.json")}).code, 0);
    }
    EXPECT_EQ(Read(P("s.json")), written);
}

TEST_F(LevelsToolTest, ACurveCloserThanADominoIsWrittenAsAskedWithAWarning) {
    // Each domino stands inside dozens of others: the editor's world keeps no pairs for them.
    const Result tight =
        Tool({"curve", P("tight.json"), "--points", "-3,0", "0,1", "3,0", "--step", "0.004"});
    ASSERT_EQ(tight.code, 0) << tight.err;
    EXPECT_NE(tight.err.find("below a domino's thickness (0.15)"), std::string::npos) << tight.err;
    // The count is read from the tool's own message: stoul starts after the first ": " and stops
    // at the first character that is no digit. It is then held against the dominoes found in the
    // file.
    const std::size_t laid = std::stoul(tight.out.substr(tight.out.find(": ") + 2));
    EXPECT_GT(laid, 1500u);
    const std::string text = Read(P("tight.json"));
    std::size_t written = 0;
    for (std::size_t at = text.find("\"coords\""); at != std::string::npos;
         at = text.find("\"coords\"", at + 1))
        ++written;
    EXPECT_EQ(written, laid) << "every domino written";
    // A step of 0.3 is twice the thickness of 0.15, so no warning is due and the error output must
    // be completely empty.
    const Result spaced =
        Tool({"curve", P("spaced.json"), "--points", "-3,0", "0,1", "3,0", "--step", "0.3"});
    ASSERT_EQ(spaced.code, 0);
    EXPECT_EQ(spaced.err, "");
    EXPECT_EQ(Tool({"format", P("tight.json"), "--check"}).code, 0);
}

TEST_F(LevelsToolTest, CatalogueSheetHasARowPerLevel) {
    ASSERT_EQ(Tool({"curve", P("a.json"), "--points", "6,0", "0,0"}).code, 0);
    ASSERT_EQ(Tool({"curve", P("b.json"), "--points", "6,1", "0,-1"}).code, 0);
    // The second level has two stages and is the bonus one. The third lists a stage that does not
    // exist, and the sheet must still succeed, unlike a preview of a missing file by itself.
    dir.Write("catalogue.json", R"({"levels":[{"stages":["a.json"],"scheme":"Default"},)"
                                R"({"stages":["a.json","b.json"],"scheme":"Mint","isBonusLevel":true},)"
                                R"({"stages":["b.json","missing.json"],"scheme":"Night"}]})");
    std::string why;
    // Each call writes the same sheet.png again, so the picture is read back into memory before
    // the next call replaces it. Without a range the sheet covers the whole catalogue.
    auto sheetOf = [&](const std::vector<std::string>& range) {
        std::vector<std::string> args = {"preview", "--sheet", P("sheet.png"), "--catalogue",
                                         P("catalogue.json")};
        args.insert(args.end(), range.begin(), range.end());
        const Result r = Tool(args);
        EXPECT_EQ(r.code, 0) << r.err;
        return Platform::ImageFile::Read(P("sheet.png"), why);
    };
    const auto all = sheetOf({});
    ASSERT_TRUE(all) << why;
    const auto two = sheetOf({"--levels", "1-2"});
    ASSERT_TRUE(two) << why;
    const auto one = sheetOf({"--levels", "2"});
    ASSERT_TRUE(one) << why;
    // Rows of equal height, as wide as the level with the most stages shown.
    EXPECT_GT(two->height, one->height);
    // Three rows less two must equal two rows less one, which cancels whatever height the sheet
    // has besides its rows.
    EXPECT_EQ(all->height - two->height, two->height - one->height);
    EXPECT_EQ(all->width, one->width) << "no level has more stages than the second";
    // The bonus level's row is set off in gold: somewhere on its title band the red channel is high.
    bool gold = false;
    // This sheet shows level 2 alone, so its title band lies at the top and the first 40 pixel
    // rows are enough. Both loops end at the first match.
    for (int x = 0; x < one->width && !gold; ++x)
        for (int y = 0; y < 40 && !gold; ++y) {
            const std::uint8_t* px = &one->rgba[(static_cast<size_t>(y) * one->width + x) * 4];
            // High red and green with low blue. White text fails on its blue value, and plain red
            // on its green.
            gold = px[0] > 200 && px[1] > 150 && px[2] < 120;
        }
    EXPECT_TRUE(gold);

    // A start below 1, a range running backwards, a word, and a number beyond the three levels.
    // Each must give an error text and leave no sheet.
    for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{
             {"--levels", "0-2"}, {"--levels", "3-1"}, {"--levels", "x"}, {"--levels", "9"}}) {
        std::vector<std::string> args = {"preview", "--sheet", P("bad.png"), "--catalogue",
                                         P("catalogue.json")};
        args.insert(args.end(), bad.begin(), bad.end());
        const Result r = Tool(args);
        EXPECT_NE(r.code, 0) << bad[1];
        EXPECT_FALSE(r.err.empty()) << bad[1];
    }
    EXPECT_FALSE(std::filesystem::exists(P("bad.png")));
}
