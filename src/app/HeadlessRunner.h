#pragma once

#include "app/Options.h"

namespace App {

// The real game on a virtual clock (exactly 1/60 s a frame), with no window and no sound.
// Returns the process exit code.
int RunHeadless(const Options& options);

} // namespace App
