#pragma once

#include "levels/Level.h"

#include <filesystem>
#include <string_view>
#include <vector>

namespace Levels {

// Reads the level catalogue: {"levels": [{"stages": ["row30.json", ...], "stageSpacing": 25,
// "cameraMoveTime": 1, "scheme": "Default", "isBonusLevel": false, "isBrightScene": false}, ...]}.
// Stage files are named relative to the catalogue's folder and read as text, parsed when their level
// first loads. A broken entry or a stage that cannot be read is reported in a warning naming the file
// and what is wrong, and left out; the rest of the catalogue stays (a broken stage document is reported
// and left out by the load of its level).
class LevelCatalogue {
public:
    static std::vector<Level> Load(const std::filesystem::path& file);
    static std::vector<Level> Parse(std::string_view text, const std::filesystem::path& file);
    // A level of one empty stage, for a catalogue with nothing playable in it.
    static Level Fallback();
};

} // namespace Levels
