#pragma once

namespace App {

// A throw as a finger makes it: the drag from the ball to where the finger lets go, on the table's plane
// through the ball (world units). The ball flies the opposite way; only the direction sets its path.
struct Throw {
    float dx = 0.0f;
    float dz = 0.0f;
    // Seconds the finger waits once the ball stands ready (moving walls make the moment matter).
    float wait = 0.0f;

    bool operator==(const Throw&) const = default;
};

// How a stage went after a sequence of throws from its start.
struct ThrowOutcome {
    bool won = false;     // the game judged the stage won
    bool decided = false; // won or lost: no ball is left to throw
    int throws = 0;       // throws made
    int down = 0;         // dominoes counted as fallen
    int dominoes = 0;
    int crystals = 0; // collected on the stage
    float simSeconds = 0.0f;
    bool bonus = false;

    // What the aiming bot goes for: the stage won (on a bonus stage, which is always won in the end,
    // every domino down).
    bool Cleared() const { return won && (!bonus || down >= dominoes); }
};

} // namespace App
