/*
 * Fills the fields of a derived record from the remote-config service and retries until a fetch
 * succeeds. Init applies the values the service already holds and starts the first fetch; success
 * activates the fetched values and applies them again, while failure goes through Failed to a
 * waiting routine that ends in another TryFetch. Callbacks and routines reach the record through a
 * weak pointer to _self, so one that outlives the record does nothing. _fetching keeps a second
 * fetch from starting while one is running.
 */
#include "remote/RemoteConfigAsset.h"

#include "platform/core/Log.h"
#include "platform/services/Backoff.h"
#include "platform/services/IRemoteConfig.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

namespace Remote {

// The cell holds this record's own address and the record is its one lasting owner, so a weak_ptr
// taken from it expires with the record. A copy runs this constructor too and gets a cell of its
// own.
RemoteConfigAsset::RemoteConfigAsset() : _self(std::make_shared<RemoteConfigAsset*>(this)) {}

// A copy is a fresh record with the same values: no subscribers, not initialised.
RemoteConfigAsset::RemoteConfigAsset(const RemoteConfigAsset&) : RemoteConfigAsset() {}

RemoteConfigAsset::~RemoteConfigAsset() = default;

void RemoteConfigAsset::Init(const Services& services) {
    if (_built) {
        UpdateFields(false);
        return;
    }
    _services = services;
    _built = true;
    UpdateFields(false);
    TryFetch();
}

void RemoteConfigAsset::UpdateFields(bool fromServer) {
    if (Platform::IRemoteConfig* config = _services.config) {
        const std::vector<std::string> keys = config->Keys();
        for (const RemoteField& entry : RemoteFields()) {
            if (std::find(keys.begin(), keys.end(), entry.name) == keys.end()) continue;
            const std::string_view key = entry.name;
            // A value that does not read as the field's kind leaves the field as it is (the service has
            // warned about it).
            std::visit(
                [&](auto* field) {
                    using T = std::remove_pointer_t<decltype(field)>;
                    if constexpr (std::is_same_v<T, std::string>) {
                        if (auto v = config->GetString(key)) *field = std::move(*v);
                    } else if constexpr (std::is_same_v<T, std::int32_t>) {
                        // Narrowed to 32 bits; a value out of that range is taken as no value.
                        if (auto v = config->GetLong(key); v &&
                                                           *v >= std::numeric_limits<std::int32_t>::min() &&
                                                           *v <= std::numeric_limits<std::int32_t>::max())
                            *field = static_cast<std::int32_t>(*v);
                    } else if constexpr (std::is_same_v<T, std::int64_t>) {
                        if (auto v = config->GetLong(key)) *field = *v;
                    } else if constexpr (std::is_same_v<T, float>) {
                        // NaN and infinities fail this comparison too, as does 1e39, which a float
                        // cannot hold.
                        if (auto v = config->GetDouble(key);
                            v && std::fabs(*v) <= std::numeric_limits<float>::max())
                            *field = static_cast<float>(*v);
                    } else if constexpr (std::is_same_v<T, double>) {
                        if (auto v = config->GetDouble(key)) *field = *v;
                    } else if constexpr (std::is_same_v<T, bool>) {
                        if (auto v = config->GetBool(key)) *field = *v;
                    }
                },
                entry.field);
        }
    }
    OnUpdatedCalled();
    // Subscribers run before _initialized is set, so during the first server update they still
    // read Initialized() as false.
    OnUpdated.Raise(fromServer);
    if (fromServer) _initialized = true;
}

void RemoteConfigAsset::TryFetch() {
    if (!_services.config || _fetching) return;
    _fetching = true;
    std::weak_ptr<RemoteConfigAsset*> alive = _self;
    _services.config->FetchAsync(0.0).Then([alive](const bool& fetched) {
        const auto self = alive.lock();
        if (!self) return;
        RemoteConfigAsset& asset = **self;
        // Cleared before Failed or UpdateFields, so a TryFetch made from a subscriber or a retry
        // is not turned away.
        asset._fetching = false;
        if (!fetched) {
            asset.Failed();
            return;
        }
        asset._failures = 0;
        asset._services.config->Activate();
        asset.UpdateFields(true);
    });
}

void RemoteConfigAsset::Failed() {
    ++_failures;
    double wait = OFFLINE_RECHECK_SECONDS;
    if (Reachable()) {
        const double unit = std::uniform_real_distribution<double>(0.0, 1.0)(_random);
        wait = Platform::BackoffDelay(_failures, FIRST_RETRY_SECONDS, MAX_RETRY_SECONDS, unit);
    }
    if (!_services.runRoutine) return;
    _services.runRoutine(RetryAfter(wait, _self));
}

// The weak pointer is a parameter by value, so it lives in the coroutine's frame; after a wait the
// record may be gone, and `this` must not be used before the lock succeeds.
Platform::Routine RemoteConfigAsset::RetryAfter(double seconds, std::weak_ptr<RemoteConfigAsset*> alive) {
    co_await Platform::WaitForSeconds{static_cast<float>(seconds)};
    for (;;) {
        const auto self = alive.lock();
        if (!self) co_return;
        if ((*self)->Reachable()) {
            (*self)->TryFetch();
            co_return;
        }
        co_await Platform::WaitForSeconds{OFFLINE_RECHECK_SECONDS};
    }
}

} // namespace Remote
