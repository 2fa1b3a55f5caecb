#include "LevelRig.h"
#include "PlayStage.h"
#include "economy/CrystalService.h"
#include "economy/KeysService.h"
#include "levels/LevelCatalogue.h"
#include "platform/assets/AssetPaths.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/physics/SphereCollider.h"
#include "playfield/Bomb.h"
#include "playfield/Crystal.h"
#include "playfield/Key.h"
#include "support/GameRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using TestSupport::LevelRig;
using TestSupport::PlayStageText;

// A row of eight along -x from x = 4 (the ball stands at x = 10.4 and flies along z = 0). A crystal
// and a key stand against the fifth and seventh dominoes, far from where the ball stops, so only the
// falling chain reaches them; a second crystal lies on the ball's way to the first domino.
constexpr float TOUCHING_CRYSTAL_X = 2.0f;
constexpr float BALL_WAY_CRYSTAL_X = 7.2f;

Levels::Level PiecesAgainstTheRow() {
    const std::string stage = PlayStageText()
                                  .Row(8)
                                  .Crystal(TOUCHING_CRYSTAL_X, 0.45f)
                                  .Crystal(BALL_WAY_CRYSTAL_X, 0.0f)
                                  .Obstacle("Key", 1.0f, 0.1f, -0.5f)
                                  .Tries(3)
                                  .Text();
    Levels::Level level;
    level.stages = {stage};
    level.stageFiles = {"pieces-against-the-row.json"};
    level.scheme = "Default";
    return level;
}

struct Taken {
    int wallet = 0;
    int keys = 0;
    std::vector<bool> crystals;
    bool key = false;
    bool keyOnTable = false;
};

Taken TakenOn(LevelRig& rig) {
    Taken t;
    t.wallet = rig.Session().Composition().Crystals()->CollectedCount();
    t.keys = rig.Scene().Keys().KeysCollected();
    const Playfield::GameGrid& grid = *rig.Levels().CurrentGrid();
    for (const Playfield::Crystal* c : grid.Crystals())
        t.crystals.push_back(c->IsCollected());
    for (const Playfield::Obstacle* o : grid.Obstacles())
        if (const auto* k = dynamic_cast<const Playfield::Key*>(o)) {
            t.key = k->IsCollected();
            t.keyOnTable = k->Object().ActiveSelf();
        }
    return t;
}

// Nothing is credited when the stage is set up, nor when it is set up again (ResetStage) with its
// pieces standing against the dominoes: only the ball and the dominoes it sets moving take them, the
// crystals once per attempt, the key once: a replay of the stage keeps it and does not offer it again.
TEST(Pickup, PiecesAgainstStandingDominoesAreTakenOnlyByThePlayNeverBySetUpOrRestart) {
    LevelRig rig;
    rig.WithoutScreenFlow(); // the won stage stays on the table for the restart
    Levels::LevelService& levels = rig.Levels();
    const int wallet = rig.Session().Composition().Crystals()->CollectedCount();
    const int keys = rig.Scene().Keys().KeysCollected();
    levels.SetTestLevel(PiecesAgainstTheRow());
    levels.LoadSpecialLevel();
    rig.Frames(90);
    ASSERT_EQ(levels.CurrentGrid()->Crystals().size(), 2u);

    for (int attempt = 1; attempt <= 2; ++attempt) {
        SCOPED_TRACE(attempt);
        const Taken set = TakenOn(rig);
        EXPECT_EQ(set.wallet, wallet + 2 * (attempt - 1)) << "nothing credited at set-up";
        EXPECT_EQ(set.keys, keys + 1 * (attempt > 1)) << "no key at set-up";
        EXPECT_EQ(set.crystals, std::vector<bool>({false, false}));
        EXPECT_FALSE(set.key);
        EXPECT_EQ(set.keyOnTable, attempt == 1) << "a key counted stays off the table through the replay";

        rig.WaitForBallReachable();
        rig.ThrowAtFirstDomino();
        rig.Frames(60 * 5);
        const Taken played = TakenOn(rig);
        EXPECT_EQ(played.crystals, std::vector<bool>({true, true})) << "by the chain and by the ball";
        EXPECT_EQ(played.key, attempt == 1) << "by the chain";
        EXPECT_EQ(played.wallet, set.wallet + 2) << "each crystal once";
        EXPECT_EQ(played.keys, keys + 1) << "the one key is counted once, whatever the replays";

        levels.ResetStage();
        rig.Frames(90);
    }
}

// Every crystal, key and bomb of the catalogue stands clear of the standing dominoes, so that the chain
// reaches it in play rather than touching it from the start.
TEST(Pickup, NoPieceOfTheCatalogueTouchesAStandingDomino) {
    TestSupport::GameRig rig;
    const std::vector<Levels::Level> catalogue =
        Levels::LevelCatalogue::Load(Platform::AssetPaths::Resolve("levels/catalogue.json"));
    ASSERT_FALSE(catalogue.empty());
    Platform::PhysicsScene& physics = rig.Engine().Physics();
    const std::uint32_t dominoes = physics.Layers().LayerMask("Domino");
    // A little more than the trigger's own reach: a stage must not depend on how the dominoes settle.
    constexpr float Margin = 0.05f;
    std::vector<Platform::Collider*> found;
    int pieces = 0;
    for (size_t l = 0; l < catalogue.size(); ++l)
        for (size_t s = 0; s < catalogue[l].stages.size(); ++s) {
            const std::string where = "level " + std::to_string(l + 1) + " " + catalogue[l].stageFiles[s];
            Playfield::GameGrid& grid = rig.Load(catalogue[l].stages[s], "", false);
            grid.Reset();
            physics.Prewarm();
            std::vector<Platform::Component*> touchers(grid.Crystals().begin(), grid.Crystals().end());
            for (Playfield::Obstacle* o : grid.Obstacles())
                if (dynamic_cast<Playfield::Key*>(o) || dynamic_cast<Playfield::Bomb*>(o))
                    touchers.push_back(o);
            for (Platform::Component* piece : touchers) {
                const auto* trigger = piece->Object().GetComponent<Platform::SphereCollider>();
                ASSERT_NE(trigger, nullptr) << where;
                const Platform::Vector3 scale = piece->GetTransform().LossyScale();
                const float radius = trigger->Radius() * std::max({scale.x, scale.y, scale.z});
                const Platform::Vector3 at = piece->GetTransform().Position();
                found.clear();
                physics.OverlapSphere(at, radius + Margin, dominoes, found);
                EXPECT_TRUE(found.empty())
                    << where << ": the " << piece->Object().Name() << " at (" << at.x << ", " << at.z
                    << ") touches " << found.size() << " standing domino(es)";
                ++pieces;
            }
            grid.Dispose();
            rig.Run(1.0f / 60.0f);
        }
    EXPECT_GT(pieces, 100) << "the catalogue's crystals and keys were looked at";
}

} // namespace
