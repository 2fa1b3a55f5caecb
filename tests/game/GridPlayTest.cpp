/*
 * Plays small stages of dominoes and checks what the grid counts, when a throw is judged, what the
 * pieces on the table do and what a restart puts back. Each test describes a stage in text, loads
 * it into a PlayStage, throws, and steps frames until a verdict comes or a fixed time has passed.
 * Verdicts gather in one string, a letter for each judgement (W, N or L), with the time of each
 * beside it. Throw() sets the row falling; Throw(false) starts a throw that topples nothing, so a
 * test can then raise OnFall or move a domino by hand and know exactly what was reported.
 */
#include "economy/CrystalService.h"
#include "economy/KeysService.h"
#include "game/PlayStage.h"
#include "platform/render/MeshRenderer.h"
#include "playfield/Bomb.h"
#include "playfield/Crystal.h"
#include "playfield/Key.h"
#include "startup/GameComposition.h"

#include <gtest/gtest.h>

using TestSupport::PlayStage;
using TestSupport::PlayStageText;

namespace {
// One frame at 60 a second, used as slack in the timing checks: a verdict comes on a frame, so it
// may overshoot its due time by up to two of these.
constexpr float FRAME = 1.0f / 60.0f;

// Counts upright dominoes by pose alone: higher than -0.1 and a z angle below 20 degrees in size.
// It ignores tags and the grid's own count, so it can show that a row fell even when the grid was
// not counting.
int Standing(Playfield::GameGrid& grid) {
    int n = 0;
    for (Playfield::Cell* c : grid.Cells())
        if (c->GetTransform().Position().y > -0.1f && std::fabs(c->GetTransform().EulerAngles().z) < 20.0f)
            ++n;
    return n;
}
} // namespace

TEST(GridPlay, APushedRowFallsToTheEndAndTheGridReportsTheWinOnce) {
    PlayStage play;
    Playfield::GameGrid& grid = play.Load(PlayStageText().Row(12));
    play.Throw();
    ASSERT_TRUE(play.RunUntilVerdict(10.0f));
    EXPECT_EQ(play.Verdicts(), "W");
    EXPECT_EQ(grid.FalledCount(), 12);
    EXPECT_EQ(grid.FallSoundsPlayed(), 12) << "one fall sound per domino, not per report";
    for (Playfield::Cell* c : grid.Cells())
        EXPECT_EQ(c->Object().Tag(), "falledDomino");
    // The stage keeps running after the win, with all twelve lying on the table, so that a second
    // verdict would have time to turn up.
    play.Run(5.0f);
    EXPECT_EQ(play.Verdicts(), "W") << "the win is announced once";
}

TEST(GridPlay, AThrowThatKnocksNothingOverIsJudgedAfterItsCoolOff) {
    struct Case {
        bool bonus;
        // A bonus stage waits twice as long before a throw without falls is judged: 5 seconds
        // against 2.5.
        float expected;
    } cases[] = {{false, 2.5f}, {true, 5.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bonus ? "bonus stage" : "normal stage");
        PlayStage play;
        play.Load(PlayStageText().Row(3).Tries(3), c.bonus);
        // Puts half a second between loading and throwing. A wait counted from the load would come
        // out at about 2.0 instead of 2.5 and fail the check below.
        play.Run(0.5f);
        const float thrown = play.Now();
        play.Throw(false);
        ASSERT_TRUE(play.RunUntilVerdict(10.0f));
        EXPECT_EQ(play.Verdicts(), "N");
        // Both times are read from the stage's clock. For the normal stage the difference has to
        // lie above 2.5 and at or below 2.5 plus two frames, about 2.533.
        const float waited = play.VerdictTime(0) - thrown;
        EXPECT_GT(waited, c.expected);
        EXPECT_LE(waited, c.expected + 2.0f * FRAME);
    }
}

