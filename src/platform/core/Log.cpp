#include "platform/core/Log.h"

#include <cstdio>
#include <mutex>

namespace Platform {
namespace {
std::mutex g_mutex;
Log::Sink g_sink;
bool g_devEnabled = true;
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

void Log::Write(Level level, std::string_view line) {
    std::lock_guard lock(g_mutex);
    if (g_sink) {
        g_sink(level, line);
        return;
    }
    const char* prefix = level == Level::Dev ? "" : (level == Level::Warning ? "warning: " : "error: ");
    std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(line.size()), line.data());
}

} // namespace Platform
