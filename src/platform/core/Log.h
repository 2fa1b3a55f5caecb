#pragma once

#include <cstddef>
#include <cstdint>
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

    // The last lines written, kept for the developer's on-screen console: at most `lines` (0, the
    // default, keeps none). Lines are kept whatever the sink, as they were written.
    static void KeepHistory(std::size_t lines);
    // Calls `visit` for each kept line, oldest first, under the log's lock (so it must not log).
    static void VisitHistory(const std::function<void(Level, std::string_view)>& visit);
    // Lines written since the start (kept or not): the console sees that something came.
    static std::uint64_t Written();
    static void ClearHistory();

private:
    static void Write(Level level, std::string_view line);
};

} // namespace Platform