TEST(GridPlay, AChainIsJudgedOneSecondAfterItsLastFallReport) {
    PlayStage play;
    // Two standing far away keep the stage from being won, so the throw is judged.
    Playfield::GameGrid& grid =
        play.Load(PlayStageText().Row(20).Domino(-9.0f, 3.0f).Domino(-9.0f, -3.0f).Tries(3));
    play.Throw();
    ASSERT_TRUE(play.RunUntilVerdict(20.0f));
    EXPECT_EQ(play.Verdicts(), "N");
    EXPECT_EQ(grid.FalledCount(), 20);
    // Measured from the last report and not from the throw, so the length of the chain does not
    // matter. The accepted range is 1.0 to about 1.033 seconds, shorter than the 2.5 seconds a
    // throw without any fall is given.
    const float quiet = play.VerdictTime(0) - grid.LastFallTime();
    EXPECT_GT(quiet, 1.0f);
    EXPECT_LE(quiet, 1.0f + 2.0f * FRAME);
}

TEST(GridPlay, AThrowNeverRunsLongerThanItsLimit) {
    struct Case {
        bool bonus;
        float limit;
    } cases[] = {{false, 20.0f}, {true, 40.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bonus ? "bonus stage" : "normal stage");
        PlayStage play;
        Playfield::GameGrid& grid = play.Load(PlayStageText().Row(2).Domino(-6.0f).Tries(3), c.bonus);
        // A domino of the row plays the noisy one. The domino at -6 is never reported, and three
        // tries are allowed, so the limit leads to N and neither to a win nor to a loss.
        Playfield::Cell& restless = *grid.Cells().front();
        const float thrown = play.Now();
        play.Throw(false);
        // A domino that keeps reporting (as one lying pitched over and being pushed about does).
        for (int i = 0; i < static_cast<int>((c.limit + 5.0f) * 60.0f) && play.Verdicts().empty(); ++i) {
            // Raised before each frame, so the one quiet second that would end the throw never
            // passes and only the limit can. The loop gives up five seconds after the limit: (20 +
            // 5) * 60 = 1500 frames on the normal stage, 2700 on the bonus stage.
            restless.OnFall.Raise(&restless, Playfield::FallEventArgs::Empty);
            play.Session().Frame();
        }
        ASSERT_EQ(play.Verdicts(), "N");
        const float ran = play.VerdictTime(0) - thrown;
        EXPECT_GT(ran, c.limit);
        EXPECT_LE(ran, c.limit + 2.0f * FRAME);
    }
}

// A domino knocked off the table would fall on for ever and report a movement every frame: it is held
// below the table instead, counted as fallen, and the throw is judged after its cool-off rather than at
// its time limit. Set up again, it stands in its place and plays as before.
TEST(GridPlay, ADominoKnockedOffTheTableIsHeldBelowItAndTheThrowEndsAfterItsCoolOff) {
    PlayStage play;
    Playfield::GameGrid& grid = play.Load(PlayStageText().Row(3).Domino(-9.0f, 3.0f).Tries(3));
    Playfield::Cell& flung = *grid.Cells().front();
    // Kept before the domino is thrown about, as the place it has to return to after the restart.
    const Platform::Vector3 place = flung.GetTransform().Position();
    const float thrown = play.Now();
    play.Throw(false);
    // Over the side rail, pitched over as it goes, so that it reports every movement.
    flung.GetTransform().SetRotation(Platform::Quaternion::AngleAxis(-60.0f, Platform::Vector3::Right()));
    // The row lies along x, so a speed of 12 along z carries the domino sideways out of the line,
    // and the 3 upwards lifts it on its way.
    flung.GetRigidbody()->SetVelocity({0.0f, 3.0f, 12.0f});
    ASSERT_TRUE(play.RunUntilVerdict(30.0f));
    EXPECT_EQ(play.Verdicts(), "N");
    // The limit of a normal stage is 20 seconds. A verdict within 10 shows that the domino stopped
    // reporting once it was held, because continued reports would have kept the throw open.
    EXPECT_LT(play.VerdictTime(0) - thrown, 10.0f) << "judged at the time limit";
    EXPECT_TRUE(grid.IsFalled(&flung));
    const float y = flung.GetTransform().Position().y;
    EXPECT_LT(y, Playfield::Cell::OFF_TABLE_HEIGHT);
    play.Run(10.0f);
    EXPECT_FLOAT_EQ(flung.GetTransform().Position().y, y) << "held, not falling on";

    play.Restart();
    play.Run(0.5f);
    EXPECT_NEAR(flung.GetTransform().Position().x, place.x, 0.01f);
    EXPECT_NEAR(flung.GetTransform().Position().z, place.z, 0.01f);
    // A kinematic body does not answer to gravity or pushes, so the domino has to be dynamic again
    // before the next throw, or it could not fall with its row.
    EXPECT_FALSE(flung.GetRigidbody()->IsKinematic());
    // Three of the row and the far one, all upright before the second throw.
    EXPECT_EQ(Standing(grid), 4);
    play.Throw();
    ASSERT_TRUE(play.RunUntilVerdict(20.0f));
    EXPECT_EQ(grid.FalledCount(), 3) << "the row falls again, the far one stands";
}

