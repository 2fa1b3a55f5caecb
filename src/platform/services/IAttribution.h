#pragma once

#include <map>
#include <string>
#include <string_view>

namespace Platform {

// The attribution SDK: started once with the developer key and the application's id; while stopped it
// sends nothing.
class IAttribution {
public:
    virtual ~IAttribution() = default;
    virtual void SetDebug(bool debug) = 0;
    virtual void Init(std::string_view developerKey, std::string_view appId) = 0;
    virtual void Start() = 0;
    virtual bool IsStopped() const = 0;
    virtual void SetStopped(bool stopped) = 0;
    virtual void AnonymizeUser(bool anonymize) = 0;
    virtual void SendEvent(std::string_view name, const std::map<std::string, std::string>& values) = 0;
};

} // namespace Platform
