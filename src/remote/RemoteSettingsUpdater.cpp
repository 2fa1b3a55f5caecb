/*
 * Drives the settings service in a loop of waiting, asking and judging the answer.
 * StartUpdateAttempts subscribes to the answers and enters WaitLoop, which ends in WaitEnded at
 * once or through the Wait routine. WaitEnded asks the service, and OnSettingsUpdated either stops
 * listening or enters WaitLoop again with a longer delay.
 */
#include "remote/RemoteSettingsUpdater.h"

#include "platform/services/Backoff.h"
#include "platform/services/IRemoteSettings.h"

namespace Remote {

RemoteSettingsUpdater::RemoteSettingsUpdater(Platform::IRemoteSettings& service,
                                             std::function<bool()> isReachable,
                                             std::function<void(Platform::Routine)> runRoutine)
    : _service(service), _isReachable(std::move(isReachable)), _runRoutine(std::move(runRoutine)),
      _self(std::make_shared<RemoteSettingsUpdater*>(this)) {}

RemoteSettingsUpdater::~RemoteSettingsUpdater() {
    Unsubscribe();
}

void RemoteSettingsUpdater::StartUpdateAttempts() {
    // A second call keeps the existing subscription, so an answer is not handled twice.
    if (_subscription == 0)
        _subscription = _service.OnCompleted().Subscribe([this](bool fromServer, bool changed, int response) {
            OnSettingsUpdated(fromServer, changed, response);
        });
    WaitLoop(0.0);
}

void RemoteSettingsUpdater::WaitLoop(double firstWait) {
    // One loop at a time.
    if (_onWaiting) return;
    _onWaiting = true;
    if (firstWait <= 0.0 && Reachable()) {
        WaitEnded();
        return;
    }
    if (_runRoutine) _runRoutine(Wait(firstWait, _self));
}

// The routine can outlive the updater, so it holds only a weak pointer and locks it after each
// wait; once the updater is gone the lock fails and the routine ends.
Platform::Routine RemoteSettingsUpdater::Wait(double firstWait, std::weak_ptr<RemoteSettingsUpdater*> alive) {
    if (firstWait > 0.0) co_await Platform::WaitForSeconds{static_cast<float>(firstWait)};
    for (;;) {
        const auto self = alive.lock();
        if (!self) co_return;
        if ((*self)->Reachable()) {
            (*self)->WaitEnded();
            co_return;
        }
        co_await Platform::WaitForSeconds{OFFLINE_RECHECK_SECONDS};
    }
}

void RemoteSettingsUpdater::WaitEnded() {
    // Cleared before UpdateNow: an answer arriving inside that call re-enters WaitLoop, which
    // would return at its guard if the flag were still set.
    _onWaiting = false;
    if (_service.WasLastUpdatedFromServer())
        Unsubscribe();
    else
        _service.UpdateNow();
}

void RemoteSettingsUpdater::OnSettingsUpdated(bool wasUpdatedFromServer, bool, int) {
    if (wasUpdatedFromServer) {
        _failures = 0;
        Unsubscribe();
        return;
    }
    ++_failures;
    const double unit = std::uniform_real_distribution<double>(0.0, 1.0)(_random);
    WaitLoop(Platform::BackoffDelay(_failures, FIRST_RETRY_SECONDS, MAX_RETRY_SECONDS, unit));
}

void RemoteSettingsUpdater::Unsubscribe() {
    if (_subscription == 0) return;
    _service.OnCompleted().Unsubscribe(_subscription);
    _subscription = 0;
}

} // namespace Remote
