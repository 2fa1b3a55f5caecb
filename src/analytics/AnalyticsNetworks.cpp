/*
 * Connects the analytics networks to their SDKs. App-analytics events wait in a buffer until the
 * service is ready, then go back through Track in order; the attribution network only starts its
 * SDK.
 */
#include "analytics/AnalyticsNetworks.h"

#include "analytics/AttributionInitializer.h"
#include "analytics/EventFlusher.h"
#include "platform/core/Log.h"

namespace Analytics {

void AppAnalyticsNetwork::Init() {
    // Subscribed first, so that an answer given during the service's Init still flushes the
    // buffer.
    _service.OnInitialize.Subscribe([this] { Flush(); });
    _service.Init();
}

void AppAnalyticsNetwork::Track(std::string_view eventName, const Platform::AnalyticsParameters& parameters) {
    if (!_service.IsReady()) {
        _buffer.Add(std::string(eventName), parameters);
        return;
    }
    Platform::AppAnalyticsParameters converted;
    // Each value keeps its type: text, 32-bit integer, or otherwise double. Another type in the
    // variant would make std::get throw.
    for (const auto& [key, value] : parameters) {
        if (const auto* text = std::get_if<std::string>(&value))
            converted.emplace_back(key, *text);
        else if (const auto* i = std::get_if<std::int32_t>(&value))
            converted.emplace_back(key, *i);
        else
            converted.emplace_back(key, std::get<double>(value));
    }
    _service.LogEvent(eventName, converted);
}

void AppAnalyticsNetwork::Flush() {
    // Flushing calls Track again, so without readiness the events would just be buffered anew.
    if (_service.IsReady()) EventFlusher::FlushEvents(*this, _buffer);
}

void AttributionAnalyticsNetwork::Init() {
    _initializer.StartAttribution();
}

} // namespace Analytics
