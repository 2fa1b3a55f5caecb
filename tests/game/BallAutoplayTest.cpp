#include "LevelRig.h"

#include "app/LevelAutoplay.h"
#include "economy/BallItem.h"
#include "economy/ShoppingService.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using TestSupport::LevelRig;

namespace {

// Every ball of the collection, as its record names it.
const std::vector<std::string> BALLS{
    "Classic", "Soccer",  "Marble",  "Tennis",  "Basketball", "Volleyball", "Baseball", "Beach",
    "Bouncy",  "Golf",    "Eight Ball", "Bowling", "Candy",   "Watermelon", "Rainbow", "Smiley",
    "Gold",    "Disco",   "Lava",    "Mystic",  "Mercury",    "Venus",      "Earth",    "Mars",
    "Jupiter", "Saturn",  "Uranus",  "Neptune", "Sun",        "Moon"};

std::string TestName(const ::testing::TestParamInfo<std::string>& info) {
    std::string name;
    for (char c : info.param)
        if (c != ' ') name += c;
    return name;
}

} // namespace

// The list above is the whole collection, so the autoplay below covers every ball.
TEST(BallAutoplay, TheListIsTheCollection) {
    LevelRig rig;
    std::vector<std::string> names;
    for (const Economy::BallItem& item : rig.Scene().Shopping().BallItems())
        names.push_back(item.Name());
    EXPECT_EQ(names, BALLS);
}

// --ball NAME: the autoplay throws that ball and wins the first levels with it, as with any other; the
// behaviours change looks, not the throw.
class BallAutoplayWins : public ::testing::TestWithParam<std::string> {};

TEST_P(BallAutoplayWins, TheFirstLevels) {
    LevelRig rig({}, 1, {}, GetParam());
    EXPECT_EQ(rig.Scene().Shopping().SelectedBall(), GetParam());
    EXPECT_TRUE(rig.Scene().Shopping().IsOpened(GetParam()));
    rig.WaitForBallReachable();
    App::LevelAutoplay autoplay(rig.Session(), rig.GameOptions());
    const int levels = 2;
    for (int i = 0; i < levels; ++i) {
        const App::LevelAutoplay::Result r = autoplay.PlayLevel();
        EXPECT_EQ(r.levelIndex, i);
        EXPECT_TRUE(r.won) << GetParam() << " lost level " << i + 1;
    }
    autoplay.Finish();
    EXPECT_EQ(rig.Flow().LevelsPassed(), levels);
}

INSTANTIATE_TEST_SUITE_P(Collection, BallAutoplayWins, ::testing::ValuesIn(BALLS), TestName);
