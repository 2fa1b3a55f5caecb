/*
 * Keeps two tables of random ids with their expiry times under one mutex: links, which are spent
 * once, and the sessions they open. Inserting into a table prunes it first, so no background
 * clean-up is needed. Expiry uses the steady clock, which changes of the system time do not move.
 */
#include "liveops/AdminSessions.h"

#include "liveops/SecureRandom.h"

#include <algorithm>

namespace LiveOps {

// The caller must hold the mutex. Pruning before an insert leaves room for the new entry, so a
// table ends at 1000 at most.
void AdminSessions::Prune(std::unordered_map<std::string, Clock::time_point>& table) {
    const auto now = Clock::now();
    std::erase_if(table, [&](const auto& entry) { return entry.second <= now; });
    // Still full: drop the one that ends soonest.
    while (table.size() >= MAX_ENTRIES)
        table.erase(std::min_element(table.begin(), table.end(),
                                     [](const auto& a, const auto& b) { return a.second < b.second; }));
}

std::string AdminSessions::OpenSession() {
    std::string id = RandomHex(16);
    std::lock_guard lock(_mutex);
    Prune(_sessions);
    _sessions[id] = Clock::now() + SESSION_LIFE;
    return id;
}

bool AdminSessions::IsSession(const std::string& id) {
    std::lock_guard lock(_mutex);
    const auto found = _sessions.find(id);
    // An expired session stays in the table until the next OpenSession, hence the time check here.
    return found != _sessions.end() && found->second > Clock::now();
}

std::string AdminSessions::MakeLink() {
    std::string code = RandomHex(16);
    std::lock_guard lock(_mutex);
    Prune(_links);
    _links[code] = Clock::now() + LINK_LIFE;
    return code;
}

std::string AdminSessions::RedeemLink(const std::string& code) {
    {
        std::lock_guard lock(_mutex);
        const auto found = _links.find(code);
        if (found == _links.end()) return {};
        const bool valid = found->second > Clock::now();
        // Erased under the same lock as the lookup, so two simultaneous requests cannot both use
        // one link.
        _links.erase(found);
        if (!valid) return {};
    }
    // The lock is released by now: OpenSession takes the same non-recursive mutex and would
    // otherwise deadlock.
    return OpenSession();
}

} // namespace LiveOps
