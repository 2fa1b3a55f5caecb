#pragma once

#include "platform/services/HttpRequest.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Platform::LiveOps {

// Where the live-ops server is and who asks: the base address (`--liveops URL`) and the device's id,
// the two things every request of the protocol carries.
class LiveOpsEndpoint {
public:
    // Nothing (with `problem` set) unless `url` is an http:// or https:// address with a host; a
    // trailing "/" is dropped.
    static std::optional<LiveOpsEndpoint> FromUrl(std::string_view url, std::string deviceId,
                                                  std::string& problem);

    const std::string& BaseUrl() const { return _base; }
    const std::string& DeviceId() const { return _deviceId; }
    // A request of `path` ("/v1/..."), with the device's id.
    HttpRequest Request(HttpRequest::Method method, std::string_view path) const;

private:
    std::string _base;
    std::string _deviceId;
};

// The device's id: 32 hex digits, made once from the system's random source and kept in `file`. A
// file that holds no valid id (damaged, edited) is replaced with a new one, after a warning.
std::string LoadOrCreateDeviceId(const std::filesystem::path& file);
// The protocol's rule for ids: 4 to 64 characters of A-Z a-z 0-9 . _ -
bool IsValidDeviceId(std::string_view id);
// 32 random hex digits from the system's random source.
std::string RandomHexId();

} // namespace Platform::LiveOps
