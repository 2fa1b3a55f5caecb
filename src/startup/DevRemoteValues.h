#pragma once

#include <string>
#include <vector>

namespace Remote {
class RemoteSettingsHandler;
}

namespace Startup {

// The tuning values as the game sees them (what RemoteSettingsHandler answers), by their remote keys,
// for the developer menu: read as text, edited through the remote service's developer values.
struct DevRemoteValues {
    enum class Kind { Int, Float, Bool, Text, IntList, TextList };
    struct Entry {
        const char* key;
        Kind kind;
        std::string (*read)(const Remote::RemoteSettingsHandler&);
    };
    static const std::vector<Entry>& Entries();
    static const char* KindName(Kind kind);
};

} // namespace Startup
