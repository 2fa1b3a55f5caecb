#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace Determinism {

// How the scene ended.
struct SceneState {
    std::uint64_t hash = 0; // every active rigid body's state, as raw bits
    int frames = 0;         // frames run from the game's start
    int bodies = 0;         // rigid bodies hashed
    int awake = 0;          // of them, not sleeping
    int down = 0;           // dominoes the stage counts as fallen
    int dominoes = 0;
};

// A fixed scene played on the real game, headless: a serpentine of 230 dominoes over the whole table
// with crystals beside it, a bomb at its end and a moving wall beyond its far turns, and one ball thrown
// at its first domino as a finger would throw it. The chain runs for half a minute; the scene is
// still moving (the bomb's blast) when it is hashed. The state of every body after a fixed
// number of frames is hashed; the hash is pinned, so that anything that makes the physics end
// otherwise (an optimised build, a compiler flag, an uninitialised value, a changed step) is seen.
class DominoScene {
public:
    // What an unchanged game gives, in the test build and in an optimised one alike. When the physics
    // is changed on purpose (a retuned template or setting), the stored throws must be checked again
    // (`krevolt-levels check --replay`, and `make check-levels` for those that no longer win) and this
    // value set to the new hash.
    static constexpr std::uint64_t PINNED_HASH = 0x3ca1283f5d14f5eeULL;

    // Frames played after the throw.
    static constexpr int PLAY_FRAMES = 60 * 30;

    struct Settings {
        // Metres the first domino is moved along the row: a deliberate change that must show.
        float nudge = 0.0f;
        // Every this many frames after the throw a line with the hash so far goes to `trace` (0: none),
        // to find where two builds part.
        int traceEvery = 0;
    };

    // The stage document of the scene.
    static std::string StageDocument(float nudge = 0.0f);
    // Plays the scene; nullopt after a line on standard error when the game did not come up.
    static std::optional<SceneState> Run(const Settings& settings);
};

} // namespace Determinism
