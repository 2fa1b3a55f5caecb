#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace Platform {

// Two streams: developer lines (the game's diagnostic messages; off in release builds unless --log),
// and warnings/errors about broken input, which are always written.
class Log {
public:
    enum class Level { Dev, Warning, Error };
    using Sink = std::function<void(Level, std::string_view)>;

    static void Dev(std::string_view line);
    static void Warning(std::string_view line);
    static void Error(std::string_view line);

    static void SetDevEnabled(bool enabled);
    static bool DevEnabled();
    // Replaces the output (standard error by default); tests capture lines with it. Pass {} to restore.
    static void SetSink(Sink sink);

private:
    static void Write(Level level, std::string_view line);
};

} // namespace Platform
