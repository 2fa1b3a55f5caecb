#pragma once

#include "app/Options.h"

namespace App {

// The real game on a virtual clock (exactly 1/60 s a frame), with no window and no sound.
// Returns the process exit code.
int RunHeadless(const Options& options);

class GameSession;
// --level: the game goes to that level of the catalogue, as the developer level list does (the stored
// progress is left as it is). False after a message when there is no such level.
bool StartAtLevel(GameSession& session, const Options& options);

} // namespace App
