#pragma once

#include "ball/PowerCurve.h"

#include <filesystem>
#include <string_view>

namespace Levels {

// How the victory screen's "better than N% of players" figure grows with the level, from
// assets/records/records.json: {"percentByLevel": {"keys": [{"time": 0, "value": 0.3}, ...]},
// "randomFactor": 3, "startLevel": 2, "endLevel": 100}.
struct RecordsSettings {
    // Level position 0..1 to the share of players beaten, 0..1 (straight segments, held beyond the ends).
    Ball::PowerCurve percentByLevel{{{0.0f, 0.3f}, {1.0f, 0.97f}}};
    int randomFactor = 3;
    int startLevel = 2;
    int endLevel = 100;

    // A missing or broken file, or values that cannot work, are reported naming the file; the built-in
    // values stand in for the whole record.
    static RecordsSettings Load(const std::filesystem::path& file);
    static RecordsSettings Parse(std::string_view text, const std::filesystem::path& file);
};

} // namespace Levels
