#pragma once

#include <string>

// A display for the render tests: the existing DISPLAY when set, otherwise a private Xvfb started on a free
// display number for this process and stopped when it exits.
class XvfbDisplay {
public:
    // True when a display is available; otherwise why holds the reason to skip.
    static bool Ensure(std::string& why);
    static void Stop();

private:
    static inline int _pid = -1;
    static inline bool _tried = false;
    static inline bool _ok = false;
    static inline std::string _why;
};
