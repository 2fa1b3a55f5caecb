/*
 * Simulates whole domino stages loaded from level files and checks that an untouched row stands,
 * that a tipped chain falls to its end, and that equal seeds give equal poses. Each test loads a
 * stage into a GameRig, tips the first domino and runs some simulated seconds. The results are
 * read from the grid's cells or from App::StageSummary.
 */
#include "app/StageSummary.h"
#include "platform/assets/AssetPaths.h"
#include "playfield/Cell.h"
#include "support/GameRig.h"

#include <gtest/gtest.h>

using TestSupport::GameRig;

namespace {
std::string ReadStage(const char* name) {
    auto text = Platform::AssetPaths::ReadText(Platform::AssetPaths::Resolve(std::string("levels/") + name));
    return text ? *text : std::string();
}
} // namespace

TEST(DominoChain, ARowOfThirtyStandsStillThenFallsToTheEndWhenTheFirstIsPushed) {
    GameRig rig;
    ASSERT_TRUE(rig.Session().LoadStage(Platform::AssetPaths::Resolve("levels/row30.json").string()));
    Playfield::GameGrid& grid = *rig.Session().Grid();
    ASSERT_EQ(grid.Cells().size(), 30u);
    std::vector<Platform::Vector3> start;
    for (auto* c : grid.Cells())
        start.push_back(c->GetTransform().Position());
    // Long enough for slow solver drift to add up; the start positions were taken before it.
    rig.Run(20.0f);
    for (size_t i = 0; i < start.size(); ++i)
        EXPECT_LT(Platform::Vector3::Distance(grid.Cells()[i]->GetTransform().Position(), start[i]), 1e-3f)
            << "domino " << i << " crept while nothing touched it";
    EXPECT_EQ(App::StageSummary::Of(grid).standing, 30);

    rig.Session().TipFirstDomino();
    rig.Run(6.0f); // a player sees a row of thirty go down in a few seconds
    EXPECT_EQ(App::StageSummary::Of(grid).standing, 0);
    EXPECT_LT(grid.Cells().back()->GetTransform().Position().y, -0.2f) << "the last domino lies on the table";
}

TEST(DominoChain, TheCurveFallsToTheEnd) {
    GameRig rig;
    ASSERT_TRUE(rig.Session().LoadStage(Platform::AssetPaths::Resolve("levels/curve.json").string()));
    rig.Session().TipFirstDomino();
    rig.Run(12.0f);
    EXPECT_EQ(App::StageSummary::Of(*rig.Session().Grid()).standing, 0);
}

TEST(DominoChain, SameSeedSameRun) {
    // Each call builds its own rig, so nothing but the seed is handed from outside. The poses are
    // compared as text, to the six decimals std::to_string prints.
    auto run = [](std::uint64_t seed) {
        GameRig rig(seed);
        rig.Session().LoadStage(Platform::AssetPaths::Resolve("levels/block.json").string());
        rig.Session().TipFirstDomino();
        rig.Run(5.0f);
        std::string poses;
        for (auto* c : rig.Session().Grid()->Cells()) {
            auto p = c->GetTransform().Position();
            poses += std::to_string(p.x) + "," + std::to_string(p.y) + "," + std::to_string(p.z) + ";";
        }
        return poses;
    };
    EXPECT_EQ(run(7), run(7));
    (void)ReadStage;
}
