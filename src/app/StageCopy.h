#pragma once

#include "app/Options.h"
#include "app/Throw.h"
#include "levels/Level.h"
#include "platform/core/Vector3.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace App {

class CacheFolder;
class GameSession;

// A second headless game holding one level (every stage of it, laid out as in the game), on which
// throws are tried with the real physics: a stage is switched to (set up again as the game does) and
// the throws are played on it as a finger would make them, with the game's own timing.
class StageCopy {
public:
    // `game` gives the assets, remote settings and seed; the copy keeps its saved state in a folder
    // of its own under the game's data folder's cache (FoldersOf), removed with it. The folders of
    // copies whose process did not end normally are removed when the next copy is made.
    StageCopy(const Options& game, Levels::Level level);
    ~StageCopy();
    StageCopy(const StageCopy&) = delete;
    StageCopy& operator=(const StageCopy&) = delete;

    // Where the copies of `game` keep their folders, each named FolderPrefix and six characters.
    static std::filesystem::path FoldersOf(const Options& game);
    static constexpr const char* FolderPrefix = "copy-";

    // False when the copy's game did not come up (nothing can be played on it).
    bool Ready() const { return _ready; }
    const Levels::Level& Level() const { return _level; }
    int Stages() const;
    // Plays the throws on stage `stage` from its start, each after the previous one was judged; stops
    // when the stage is decided. With `moverElapsed` (seconds each of the stage's moving walls has
    // moved, in their order on the grid), the walls are set to that phase when the last throw's ball
    // stands ready, so that its wait finds them where they will be in the game that gave the phases.
    ThrowOutcome Play(int stage, const std::vector<Throw>& throws,
                      const std::vector<float>* moverElapsed = nullptr);

    // Where the ball of stage `stage` stands and the stage's dominoes, for aiming.
    struct Layout {
        Platform::Vector3 ball;
        std::vector<Platform::Vector3> dominoes;
        Platform::Vector3 tableMin, tableMax; // the table's extent
        int tries = 0;
        bool bonus = false;
        bool moving = false; // walls that move on the stage
    };
    Layout LayoutOf(int stage);
    // Whether a finger can make the drag on stage `stage`: both ends on screen, the release over the
    // table. Only valid right after LayoutOf(stage).
    bool FingerCanMake(const Throw& t) const;
    // The drag's ends in screen pixels (from the top-left).
    void ScreenPoints(const Throw& t, float& fromX, float& fromY, float& toX, float& toY) const;

private:
    bool SwitchTo(int stage);
    void AlignMovers(const std::vector<float>& elapsed);
    bool RunUntil(const std::function<bool()>& done, int maxFrames);

    Levels::Level _level;
    std::unique_ptr<CacheFolder> _folder;
    std::unique_ptr<GameSession> _session;
    bool _ready = false;
    Layout _layout;
};

} // namespace App
