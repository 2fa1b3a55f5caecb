#pragma once

#include "app/Options.h"

namespace App {

// The game in a window on real time (or, with --screenshot, the frames rendered on a virtual clock and
// the last one written as PNG). Falls back to the headless run when no window can be opened.
int RunWindowed(const Options& options);

} // namespace App