TEST(GridPlay, DominosLeftCountDecidesWinNextTryAndLossThroughTheLastTry) {
    // Six fall in a chain; two stand far away.
    const auto stage = [](int tries) {
        // The two far dominoes are out of the chain's reach, so exactly two stay standing after
        // the first throw whatever the case. Only the allowance, the tries and the bonus flag then
        // decide the verdict.
        return PlayStageText().Row(6).Domino(-9.0f, 3.0f).Domino(-9.0f, -3.0f).Tries(tries);
    };
    // Two standing against an allowance of 0 gives N while tries remain and L on the last one,
    // hence "NL" for two tries. With an allowance of 2 the first throw wins at once. A bonus stage
    // cannot be lost: its last try gives W, but an earlier throw gives N even when two may stand,
    // hence "NW".
    struct Case {
        const char* name;
        int dominosLeft;
        int tries;
        bool bonus;
        const char* verdicts; // one per throw: the first knocks six over, the later ones nothing
    } cases[] = {
        {"none may stand, one try", 0, 1, false, "L"},
        {"none may stand, two tries", 0, 2, false, "NL"},
        {"two may stand", 2, 1, false, "W"},
        {"two may stand, on the first of two tries", 2, 2, false, "W"},
        {"bonus, one try", 0, 1, true, "W"},
        {"bonus, two tries", 0, 2, true, "NW"},
        {"bonus, two may stand", 2, 2, true, "NW"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The allowance goes in as a JSON setting when the PlayStage is built, so each case needs
        // a new one.
        PlayStage play("{\"dominosLeftCount\": " + std::to_string(c.dominosLeft) + "}");
        Playfield::GameGrid& grid = play.Load(stage(c.tries), c.bonus);
        const std::string expected = c.verdicts;
        for (size_t i = 0; i < expected.size(); ++i) {
            // Still false before the final throw, and before the only throw of a one-try stage.
            EXPECT_EQ(grid.IsLastTry(), false);
            // Only the first throw sets the row falling. The later ones hit nothing, so the fallen
            // count stays at 6 and just the try number changes.
            play.Throw(i == 0);
            ASSERT_TRUE(play.RunUntilVerdict(25.0f));
        }
        EXPECT_EQ(play.Verdicts(), expected);
        EXPECT_EQ(grid.FalledCount(), 6);
        // Six seconds is longer than both cool-offs, 2.5 and 5, so a judgement that was wrongly
        // started again would show up in the string.
        play.Run(6.0f);
        EXPECT_EQ(play.Verdicts(), expected) << "nothing more after the verdict";
    }
}

TEST(GridPlay, GodModeLiftsTheTryLimitAndRestoresTheFilesCount) {
    PlayStage play;
    Playfield::GameGrid& grid = play.Load(PlayStageText().Row(2).Tries(2));
    grid.GodMode(true);
    EXPECT_EQ(grid.TryCount(), 10000);
    // Changes the count while the mode is on. Leaving the mode has to bring back the 2 from the
    // stage text, neither this 5 nor the 10000.
    grid.SetTryCount(5);
    grid.GodMode(false);
    EXPECT_EQ(grid.TryCount(), 2);
}

TEST(GridPlay, TheChainGrowsHeavierUpToItsCapAndGoesOnAfterARetry) {
    PlayStage play;
    Playfield::GameGrid& grid = play.Load(PlayStageText().Row(10).Domino(-9.0f, 3.0f).Tries(3));
    std::vector<float> masses; // in the order the grid counted them
    // Dominoes already recorded, so that each gives one mass, read in the frame it was counted.
    std::vector<const Playfield::Cell*> seen;
    // Steps up to 15 seconds and notes each domino's mass right after the frame that counted it;
    // later would be too late, as the judgement sets the masses back. Two dominoes counted in the
    // same frame are noted in the order of Cells(). Returns true as soon as a new verdict arrives,
    // false if none does.
    auto runWatching = [&] {
        for (int i = 0; i < 15 * 60; ++i) {
            // Taken anew for each frame because verdicts from earlier throws stay in the string;
            // only growth during this frame ends the watch.
            const size_t verdicts = play.Verdicts().size();
            play.Session().Frame();
            for (Playfield::Cell* c : grid.Cells())
                if (grid.IsFalled(c) && std::find(seen.begin(), seen.end(), c) == seen.end()) {
                    seen.push_back(c);
                    masses.push_back(c->GetRigidbody()->Mass());
                }
            if (play.Verdicts().size() > verdicts) return true;
        }
        return false;
    };
    play.Throw();
    ASSERT_TRUE(runWatching());
    ASSERT_EQ(masses.size(), 10u);
    EXPECT_FLOAT_EQ(masses[0], 2.0f) << "the first counted on a new stage keeps its own mass";
    // Each domino is 0.024 heavier than the one counted before it: 2.0, 2.024, 2.048 and so on, up
    // to 2.216 for the tenth.
    for (size_t i = 1; i < masses.size(); ++i)
        EXPECT_NEAR(masses[i], masses[i - 1] + 0.024f, 1e-5f);
    for (Playfield::Cell* c : grid.Cells())
        EXPECT_FLOAT_EQ(c->GetRigidbody()->Mass(), 2.0f) << "the judgement sets every mass back";

    // A retry: the chain goes on from the last domino counted before.
    masses.clear();
    seen.clear();
    play.Restart();
    play.Run(0.2f); // past the frames in which the dominoes still read their old baseline
    play.Throw();
    ASSERT_TRUE(runWatching());
    ASSERT_FALSE(masses.empty());
    // The last domino counted before the retry is back at its own mass of 2.0, so the first one
    // now gets 2.0 + 0.024. A new stage would have left it at 2.0.
    EXPECT_NEAR(masses[0], 2.024f, 1e-5f);

    // The cap: below 4.7 one more step, then 4.7 for good.
    struct Case {
        // The cap is tested on the previous mass and not on the sum. From 4.69 the step is still
        // taken and gives 4.714, slightly over; from 4.714 the next domino gets 4.7. A previous
        // mass far above the cap, such as 5.5, also leads to 4.7.
        float previous, expected;
    } caps[] = {{4.69f, 4.714f}, {4.714f, 4.7f}, {4.7f, 4.7f}, {5.5f, 4.7f}};
    for (const Case& c : caps) {
        play.Restart();
        play.Throw(false);
        Playfield::Cell* first = grid.Cells()[0];
        Playfield::Cell* second = grid.Cells()[1];
        first->OnFall.Raise(first, Playfield::FallEventArgs::Empty);
        // Has to come after the first report, because counting a domino may set its mass, and
        // before the second, which takes its step from the mass found here.
        first->GetRigidbody()->SetMass(c.previous);
        second->OnFall.Raise(second, Playfield::FallEventArgs::Empty);
        EXPECT_NEAR(second->GetRigidbody()->Mass(), c.expected, 1e-5f) << "after " << c.previous;
        ASSERT_TRUE(play.RunUntilVerdict(5.0f));
    }
}

TEST(GridPlay, TheFallSoundPansAcrossTheTableAndRisesAsTheStageEmpties) {
    PlayStage play;
    // z (coords.y) runs from 0 to 2: pan -1 to 1.
    Playfield::GameGrid& grid = play.Load(PlayStageText()
                                              .Domino(4.0f, 0.0f, 0.0f, "0.2,0.2,0.2,1")
                                              .Domino(3.0f, 2.0f, 0.0f, "1,0.1,0.1,1")
                                              .Domino(2.0f, 1.0f, 0.0f, "0.5,0.5,0.5,1")
                                              .Tries(3));
    play.Throw(false);
    struct Case {
        int index;
        // Pan is the domino's place between the lowest and highest z, stretched to -1 to 1. The
        // pitches fit the colour's strongest channel plus half the share of dominoes down, at most
        // 1: 0.2 + 1/6 with one of three down, 1 + 1/3 cut to 1 with two, 0.5 + 0.5 with all
        // three.
        float pan, pitch;
    } cases[] = {{0, -1.0f, 0.2f + 1.0f / 6.0f}, {1, 1.0f, 1.0f}, {2, 0.0f, 0.5f + 0.5f}};
    for (const Case& c : cases) {
        // Cells() keeps the order of the stage text, so index 0 is the domino at z 0, index 1 the
        // one at z 2 and index 2 the one in the middle.
        Playfield::Cell* cell = grid.Cells()[c.index];
        cell->OnFall.Raise(cell, Playfield::FallEventArgs::Empty);
        EXPECT_NEAR(grid.LastFallSound().pan, c.pan, 1e-5f) << c.index;
        EXPECT_NEAR(grid.LastFallSound().pitch, c.pitch, 1e-5f) << c.index;
    }
    // The third domino counted weighs 2 + 2 * 0.024 = 2.048, and the 0.048 above the basic mass
    // adds 0.4 times itself to the volume: 0.6192.
    EXPECT_NEAR(grid.LastFallSound().volume, 0.6f + 0.4f * 0.048f, 1e-4f) << "mass 2.048";
}

TEST(GridPlay, AStageWhoseDominoesShareOneLinePlaysItsFallsCentred) {
    PlayStage play;
    Playfield::GameGrid& grid = play.Load(PlayStageText().Row(3).Tries(2));
    // With no spread in z, a pan taken as a share of the spread would divide by zero. The exact
    // comparison with 0 below would also fail on a NaN.
    ASSERT_EQ(grid.MinZ(), grid.MaxZ());
    play.Throw(false);
    grid.Cells()[1]->OnFall.Raise(grid.Cells()[1], Playfield::FallEventArgs::Empty);
    EXPECT_EQ(grid.LastFallSound().pan, 0.0f);
}

TEST(GridPlay, ADominoThatFallsAfterTheJudgementIsNeitherCountedNorHeard) {
    PlayStage play;
    Playfield::GameGrid& grid = play.Load(PlayStageText().Row(4).Tries(3));
    play.Throw(false);
    ASSERT_TRUE(play.RunUntilVerdict(5.0f));
    // Pushed after the verdict and before another throw, so the whole row goes down while no throw
    // is open. The pose check below proves the fall, and the counts and tags prove that the grid
    // took no notice.
    play.Push(*grid.Cells().front());
    play.Run(4.0f);
    EXPECT_EQ(Standing(grid), 0) << "the row did fall";
    EXPECT_EQ(grid.FalledCount(), 0);
    EXPECT_EQ(grid.FallSoundsPlayed(), 0);
    EXPECT_EQ(play.Verdicts(), "N");
    for (Playfield::Cell* c : grid.Cells())
        EXPECT_EQ(c->Object().Tag(), "domino");
}

TEST(GridPlay, AFallingDominoCollectsACrystalOnceAndTheWalletGrowsByOne) {
    PlayStage play;
    // The dominoes stand 0.5 apart from x = 4, so the sixth is at 1.5 and the crystal at 0.8,
    // where the last one comes down on it.
    Playfield::GameGrid& grid = play.Load(PlayStageText().Row(6).Crystal(4.0f - 2.5f - 0.7f, 0.0f).Tries(2));
    Economy::CrystalService& wallet = *play.Session().Composition().Crystals();
    // The total is compared with its value before the throw, so the wallet need not start empty.
    // The count for the stage is checked as exactly 1.
    const int before = wallet.CollectedCount();
    play.Throw();
    play.Run(5.0f);
    ASSERT_EQ(grid.Crystals().size(), 1u);
    Playfield::Crystal& crystal = *grid.Crystals().front();
    EXPECT_TRUE(crystal.IsCollected());
    EXPECT_EQ(wallet.CollectedCount(), before + 1);
    EXPECT_EQ(wallet.CollectedOnStage(), 1);
    crystal.Collect(); // a second touch, by the ball or another domino
    EXPECT_EQ(wallet.CollectedCount(), before + 1);
    EXPECT_LT(crystal.GetTransform().LocalScale().Magnitude(), 1e-3f) << "shrunk away";
}

TEST(GridPlay, AFallingDominoCollectsAKey) {
    PlayStage play;
    Playfield::GameGrid& grid =
        play.Load(PlayStageText().Row(6).Obstacle("Key", 4.0f - 2.5f - 0.8f, 0.1f, 0.0f).Tries(2));
    Economy::KeysService& keys = play.Scene().Keys();
    const int before = keys.KeysCollected();
    ASSERT_EQ(grid.Obstacles().size(), 1u);
    // The grid lists obstacles by their base type; the cast also confirms that the text "Key"
    // built a Key.
    auto* key = dynamic_cast<Playfield::Key*>(grid.Obstacles().front());
    ASSERT_NE(key, nullptr);
    play.Throw();
    play.Run(5.0f);
    EXPECT_TRUE(key->IsCollected());
    EXPECT_EQ(keys.KeysCollected(), before + 1);
    // A second touch, this time by the ball, called directly. The key remembers that it was taken,
    // so the kind of touch makes no difference.
    key->Activate(Playfield::ObstacleTouch::BALL);
    EXPECT_EQ(keys.KeysCollected(), before + 1) << "once until the next reset";
}

TEST(GridPlay, ABombKnocksStandingDominoesOverAndLeavesFallenOnesAlone) {
    PlayStage play;
    // A short row runs into the bomb; three stand beside it, one of them already counted as down.
    Playfield::GameGrid& grid = play.Load(PlayStageText()
                                              .Row(4)
                                              .Obstacle("Bomb", 4.0f - 1.5f - 0.7f, 0.1f, 0.0f)
                                              .Domino(1.8f, 1.2f, 90.0f)
                                              .Domino(1.8f, -1.2f, 90.0f)
                                              .Domino(1.0f, 1.6f, 90.0f)
                                              .Tries(2));
    auto* bomb = dynamic_cast<Playfield::Bomb*>(grid.Obstacles().front());
    ASSERT_NE(bomb, nullptr);
    // The row takes indices 0 to 3, and the three dominoes beside the bomb follow as 4, 5 and 6.
    // The bomb lies at x = 1.8, level with 4 and 5, which stand 1.2 to either side of it.
    Playfield::Cell& spared = *grid.Cells()[6];
    const Platform::Vector3 sparedAt = spared.GetTransform().Position();
    play.Throw();
    // Only the tag changes and the domino stays upright. If it then keeps its place, the blast
    // went by the tag and not by the pose.
    spared.Object().SetTag("falledDomino");
    play.Run(4.0f);
    EXPECT_TRUE(bomb->isActivated);
    EXPECT_EQ(bomb->LastPushed(), 2) << "the standing two beside the bomb (the row is down by then)";
    for (int i : {4, 5})
        EXPECT_LT(grid.Cells()[i]->GetTransform().Position().y, -0.1f)
            << "domino " << i << " was blasted over";
    EXPECT_LT(Platform::Vector3::Distance(spared.GetTransform().Position(), sparedAt), 1e-3f);
    EXPECT_EQ(play.Scene().CameraService().LastShake().intensity, Playfield::Bomb::DOMINO_SHAKE);
}

TEST(GridPlay, ResetAfterAPlayedStagePutsEverythingBackAndAReplayGivesTheSameResult) {
    PlayStage play;
    Playfield::GameGrid& grid = play.Load(PlayStageText()
                                              .Row(8)
                                              .Domino(0.0f, 1.5f, 30.0f, "0.2,0.6,1,1", "0,1,0,0.5", true)
                                              .Crystal(4.0f - 3.5f - 0.7f, 0.0f)
                                              .Obstacle("Key", 4.0f - 3.5f - 0.8f, 0.1f, 0.0f)
                                              .Obstacle("Bomb", -3.0f, 0.1f, 2.5f)
                                              .Obstacle("Wall", -6.0f, 0.1f, 0.0f)
                                              .Tries(3));
    // Everything a restart has to put back, in flat lists filled in a fixed order: dominoes, then
    // crystals, then obstacles. Two snapshots can be compared index by index because the stage's
    // pieces stay the same.
    struct Snapshot {
        std::vector<Platform::Vector3> positions, scales;
        std::vector<Platform::Quaternion> rotations;
        std::vector<std::string> tags;
        std::vector<Platform::Color> colors;
        std::vector<float> masses;
        std::vector<bool> flags;
    };
    auto take = [&grid] {
        Snapshot s;
        for (Playfield::Cell* c : grid.Cells()) {
            s.positions.push_back(c->GetTransform().Position());
            s.rotations.push_back(c->GetTransform().Rotation());
            s.tags.push_back(c->Object().Tag());
            s.colors.push_back(c->ShownColor());
            s.colors.push_back(c->ShownEmission());
            s.masses.push_back(c->GetRigidbody()->Mass());
        }
        for (Playfield::Crystal* c : grid.Crystals()) {
            s.positions.push_back(c->GetTransform().Position());
            s.scales.push_back(c->GetTransform().LocalScale());
            s.flags.push_back(c->IsCollected());
        }
        for (Playfield::Obstacle* o : grid.Obstacles()) {
            s.positions.push_back(o->GetTransform().Position());
            s.rotations.push_back(o->GetTransform().Rotation());
            s.scales.push_back(o->GetTransform().LocalScale());
            if (auto* k = dynamic_cast<Playfield::Key*>(o)) s.flags.push_back(k->IsCollected());
            if (auto* b = dynamic_cast<Playfield::Bomb*>(o)) s.flags.push_back(b->isActivated);
        }
        return s;
    };
    // Poses and scales are compared within a tolerance, while tags, colours, masses and flags have
    // to match exactly. The ASSERT leaves only this lambda, so the test itself runs on after a
    // mismatch in size.
    auto sameAs = [](const Snapshot& a, const Snapshot& b, float tolerance) {
        ASSERT_EQ(a.positions.size(), b.positions.size());
        for (size_t i = 0; i < a.positions.size(); ++i)
            EXPECT_LT(Platform::Vector3::Distance(a.positions[i], b.positions[i]), tolerance)
                << "piece " << i;
        // A quaternion and its negative describe the same rotation, so the size of the dot product
        // is compared with 1.
        for (size_t i = 0; i < a.rotations.size(); ++i)
            EXPECT_GT(std::fabs(Platform::Quaternion::Dot(a.rotations[i], b.rotations[i])), 1.0f - tolerance)
                << "piece " << i;
        for (size_t i = 0; i < a.scales.size(); ++i)
            EXPECT_LT(Platform::Vector3::Distance(a.scales[i], b.scales[i]), tolerance) << "scale " << i;
        EXPECT_EQ(a.tags, b.tags);
        EXPECT_EQ(a.colors, b.colors);
        EXPECT_EQ(a.masses, b.masses);
        EXPECT_EQ(a.flags, b.flags);
    };
    // Lets the pieces settle before the reference is taken. The second restart below is given the
    // same half second before it is compared.
    play.Run(0.5f);
    const Snapshot start = take();
    play.Throw();
    play.Run(1.0f);
    play.Restart(); // mid-throw, flashes running
    sameAs(take(), start, 1e-5f);

    play.Throw();
    ASSERT_TRUE(play.RunUntilVerdict(20.0f));
    const Snapshot first = take();
    const int firstFallen = grid.FalledCount();
    const std::string firstVerdicts = play.Verdicts();
    // Makes sure that the throw moved something; otherwise the comparisons after the restart would
    // prove nothing.
    EXPECT_NE(first.positions, start.positions);

    play.Restart();
    play.Run(0.5f);
    sameAs(take(), start, 1e-5f);
    play.Throw();
    ASSERT_TRUE(play.RunUntilVerdict(20.0f));
    EXPECT_EQ(grid.FalledCount(), firstFallen);
    // A restart does not clear the verdicts, so the replay adds its own letter to the string: "N"
    // would become "NN".
    EXPECT_EQ(play.Verdicts(), firstVerdicts + firstVerdicts.back());
    // The solver's warm start differs after a restart, so poses agree closely rather than bit for bit.
    sameAs(take(), first, 0.1f);
}
