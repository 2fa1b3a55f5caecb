#pragma once

#include "playfield/GridSettings.h"
#include "util/CommonSettings.h"

#include <filesystem>

namespace Startup {

// The settings records of the game (assets/records/settings.json), validated when loaded.
struct GameSettings {
    Util::CommonSettings commonSettings;
    Playfield::GridSettings gridSettings;

    // A missing or broken file, or a bad value, is reported by file and member; its defaults stay.
    static GameSettings Load(const std::filesystem::path& file);
    static GameSettings FromJson(std::string_view text, const std::string& source);
};

} // namespace Startup
