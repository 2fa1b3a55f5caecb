#pragma once

#include "app/Options.h"
#include "app/ScreenPilot.h"
#include "app/StoredThrows.h"
#include "app/Throw.h"
#include "levels/LevelEventArgs.h"
#include "platform/core/Event.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace App {

class GameSession;
class ThrowSearch;

// Plays the level catalogue by itself: before each throw the aiming bot searches a copy of the stage
// for the best throw, then drags the ball on the game as a finger would. What the player does between
// throws (next stage, next level, the level again after a loss) is left to the screen pilot.
class LevelAutoplay {
public:
    struct StageResult {
        int level = 0;  // the number shown to the player, from 1
        int stage = 0;  // from 1
        int stages = 0; // of the level
        bool won = false;
        int throws = 0;
        int down = 0;
        int dominoes = 0;
        // Credited since the previous line stopped counting, until the next stage starts: the pieces a
        // stage's last falls pick up after its verdict are its own, and every crystal the run credits
        // is in exactly one line.
        int crystals = 0;
        float simSeconds = 0.0f;
    };
    struct Result {
        int levelIndex = -1; // catalogue index
        bool won = false;
        std::vector<StageResult> stages;
        int frames = 0;
    };

    static constexpr int MAX_FRAMES_PER_LEVEL = 60 * 300;

    // `options` are the game's: the copies the bot aims on share its assets, tuning and seed.
    LevelAutoplay(GameSession& session, const Options& options);
    ~LevelAutoplay();
    LevelAutoplay(const LevelAutoplay&) = delete;
    LevelAutoplay& operator=(const LevelAutoplay&) = delete;

    // Plays the level on the table until it is won or lost (or MaxFramesPerLevel frames pass), then
    // lets the pilot move on through the screens that follow (its last stage's falls still count).
    Result PlayLevel();
    // Frames until the pilot has moved on after the last level played.
    void Finish();
    // level=… stage=k/K result=… throws=… down=d/D crystals=… sim_s=…
    static std::string ToString(const StageResult& r);

private:
    void Aim();
    void StartStage();
    void EndStage(bool won);
    // Adds the crystals credited since the last count to the line still counting, if any.
    void CountCrystals();
    int Balance() const;
    float Now() const;

    GameSession& _session;
    ScreenPilot _pilot;
    std::unique_ptr<ThrowSearch> _search;
    StoredThrows _stored; // the catalogue's, tried before a search
    Platform::Subscription _stageChanging = 0;
    Platform::Subscription _levelChanging = 0;
    Platform::Subscription _loose = 0;
    Result* _playing = nullptr; // the level being played, while PlayLevel runs
    bool _levelOver = false;
    bool _stageStarted = false;
    float _stageStart = 0.0f;
    int _crystalsCounted = 0;         // the balance when the crystals were last counted
    int _countingLine = -1;           // the line of _playing that the crystals credited now belong to
    std::vector<App::Throw> _history; // throws made on the stage since it was (re)started
    int _readyFrames = 0;
    App::Throw _aim; // the next throw, once searched
    bool _aimed = false;
    // The throws of every lost attempt at a stage, by catalogue index and stage: the search avoids
    // repeating a throw that lost after the same throws before it.
    std::map<std::pair<int, int>, std::vector<std::vector<App::Throw>>> _lost;
};

} // namespace App
