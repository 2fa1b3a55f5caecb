#pragma once

#include "app/Options.h"

namespace App {

// The exit status of a headless run whose progress could not be saved (the data folder cannot be
// written, the disk is full): the run plays on, but what it did is lost.
constexpr int EXIT_NOT_SAVED = 3;

// The real game on a virtual clock (exactly 1/60 s a frame), with no window and no sound. SIGTERM and
// SIGINT stop it at the next frame with the progress flushed (exit status 128 + the signal's number).
// Returns the process exit code: 0, 2 when it could not start, or EXIT_NOT_SAVED.
int RunHeadless(const Options& options);

class GameSession;
// --level: the game goes to that level of the catalogue, as the developer level list does (the stored
// progress is left as it is). False after a message when there is no such level.
bool StartAtLevel(GameSession& session, const Options& options);

} // namespace App
