#pragma once

#include "levels/LevelEventArgs.h"
#include "platform/core/Event.h"

#include <string>

namespace App {

class GameSession;

// Plays the level catalogue by itself: every ball is thrown straight down the table at the stage's
// first domino; a won stage goes on to the next, a won or lost level to the next level.
class LevelAutoplay {
public:
    struct Result {
        int levelIndex = -1; // catalogue index
        std::string name;    // the level's first stage document
        bool won = false;
        int stages = 0;
        int throws = 0;
        int frames = 0;
    };

    static constexpr int MaxFramesPerLevel = 60 * 90;

    explicit LevelAutoplay(GameSession& session);
    ~LevelAutoplay();
    LevelAutoplay(const LevelAutoplay&) = delete;
    LevelAutoplay& operator=(const LevelAutoplay&) = delete;

    // Plays the level on the table to its end (or MaxFramesPerLevel frames) and moves on to the next.
    Result PlayLevel();
    static std::string ToString(const Result& r);

private:
    bool ReadyToThrow() const;
    void Throw();

    GameSession& _session;
    Platform::Subscription _stageChanging = 0;
    Platform::Subscription _levelChanging = 0;
    Platform::Subscription _loose = 0;
    bool _stageWon = false;
    bool _levelWon = false;
    bool _levelLost = false;
    int _readyFrames = 0;
};

} // namespace App
