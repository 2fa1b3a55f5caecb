/*
 * Counts, stores and outputs log lines through one shared write path, which the public level
 * methods enter with their own level; developer lines are dropped before it when their switch is
 * off. The lock is held for the whole of a write, sink call included, so lines from several
 * threads do not mix. As std::mutex is not recursive, a sink must not call back into the log.
 */
#include "platform/core/Log.h"

#include <cstdio>
#include <deque>
#include <mutex>

namespace Platform {
namespace {
std::mutex g_mutex;
Log::Sink g_sink;
bool g_devEnabled = true;
struct Line {
    Log::Level level;
    std::string text;
};
std::deque<Line> g_history;
std::size_t g_historyLines = 0;
std::uint64_t g_written = 0;
} // namespace

void Log::Dev(std::string_view line) {
    if (g_devEnabled) Write(Level::Dev, line);
}
void Log::Warning(std::string_view line) {
    Write(Level::Warning, line);
}
void Log::Error(std::string_view line) {
    Write(Level::Error, line);
}

void Log::SetDevEnabled(bool enabled) {
    std::lock_guard lock(g_mutex);
    g_devEnabled = enabled;
}
bool Log::DevEnabled() {
    return g_devEnabled;
}

void Log::SetSink(Sink sink) {
    std::lock_guard lock(g_mutex);
    g_sink = std::move(sink);
}

void Log::KeepHistory(std::size_t lines) {
    std::lock_guard lock(g_mutex);
    g_historyLines = lines;
    while (g_history.size() > g_historyLines)
        g_history.pop_front();
}

void Log::VisitHistory(const std::function<void(Level, std::string_view)>& visit) {
    std::lock_guard lock(g_mutex);
    for (const Line& line : g_history)
        visit(line.level, line.text);
}

std::uint64_t Log::Written() {
    std::lock_guard lock(g_mutex);
    return g_written;
}

void Log::ClearHistory() {
    std::lock_guard lock(g_mutex);
    g_history.clear();
}

void Log::Write(Level level, std::string_view line) {
    std::lock_guard lock(g_mutex);
    ++g_written;
    if (g_historyLines > 0) {
        // The oldest line goes before the new one is added: with a limit of 3 and 3 lines kept,
        // the count stays 3.
        if (g_history.size() >= g_historyLines) g_history.pop_front();
        g_history.push_back(Line{level, std::string(line)});
    }
    if (g_sink) {
        g_sink(level, line);
        return;
    }
    const char* prefix = level == Level::Dev ? "" : (level == Level::Warning ? "warning: " : "error: ");
    // A string_view need not end in a null character, so its length is passed as the precision.
    std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(line.size()), line.data());
}

} // namespace Platform
