/*
 * Builds a GameSettings from JSON text by starting with the built-in defaults and overwriting them
 * member by member. Load reads the file and passes its text to FromJson, with the bare file name
 * as the label used in warnings. An out-of-range number or an empty template name costs only that
 * member, while a JsonError discards everything read so far and returns plain defaults.
 */
#include "startup/GameSettings.h"

#include "platform/assets/AssetPaths.h"
#include "platform/core/Log.h"
#include "platform/json/JsonReader.h"
#include "platform/json/JsonRecord.h"
#include "playfield/LevelDocument.h"

#include <cmath>

namespace Startup {

namespace {
using Platform::JsonReader;

// Bounds that keep the game going: a delay within minutes, a mass the physics handles.
constexpr float MAX_DELAY = 600.0f;
constexpr float MAX_MASS = 1000.0f;

// Reads a positive float member up to `max`; a missing one keeps the default, a bad one is reported and
// keeps it.
void ReadPositive(const JsonReader& r, std::string_view name, float& value, const std::string& source,
                  float max) {
    if (!r.Has(name)) return;
    float v = r.ReadFloat(name);
    // Both tests are negated so that NaN, which fails every comparison, is refused as well. With a
    // max of 600, 0 and 600.5 are refused and 600 itself passes.
    if (!(v > 0.0f) || !(v <= max)) {
        Platform::Log::Warning(source + ": " + r.Member(name).Path() + ": must be a positive number up to " +
                               std::to_string(static_cast<int>(max)) + "; kept " + std::to_string(value));
        return;
    }
    value = v;
}

void ReadName(const JsonReader& r, std::string_view name, std::string& value, const std::string& source) {
    if (!r.Has(name)) return;
    std::string v = r.ReadString(name);
    // An absent name keeps the default silently, but one present and empty is reported, since no
    // template could be found by it.
    if (v.empty()) {
        Platform::Log::Warning(source + ": " + r.Member(name).Path() + ": must name a template; kept \"" +
                               value + "\"");
        return;
    }
    value = std::move(v);
}
} // namespace

GameSettings GameSettings::FromJson(std::string_view text, const std::string& source) {
    GameSettings s;
    try {
        Platform::OrderedJson doc = Platform::ParseJson(text, source);
        JsonReader root(doc, source);
        JsonReader common = root.Member("commonSettings");
        ReadPositive(common, "endLevelDelay", s.commonSettings.endLevelDelay, source, MAX_DELAY);
        ReadPositive(common, "ballMass", s.commonSettings.ballMass, source, MAX_MASS);
        ReadPositive(common, "dominoMass", s.commonSettings.dominoMass, source, MAX_MASS);
        ReadPositive(common, "dominoMaxMass", s.commonSettings.dominoMaxMass, source, MAX_MASS);
        if (common.Has("showDevMenuAnyway"))
            s.commonSettings.showDevMenuAnyway = common.ReadBool("showDevMenuAnyway");
        JsonReader grid = root.Member("gridSettings");
        if (grid.Has("YOffset")) {
            const float offset = grid.ReadFloat("YOffset");
            // Zero and negative offsets are valid here, so only the magnitude is limited, with the
            // bound itself allowed. NaN fails the comparison and ends in the warning branch.
            if (std::fabs(offset) <= Playfield::MAX_COORDINATE)
                s.gridSettings.YOffset = offset;
            else
                Platform::Log::Warning(source + ": " + grid.Member("YOffset").Path() + ": beyond " +
                                       std::to_string(static_cast<int>(Playfield::MAX_COORDINATE)) +
                                       "; kept " + std::to_string(s.gridSettings.YOffset));
        }
        ReadName(grid, "cellPrefab", s.gridSettings.cellPrefab, source);
        ReadName(grid, "crystalPrefab", s.gridSettings.crystalPrefab, source);
        if (grid.Has("ballSpawnDelay")) s.gridSettings.ballSpawnDelay = grid.ReadBool("ballSpawnDelay");
        JsonReader deployment = root.Member("deploymentSettings");
        s.socialPageUrl = deployment.ReadString("socialPageUrl");
        s.storePageUrl = deployment.ReadString("storePageUrl");
    } catch (const Platform::JsonError& e) {
        Platform::Log::Warning(std::string(e.what()) + "; the built-in settings are used");
        // A fresh object is returned instead of s, which may be half filled: an error raised in
        // gridSettings would otherwise leave the document's masses mixed with default grid values.
        return GameSettings{};
    }
    return s;
}

GameSettings GameSettings::Load(const std::filesystem::path& file) {
    auto text = Platform::AssetPaths::ReadText(file);
    // Without text there is nothing to parse, so the defaults go back directly.
    if (!text) return GameSettings{};
    return FromJson(*text, file.filename().string());
}

} // namespace Startup
