#pragma once

#include <string>
#include <vector>

namespace Platform {

// The desktop's notification service (a popup outside the game's window).
class IDesktopNotifier {
public:
    enum class State { Unknown, Running, Absent };
    virtual ~IDesktopNotifier() = default;
    // Unknown until the service has been asked for; Absent once it is known to be missing or failed.
    virtual State Service() const = 0;
    struct Outcome {
        std::string id;
        bool shown = false;
    };
    // Hands the notification over; Finished() tells how it went.
    virtual void Show(const std::string& id, const std::string& title, const std::string& body) = 0;
    // What became of the notifications handed over since the last call.
    virtual std::vector<Outcome> Finished() = 0;
};

// No desktop service: headless runs and tests.
class NoDesktopNotifier final : public IDesktopNotifier {
public:
    State Service() const override { return State::Absent; }
    void Show(const std::string&, const std::string&, const std::string&) override {}
    std::vector<Outcome> Finished() override { return {}; }
};

} // namespace Platform
