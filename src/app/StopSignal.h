#pragma once

namespace App {

// SIGTERM and SIGINT in a headless run. The handler only notes the signal; the runner's frame loops
// stop at the next frame, the progress is flushed and the run exits with 128 + the signal's number.
// A second signal while the first is being handled ends the process at once, as usual.
class StopSignal {
public:
    // Puts the handlers in place; once per process is enough, a second call changes nothing.
    static void Install();
    static bool Requested();
    // The signal that asked to stop, 0 when none did.
    static int Number();
    // "SIGTERM", "SIGINT", or "a signal" for any other.
    static const char* Name();
};

} // namespace App
