#pragma once

#include "playfield/SerializedGrid.h"

#include <memory>
#include <string>
#include <vector>

namespace Levels {

// One level of the catalogue: its stage documents in play order and how they are laid out and shown.
struct Level {
    // The stage documents' texts, and the file each came from (for log lines).
    std::vector<std::string> stages;
    std::vector<std::string> stageFiles;
    // The same documents parsed, by the first load of the level (null where not parsed yet or broken,
    // empty for a level made in code): later loads use them instead of parsing the text again.
    std::vector<std::shared_ptr<const Playfield::SerializedGrid>> parsedStages;
    bool isBrightScene = false;
    float stageSpacing = 25.0f;
    float cameraMoveTime = 1.0f;
    std::string scheme;
    bool isBonusLevel = false;

    const std::vector<std::string>& Stages() const { return stages; }
    float StagesSpacing() const { return stageSpacing; }
    float CameraMoveTime() const { return cameraMoveTime; }
    bool IsBrightScene() const { return isBrightScene; }
    const std::string& Scheme() const { return scheme; }
    bool IsBonusLevel() const { return isBonusLevel; }
    // The name of the first stage document.
    std::string Name() const { return stageFiles.empty() ? std::string() : stageFiles.front(); }
};

} // namespace Levels
