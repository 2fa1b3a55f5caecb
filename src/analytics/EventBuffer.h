/*
 * Holds events in the order they were tracked until a flusher takes them.
 */
#pragma once

#include "platform/services/IEventAnalytics.h"

#include <string>
#include <vector>

namespace Analytics {

// An event held until its network is ready.
struct HolderItem {
    std::string EventName;
    Platform::AnalyticsParameters Parameters;
};

class EventBuffer {
public:
    void Add(std::string name, Platform::AnalyticsParameters parameters) {
        _items.push_back({std::move(name), std::move(parameters)});
    }
    void ClearBuffer() { _items.clear(); }
    // Refers to the live list, which Add and ClearBuffer change; copy it before sending if either
    // may run meanwhile.
    const std::vector<HolderItem>& Items() const { return _items; }

private:
    std::vector<HolderItem> _items;
};

} // namespace Analytics
