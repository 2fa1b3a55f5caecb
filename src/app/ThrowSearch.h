#pragma once

#include "app/Options.h"
#include "app/Throw.h"
#include "levels/Level.h"

#include <array>
#include <memory>
#include <vector>

namespace App {

class StageCopy;

// The aiming bot's search: tries throw directions with the real physics on a copy of the stage, coarse
// to fine, and stops early at a throw that clears the stage. Each try plays the stage from its start:
// the throws already made, then the candidate. Deterministic: the same level, stage and throws give
// the same answer.
class ThrowSearch {
public:
    // Candidates of the first, coarse pass over the directions that can reach a domino.
    static constexpr int COARSE_STEPS = 15;
    // Halvings of the step around the best direction when no coarse candidate clears the stage.
    static constexpr int FINE_ROUNDS = 3;
    // Candidates of the sweep over every direction, when aiming at the dominoes changes nothing.
    static constexpr int WIDE_STEPS = 29;
    // Most stage plays one throw may cost.
    static constexpr int MAX_TRIES = 64;
    // With moving walls the moment counts too: waits of WAIT_STEP seconds, WAIT_STEPS of them, are tried
    // over every other coarse direction when nothing else clears the stage.
    static constexpr float WAIT_STEP = 0.4f;
    static constexpr int WAIT_STEPS = 5;
    static constexpr int MAX_TRIES_MOVING = MAX_TRIES + WAIT_STEPS * (COARSE_STEPS / 2 + 2) * 3;
    // A clearing throw must also clear when turned this much either way, degrees.
    static constexpr float ROBUST_DEGREES = 0.5f;
    // Drag lengths tried from the longest down, so the release stays over the table and on screen.
    static constexpr float LONGEST_DRAG = 0.9f;
    static constexpr float SHORTEST_DRAG = 0.45f;

    struct Found {
        Throw next;
        ThrowOutcome outcome; // of the stage after the throws before and this one
        int tries = 0;
        bool valid = false; // false when the copy could not be played
    };
    struct Solution {
        std::vector<Throw> throws;
        ThrowOutcome outcome;
        int tries = 0;
        bool valid = false;
    };

    // What the game on the table adds to a search for its next throw.
    struct InGame {
        // Seconds each moving wall of the stage has moved, in the grid's order, now that the ball
        // stands ready: the copy's walls are set to the same phase before the wait of a throw.
        std::vector<float> moverElapsed;
        // Throws that already lost this stage after the same history: another one is sought.
        std::vector<Throw> avoid;
        // The throws the level check stored for the stage, if any: the next of them is tried first
        // while the throws so far follow them (see Next).
        const std::vector<Throw>* stored = nullptr;
    };

    explicit ThrowSearch(Options game);
    ~ThrowSearch();
    ThrowSearch(const ThrowSearch&) = delete;
    ThrowSearch& operator=(const ThrowSearch&) = delete;

    // The best next throw on stage `stage` of `level` after `history`. With `before`, each try is
    // played on a fresh copy after the earlier stages' throws in `before`, just as ReplayLevel plays
    // them, so that a replay gives the very outcome found (slower: a copy per try). With `game`, the
    // search aims for the game's own stage as it stands (see InGame); a stored next throw is taken
    // without a search when it clears the copy (or keeps to a stored line of throws that has not ended
    // the stage), and on a bonus stage, which is won whatever falls, without playing it.
    Found Next(const Levels::Level& level, int stage, const std::vector<Throw>& history,
               const std::vector<std::vector<Throw>>* before = nullptr, const InGame* game = nullptr);
    // Throws one after the other until the stage is cleared or its tries are used.
    Solution Solve(const Levels::Level& level, int stage,
                   const std::vector<std::vector<Throw>>* before = nullptr);
    // One stage's throws played back: how it went, whether a finger could make every throw, and each
    // throw's drag on screen (from x, y, to x, y in pixels from the top-left).
    struct Replayed {
        ThrowOutcome outcome;
        bool fingerOk = false;
        std::vector<std::array<float, 4>> screen;
    };
    // Every stage's throws played on a fresh copy of the level, stage after stage (a stage with no
    // throws is skipped). The same throws give the same outcomes, whatever was searched before.
    std::vector<Replayed> ReplayLevel(const Levels::Level& level,
                                      const std::vector<std::vector<Throw>>& throws);
    // Searches go on a fresh copy from here on.
    void Forget();

private:
    // A drag that throws the ball at `degrees` from straight down the table (towards smaller x;
    // positive towards larger z) that a finger can make on the copy's stage; none (0, 0) otherwise.
    Throw DragFor(float degrees) const;
    StageCopy& CopyOf(const Levels::Level& level);
    ThrowOutcome PlayOn(StageCopy& copy, const Levels::Level& level, int stage,
                        const std::vector<Throw>& throws, const std::vector<std::vector<Throw>>* before,
                        const std::vector<float>* moverElapsed);
    static bool Better(const ThrowOutcome& a, const ThrowOutcome& b);
    // The game's stored next throw, when it may be taken (see Next); its outcome on the copy in `found`.
    bool TakeStored(StageCopy& copy, const Levels::Level& level, int stage, const std::vector<Throw>& history,
                    const InGame& game, const std::vector<float>* moverElapsed, Found& found);

    Options _game;
    std::unique_ptr<StageCopy> _copy;
};

} // namespace App
