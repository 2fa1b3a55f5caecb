#pragma once

#include "platform/core/Event.h"
#include "platform/core/Routine.h"

#include <functional>
#include <memory>
#include <random>

namespace Platform {
class IRemoteSettings;
}

namespace Remote {

// Makes the remote-settings service ask until it has an answer from the server: it waits for the
// device to be reachable (checking every OFFLINE_RECHECK_SECONDS), asks for an update, and after an
// answer that did not come from the server asks again after a back-off (doubling from
// FIRST_RETRY_SECONDS up to MAX_RETRY_SECONDS, with jitter). It stops at the first answer from the server.
class RemoteSettingsUpdater {
public:
    static constexpr float OFFLINE_RECHECK_SECONDS = 10.0f;
    static constexpr double FIRST_RETRY_SECONDS = 2.0;
    static constexpr double MAX_RETRY_SECONDS = 60.0;

    RemoteSettingsUpdater(Platform::IRemoteSettings& service, std::function<bool()> isReachable,
                          std::function<void(Platform::Routine)> runRoutine);
    ~RemoteSettingsUpdater();
    RemoteSettingsUpdater(const RemoteSettingsUpdater&) = delete;
    RemoteSettingsUpdater& operator=(const RemoteSettingsUpdater&) = delete;

    void StartUpdateAttempts();
    // A wait loop is running.
    bool IsWaiting() const { return _onWaiting; }
    // Whether it still listens for the service's answers.
    bool IsAttempting() const { return _subscription != 0; }
    int FailedAttempts() const { return _failures; }

private:
    void WaitLoop(double firstWait);
    Platform::Routine Wait(double firstWait, std::weak_ptr<RemoteSettingsUpdater*> alive);
    void WaitEnded();
    void OnSettingsUpdated(bool wasUpdatedFromServer, bool settingsChanged, int serverResponse);
    void Unsubscribe();
    bool Reachable() const { return !_isReachable || _isReachable(); }

    Platform::IRemoteSettings& _service;
    std::function<bool()> _isReachable;
    std::function<void(Platform::Routine)> _runRoutine;
    bool _onWaiting = false;
    Platform::Subscription _subscription = 0;
    int _failures = 0;
    std::mt19937 _random{std::random_device{}()};
    std::shared_ptr<RemoteSettingsUpdater*> _self;
};

} // namespace Remote
