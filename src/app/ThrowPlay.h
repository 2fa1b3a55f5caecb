#pragma once

#include "app/Throw.h"

namespace App {

class GameSession;

// How a throw is made on a game session, the same on the game and on its copies so that both see the
// same timing: the ball must stand ready for SETTLE_FRAMES frames, then the finger drags it.
struct ThrowPlay {
    // Frames a ball stands ready before it is thrown (its drag collider grows on its first frames).
    static constexpr int SETTLE_FRAMES = 10;
    // Frames of the finger's move from the ball to the release point.
    static constexpr int DRAG_FRAMES = 12;

    // A ball stands on the current stage, not yet thrown, with the camera still, no throw being judged
    // and nothing on screen over it.
    static bool Ready(GameSession& session);
    // Frames a ball stands ready before the throw `t` is dragged.
    static int ReadyFrames(const Throw& t);
    // Scripts the drag on the session's pointer (it plays over the next frames).
    static void Drag(GameSession& session, const Throw& t);
};

} // namespace App
