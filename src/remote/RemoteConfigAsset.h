#pragma once

#include "platform/core/Event.h"
#include "platform/core/Routine.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Platform {
class IRemoteConfig;
}

namespace Remote {

// A field of a record that follows the remote configuration, with the key it follows: the role the
// remote-field-name attribute plays, as an explicit table (each record lists its fields).
struct RemoteField {
    using Ref = std::variant<std::string*, std::int32_t*, std::int64_t*, float*, double*, bool*>;
    std::string_view name;
    Ref field;
};

// A record filled by name from the remote-config service: it fetches, retries and fills; a record of a
// feature only lists its fields (RemoteFields). The values before any fetch are the record's own, or
// those the service activated in an earlier run. Main thread only.
//
// A failed fetch is tried again after a back-off that doubles from FIRST_RETRY_SECONDS up to
// MaxRetrySeconds (with jitter) while the device is reachable, and every OFFLINE_RECHECK_SECONDS once it
// is reachable again when it is not. A success starts the back-off afresh.
class RemoteConfigAsset {
public:
    static constexpr float OFFLINE_RECHECK_SECONDS = 20.0f;
    static constexpr double FIRST_RETRY_SECONDS = 2.0;
    static constexpr double MAX_RETRY_SECONDS = 60.0;

    struct Services {
        Platform::IRemoteConfig* config = nullptr;
        std::function<bool()> isReachable;                 // none: always reachable
        std::function<void(Platform::Routine)> runRoutine; // the waits between attempts
    };

    RemoteConfigAsset();
    RemoteConfigAsset(const RemoteConfigAsset& other);
    RemoteConfigAsset& operator=(const RemoteConfigAsset&) = delete;
    virtual ~RemoteConfigAsset();

    // A copy of `asset` (which stays untouched), initialised.
    template <class T>
    static std::unique_ptr<T> InitAndClone(const T& asset, const Services& services) {
        auto copy = std::make_unique<T>(asset);
        copy->Init(services);
        return copy;
    }

    // Applies what the service holds, then starts the first fetch (once; later calls only apply).
    void Init(const Services& services);
    void TryFetch();
    // Sets every listed field whose key the service holds, then raises OnUpdated(fromServer).
    void UpdateFields(bool fromServer);

    // Raised with whether the values came from the server: once at Init with false, once per fetch.
    Platform::Event<bool> OnUpdated;
    // True after the first update from the server.
    bool Initialized() const { return _initialized; }
    // Fetches that failed in a row.
    int FailedFetches() const { return _failures; }

protected:
    // Pointers into this record.
    virtual std::vector<RemoteField> RemoteFields() = 0;
    virtual void OnUpdatedCalled() {}

private:
    void Failed();
    Platform::Routine RetryAfter(double seconds, std::weak_ptr<RemoteConfigAsset*> alive);
    bool Reachable() const { return !_services.isReachable || _services.isReachable(); }

    Services _services;
    bool _built = false;
    bool _initialized = false;
    bool _fetching = false;
    int _failures = 0;
    std::mt19937 _random{std::random_device{}()};
    std::shared_ptr<RemoteConfigAsset*> _self;
};

} // namespace Remote
