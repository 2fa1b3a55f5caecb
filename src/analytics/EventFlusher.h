#pragma once

#include "analytics/EventBuffer.h"
#include "analytics/IAnalyticsNetwork.h"

namespace Analytics {

struct EventFlusher {
    // Sends every held event through the network, in order, then empties the buffer.
    static void FlushEvents(IAnalyticsNetwork& network, EventBuffer& buffer) {
        const std::vector<HolderItem> items = buffer.Items();
        buffer.ClearBuffer();
        for (const HolderItem& item : items)
            network.Track(item.EventName, item.Parameters);
    }
};

} // namespace Analytics
