#pragma once

#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

namespace LiveOps {

// Browser sessions of the dashboard and the single-use links that open them, in this server's memory.
// Both are random 128-bit ids; both expire; the tables are bounded.
class AdminSessions {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::seconds SESSION_LIFE{12 * 3600};
    static constexpr std::chrono::seconds LINK_LIFE{120};

    std::string OpenSession();
    bool IsSession(const std::string& id);
    std::string MakeLink();
    // Uses up the link: a session id when it was valid, nothing otherwise.
    std::string RedeemLink(const std::string& code);

private:
    static constexpr std::size_t MAX_ENTRIES = 1000;
    void Prune(std::unordered_map<std::string, Clock::time_point>& table);

    std::mutex _mutex;
    std::unordered_map<std::string, Clock::time_point> _sessions; // id -> expiry
    std::unordered_map<std::string, Clock::time_point> _links;
};

} // namespace LiveOps
