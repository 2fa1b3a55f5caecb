/*
 * Passes app-analytics events on to the game's event analytics, converting each parameter to a
 * type that one takes, and drops them while collection is off. The dependency check answers later,
 * through the dispatcher's queue.
 */
#include "platform/services/desktop/DesktopAppAnalytics.h"

#include "platform/core/MainThreadDispatcher.h"
#include "platform/services/IEventAnalytics.h"

namespace Platform {

// _self is the one lasting owner of its pointer, so weak copies expire with this object and a
// queued answer is then skipped.
DesktopAppAnalytics::DesktopAppAnalytics(IEventAnalytics& events, MainThreadDispatcher& dispatcher)
    : _events(events), _dispatcher(dispatcher), _self(std::make_shared<DesktopAppAnalytics*>(this)) {}

DesktopAppAnalytics::~DesktopAppAnalytics() = default;

void DesktopAppAnalytics::CheckDependenciesAsync(std::function<void(const std::string& status)> done) {
    std::weak_ptr<DesktopAppAnalytics*> alive = _self;
    _dispatcher.Enqueue([alive, done = std::move(done)] {
        if (alive.lock() && done) done(Available);
    });
}

void DesktopAppAnalytics::LogEvent(std::string_view name, const AppAnalyticsParameters& parameters) {
    if (!_collecting) return;
    AnalyticsParameters converted;
    // 32-bit integers pass unchanged; 64-bit ones become doubles, which are exact only up to 2^53.
    for (const auto& [key, value] : parameters) {
        if (const auto* text = std::get_if<std::string>(&value))
            converted.emplace_back(key, *text);
        else if (const auto* i = std::get_if<std::int32_t>(&value))
            converted.emplace_back(key, *i);
        else if (const auto* l = std::get_if<std::int64_t>(&value))
            converted.emplace_back(key, static_cast<double>(*l));
        else if (const auto* f = std::get_if<float>(&value))
            converted.emplace_back(key, static_cast<double>(*f));
        else
            converted.emplace_back(key, std::get<double>(value));
    }
    _events.ReportEvent(name, converted);
}

} // namespace Platform
