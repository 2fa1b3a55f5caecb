#pragma once

#include "app/Options.h"
#include "app/Throw.h"
#include "levels/Level.h"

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
    static constexpr int CoarseSteps = 15;
    // Halvings of the step around the best direction when no coarse candidate clears the stage.
    static constexpr int FineRounds = 3;
    // Most stage plays one throw may cost.
    static constexpr int MaxTries = 48;
    // A clearing throw must also clear when turned this much either way, degrees.
    static constexpr float RobustDegrees = 0.5f;
    // Drag lengths tried from the longest down, so the release stays over the table and on screen.
    static constexpr float LongestDrag = 0.9f;
    static constexpr float ShortestDrag = 0.45f;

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

    explicit ThrowSearch(Options game);
    ~ThrowSearch();
    ThrowSearch(const ThrowSearch&) = delete;
    ThrowSearch& operator=(const ThrowSearch&) = delete;

    // The best next throw on stage `stage` of `level` after `history`.
    Found Next(const Levels::Level& level, int stage, const std::vector<Throw>& history);
    // Throws one after the other until the stage is cleared or its tries are used.
    Solution Solve(const Levels::Level& level, int stage);
    // The throws played on a fresh copy of the level, as a finger would make them; `fingerOk` tells
    // whether a finger could make every one of them.
    ThrowOutcome Replay(const Levels::Level& level, int stage, const std::vector<Throw>& throws,
                        bool* fingerOk = nullptr);
    // The drag's ends on screen (pixels from the top-left), on the copy's view of the stage.
    void ScreenPoints(const Levels::Level& level, int stage, const Throw& t, float out[4]);

private:
    // A drag that throws the ball at `degrees` from straight down the table (towards smaller x;
    // positive towards larger z) that a finger can make on the copy's stage; none (0, 0) otherwise.
    Throw DragFor(float degrees) const;
    StageCopy& CopyOf(const Levels::Level& level);
    static bool Better(const ThrowOutcome& a, const ThrowOutcome& b);

    Options _game;
    std::unique_ptr<StageCopy> _copy;
};

} // namespace App
