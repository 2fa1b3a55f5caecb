#pragma once

#include <string>

// A display for the render tests: the existing DISPLAY when set, otherwise a private Xvfb started on a free
// display number for this process (TestSupport::XvfbServer) and stopped when it exits.
class XvfbDisplay {
public:
    // True when a display is available; otherwise why holds the reason to skip.
    static bool Ensure(std::string& why);
    static void Stop();
};
