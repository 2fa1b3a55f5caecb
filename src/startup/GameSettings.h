#pragma once

#include "playfield/GridSettings.h"
#include "util/CommonSettings.h"

#include <filesystem>
#include <string>

namespace Startup {

// The settings records of the game (assets/records/settings.json), validated when loaded.
struct GameSettings {
    Util::CommonSettings commonSettings;
    Playfield::GridSettings gridSettings;
    // The studio's social page, opened by the shop's follow button ("deploymentSettings").
    std::string socialPageUrl;
    // The game's page in the store, opened by the rating prompt's "rate" ("deploymentSettings").
    std::string storePageUrl;

    // A missing or broken file, or a bad value, is reported by file and member; its defaults stay.
    static GameSettings Load(const std::filesystem::path& file);
    static GameSettings FromJson(std::string_view text, const std::string& source);
};

} // namespace Startup
