#pragma once

#include "platform/services/desktop/IDesktopNotifier.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Platform {

// The desktop's notification service through libnotify (freedesktop notifications on the session
// bus). Every call to it is made on one worker thread of its own, so a slow or missing service never
// holds up a frame. Without a session bus nothing is asked (no bus is started for the game): the
// service is absent.
class LibnotifyNotifier final : public IDesktopNotifier {
public:
    explicit LibnotifyNotifier(std::string appName);
    ~LibnotifyNotifier() override;
    LibnotifyNotifier(const LibnotifyNotifier&) = delete;
    LibnotifyNotifier& operator=(const LibnotifyNotifier&) = delete;

    State Service() const override { return _state.load(); }
    void Show(const std::string& id, const std::string& title, const std::string& body) override;
    std::vector<Outcome> Finished() override;

private:
    struct Job {
        std::string id, title, body;
    };
    void Run();
    bool Probe();
    bool Post(const Job& job);

    std::string _appName;
    std::atomic<State> _state{State::Unknown};
    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<Job> _jobs;
    std::vector<Outcome> _finished;
    bool _stopping = false;
    std::thread _worker; // last: it starts with everything above made
};

} // namespace Platform
