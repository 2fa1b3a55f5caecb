/*
 * Looks through the interface directory and answers on the first one whose `operstate` reads "up".
 * If the directory cannot be opened, the loop has no entries and the answer is NotReachable.
 */
#include "platform/services/desktop/SystemReachability.h"

#include <fstream>
#include <string>

namespace Platform {

NetworkReachability SystemReachability::InternetReachability() const {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(_interfaces, ec)) {
        if (entry.path().filename() == "lo") continue;
        std::ifstream state(entry.path() / "operstate");
        std::string word;
        if (state >> word && word == "up") return NetworkReachability::ViaLocalAreaNetwork;
    }
    return NetworkReachability::NotReachable;
}

} // namespace Platform
