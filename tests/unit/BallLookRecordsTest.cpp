/*
 * Checks how ball looks are read from JSON, first from text written in the test and then from the
 * game's own records. Parsing has two grades of failure: an unusable behaviour is dropped with a
 * warning and the look survives, while a malformed value refuses the whole look. Captured log
 * warnings tell whether a problem was reported.
 */
#include "ball/BallLook.h"

#include "platform/assets/AssetPaths.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {
using Ball::BallLook;
using Ball::BallLookRecords;
using TestSupport::LogCapture;

TEST(BallLookRecords, ReadsPartsAndLeavesOutWhatIsBroken) {
    LogCapture logs;
    const auto look = BallLookRecords::Parse(
        R"({"texture":"balls/Earth.png","glossiness":0.5,
            "clouds":{"texture":"balls/EarthClouds.png","rotateSpeed":14},
            "moon":{"radius":0.1,"distance":1.0},
            "trail":[{"time":0,"color":{"r":1,"g":0,"b":0,"a":1}},{"time":1,"color":{"r":1,"g":0,"b":0,"a":0}}],
            "behaviours":["LooseMoon","SunHelper","Teleport","LooseMoon"]})",
        "earth.json", "EarthBall");
    // Must stop the test on failure, since the lines below dereference the result.
    ASSERT_TRUE(look);
    // The name comes from the last argument; the document itself has none.
    EXPECT_EQ(look->name, "EarthBall");
    EXPECT_TRUE(look->clouds.on);
    EXPECT_TRUE(look->clouds.transparent); // a cloud shell is see-through unless told otherwise
    EXPECT_FLOAT_EQ(look->clouds.rotateSpeed, 14.0f);
    // A part is on when the document has an entry for it. The moon gives no texture and still
    // counts, while the ring has no entry and stays off.
    EXPECT_TRUE(look->moon.on);
    EXPECT_FALSE(look->ring.on);
    EXPECT_EQ(look->trail.size(), 2u);
    // The sun's shine is missing and the teleport unknown: both left out, each with a warning; no twice.
    EXPECT_EQ(look->behaviours, std::vector<std::string>{"LooseMoon"});
    EXPECT_FALSE(logs.Warnings({"earth.json", "SunHelper"}).empty());
    EXPECT_FALSE(logs.Warnings({"earth.json", "Teleport"}).empty());

    // Each of these refuses the look as a whole: a root that is no object, a glossiness of 3, a
    // ring whose inner radius 1.5 exceeds its outer 1.0, trail times that go back from 0.5 to 0.2,
    // and behaviours that are no list.
    for (const char* bad : {"[]", R"({"glossiness": 3})", R"({"ring":{"inner":1.5,"outer":1.0}})",
                            R"({"trail":[{"time":0.5},{"time":0.2}]})", R"({"behaviours": 5})"}) {
        // Without this, a warning left by the previous document would satisfy the check for this
        // one.
        logs.Clear();
        EXPECT_FALSE(BallLookRecords::Parse(bad, "bad.json", "Bad")) << bad;
        EXPECT_FALSE(logs.Warnings({"bad.json"}).empty()) << bad;
    }
}

// The game's own looks: every one reads, every behaviour is carried by at least one ball.
TEST(BallLookRecords, TheCollectionsLooksCarryEveryBehaviour) {
    LogCapture logs;
    const auto looks = BallLookRecords::Load(Platform::AssetPaths::Resolve("records/ball_looks"));
    EXPECT_GE(looks.size(), 25u);
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(logs.Warnings().empty()) << logs.Warnings().front();
    std::set<std::string> carried;
    for (const BallLook& look : looks)
        carried.insert(look.behaviours.begin(), look.behaviours.end());
    for (std::string_view b : BallLookRecords::KnownBehaviours())
        EXPECT_TRUE(carried.count(std::string(b))) << b << " is carried by no ball";
}

} // namespace
