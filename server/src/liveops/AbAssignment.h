#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace LiveOps {

// The A/B groups of one experiment and the rule that places a device in one of them: a hash of the
// experiment's salt and the device id, read as a number in [0, 1) and laid over the groups' cumulative
// weights. Nothing is stored: a device keeps its group on every server for as long as the salt, the
// groups and their weights stay the same.
class AbAssignment {
public:
    struct Group {
        std::string name;
        double weight = 0;
    };

    // Needs at least one group of positive weight; throws std::invalid_argument otherwise.
    AbAssignment(std::string salt, std::vector<Group> groups);

    const std::string& GroupOf(std::string_view deviceId) const;
    const std::vector<Group>& Groups() const { return _groups; }
    const std::string& Experiment() const { return _salt; }

    // The point of a device in [0, 1): FNV-1a over "salt:device", mixed by the 64-bit finaliser of
    // MurmurHash3 so that ids that differ in one character land far apart.
    static double Point(std::string_view salt, std::string_view deviceId);

private:
    std::string _salt;
    std::vector<Group> _groups;
    std::vector<double> _upperBounds; // cumulative weights divided by the total
};

} // namespace LiveOps
