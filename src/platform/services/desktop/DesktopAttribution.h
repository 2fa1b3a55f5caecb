#pragma once

#include "platform/services/IAttribution.h"

#include <string>

namespace Platform {

// The attribution SDK on the desktop: no attribution service exists here, so it keeps its state and
// writes what it would send to the developer log, nothing more (and nothing while stopped).
class DesktopAttribution final : public IAttribution {
public:
    void SetDebug(bool debug) override { _debug = debug; }
    void Init(std::string_view developerKey, std::string_view appId) override;
    void Start() override;
    bool IsStopped() const override { return _stopped; }
    void SetStopped(bool stopped) override { _stopped = stopped; }
    void AnonymizeUser(bool anonymize) override { _anonymized = anonymize; }
    void SendEvent(std::string_view name, const std::map<std::string, std::string>& values) override;

    bool IsStarted() const { return _started; }
    int SentCount() const { return _sent; }

private:
    bool _debug = false;
    bool _initialised = false;
    bool _started = false;
    bool _stopped = false;
    bool _anonymized = false;
    int _sent = 0;
};

} // namespace Platform
