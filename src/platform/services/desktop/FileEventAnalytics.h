#pragma once

#include "platform/services/IEventAnalytics.h"

#include <filesystem>
#include <fstream>

namespace Platform {

class IWallClock;

// Event analytics that stay on the machine: each report becomes one JSON line appended to a file,
// {"name": ..., "parameters": {...}, "time": "<UTC date and time>"}, flushed as it is written. A file
// that cannot be written gets one warning naming it; reports are then dropped and the game goes on.
class FileEventAnalytics final : public IEventAnalytics {
public:
    static constexpr const char* FileName = "analytics.jsonl";

    FileEventAnalytics(std::filesystem::path file, const IWallClock& clock);
    FileEventAnalytics(const FileEventAnalytics&) = delete;
    FileEventAnalytics& operator=(const FileEventAnalytics&) = delete;

    void Activate(std::string_view apiKey) override;
    void SetStatisticsSending(bool enabled) override { _sending = enabled; }
    void ReportEvent(std::string_view name, const AnalyticsParameters& parameters) override;

    bool IsActivated() const { return _activated; }
    bool IsSending() const { return _sending; }
    const std::filesystem::path& FilePath() const { return _file; }

private:
    bool Open();
    void Fail(std::string_view what);

    std::filesystem::path _file;
    const IWallClock& _clock;
    std::ofstream _out;
    bool _activated = false;
    bool _sending = false;
    bool _warned = false;
};

} // namespace Platform
