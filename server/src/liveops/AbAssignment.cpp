/*
 * Turns group weights into cumulative upper bounds once, in the constructor, so that a lookup only
 * hashes the device and takes the first group whose bound lies above its point. The bounds run
 * parallel to the groups by index. Reordering the groups therefore moves devices even when the
 * weights stay the same.
 */
#include "liveops/AbAssignment.h"

#include <cmath>
#include <stdexcept>

namespace LiveOps {

AbAssignment::AbAssignment(std::string salt, std::vector<Group> groups)
    : _salt(std::move(salt)), _groups(std::move(groups)) {
    double total = 0;
    for (const Group& group : _groups) {
        if (!std::isfinite(group.weight) || group.weight < 0)
            throw std::invalid_argument("group \"" + group.name +
                                        "\": the weight must be a number of 0 or more");
        total += group.weight;
    }
    if (_groups.empty() || !(total > 0))
        throw std::invalid_argument("needs at least one group of positive weight");
    // Weights 1 and 3 give the bounds 0.25 and 1.0. The lookup compares strictly, so a point of
    // exactly 0.25 belongs to the second group.
    double running = 0;
    for (const Group& group : _groups) {
        running += group.weight;
        _upperBounds.push_back(running / total);
    }
}

double AbAssignment::Point(std::string_view salt, std::string_view deviceId) {
    std::uint64_t hash = 14695981039346656037ull;
    const auto mix = [&](std::string_view text) {
        for (unsigned char c : text) {
            hash ^= c;
            hash *= 1099511628211ull;
        }
    };
    mix(salt);
    // The separator keeps salt "ab" with device "c" apart from salt "a" with device "bc".
    mix(":");
    mix(deviceId);
    hash ^= hash >> 33;
    hash *= 0xff51afd7ed558ccdull;
    hash ^= hash >> 33;
    hash *= 0xc4ceb9fe1a85ec53ull;
    hash ^= hash >> 33;
    // Keeps the top 53 bits, as many as a double holds exactly, so the result cannot round up to
    // 1.
    return static_cast<double>(hash >> 11) * 0x1.0p-53;
}

const std::string& AbAssignment::GroupOf(std::string_view deviceId) const {
    const double point = Point(_salt, deviceId);
    for (std::size_t i = 0; i < _groups.size(); ++i)
        if (point < _upperBounds[i] && _groups[i].weight > 0) return _groups[i].name;
    // Rounding at the top end: the last group that has any weight.
    for (std::size_t i = _groups.size(); i-- > 0;)
        if (_groups[i].weight > 0) return _groups[i].name;
    return _groups.back().name;
}

} // namespace LiveOps
