/*
 * Turns the JSON level list into Level records, dropping what cannot be used with a warning
 * instead of failing. Load reads the file and passes its text to Parse, which checks the outer
 * structure, then takes the entries one by one and lets ReadStages fetch their stage files. An
 * unusable file gives an empty list, for which LevelService puts in the Fallback level. Stage
 * documents are parsed here already, so the first load of a level finds them in parsedStages.
 */
#include "levels/LevelCatalogue.h"

#include "platform/assets/AssetPaths.h"
#include "platform/core/Log.h"
#include "platform/json/JsonReader.h"
#include "platform/json/JsonRecord.h"
#include "playfield/LevelDocument.h"

#include <cmath>

namespace Levels {

namespace {
void Warn(const std::filesystem::path& file, const std::string& what) {
    Platform::Log::Warning("level catalogue " + file.string() + ": " + what);
}

// The stage documents of one entry; broken ones are reported and left out.
void ReadStages(const Platform::JsonReader& entry, const std::filesystem::path& file,
                const std::string& where, Level& level) {
    const Platform::JsonReader stages = entry.Member("stages");
    for (std::size_t s = 0; s < stages.Size(); ++s) {
        const std::string name = stages.Element(s).AsString();
        const std::filesystem::path stageFile = file.parent_path() / name;
        std::optional<std::string> text = Platform::AssetPaths::ReadText(stageFile);
        if (!text) {
            Warn(file, where + ": stage " + stageFile.string() + " cannot be read; left out");
            continue;
        }
        std::shared_ptr<const Playfield::SerializedGrid> parsed;
        try {
            parsed = std::make_shared<const Playfield::SerializedGrid>(
                Playfield::ParseLevelDocument(*text, stageFile.string()));
        } catch (const Playfield::LevelDocumentError& e) {
            Warn(file, where + ": stage " + stageFile.string() + " is not a stage document (" + e.what() +
                           "); left out");
            continue;
        }
        // The three lists grow together, and only after a successful parse, so one index means the
        // same stage in each. If the second of three stages is broken, the first and third end up
        // at 0 and 1.
        level.stages.push_back(std::move(*text));
        level.stageFiles.push_back(name);
        level.parsedStages.push_back(std::move(parsed));
    }
}
} // namespace

std::vector<Level> LevelCatalogue::Load(const std::filesystem::path& file) {
    std::optional<std::string> text = Platform::AssetPaths::ReadText(file);
    if (!text) {
        Warn(file, "cannot be read; no levels");
        return {};
    }
    return Parse(*text, file);
}

// The path is not opened here; it names the catalogue in warnings and gives the folder in which
// stage files are looked up.
std::vector<Level> LevelCatalogue::Parse(std::string_view text, const std::filesystem::path& file) {
    std::vector<Level> levels;
    Platform::OrderedJson root;
    try {
        root = Platform::ParseJson(text, file.string());
    } catch (const Platform::JsonError& e) {
        Warn(file, std::string("not JSON: ") + e.what());
        return levels;
    }
    if (!root.is_object()) {
        Warn(file, "the top level is not an object; no levels");
        return levels;
    }
    const std::string source = file.string();
    Platform::JsonReader reader(root, source);
    Platform::JsonReader list = reader.Member("levels");
    // The missing case is tested first because the node is dereferenced right after.
    if (list.IsMissing() || !list.Node()->is_array()) {
        Warn(file, "\"levels\" is missing or not a list; no levels");
        return levels;
    }
    for (std::size_t i = 0; i < list.Size(); ++i) {
        const std::string where = "levels[" + std::to_string(i) + "]";
        Level level;
        try {
            const Platform::JsonReader entry = list.Element(i);
            if (entry.IsMissing() || !entry.Node()->is_object()) {
                Warn(file, where + " is not a level record; left out");
                continue;
            }
            // Read only when present, so an entry without these keys keeps Level's defaults of 25
            // and 1.
            if (entry.Has("stageSpacing")) level.stageSpacing = entry.ReadFloat("stageSpacing");
            if (entry.Has("cameraMoveTime")) level.cameraMoveTime = entry.ReadFloat("cameraMoveTime");
            level.scheme = entry.ReadString("scheme");
            level.isBonusLevel = entry.ReadBool("isBonusLevel");
            level.isBrightScene = entry.ReadBool("isBrightScene");
            // NaN would pass the comparison alone, hence isfinite. LevelService shifts each stage
            // by spacing times its index, so 25 puts the third stage 50 along negative x, while 0
            // would stack them all in one place.
            if (!std::isfinite(level.stageSpacing) || level.stageSpacing <= 0.0f) {
                Warn(file, where + ": stageSpacing must be a positive number; left out");
                continue;
            }
            if (!std::isfinite(level.cameraMoveTime) || level.cameraMoveTime < 0.0f) {
                Warn(file, where + ": cameraMoveTime must not be negative; left out");
                continue;
            }
            // Comes after the checks above, so a rejected entry reads no stage files.
            ReadStages(entry, file, where, level);
        } catch (const Platform::JsonError& e) {
            Warn(file, where + ": " + e.what() + "; left out");
            continue;
        }
        if (level.stages.empty()) {
            Warn(file, where + " has no playable stage; left out");
            continue;
        }
        // Entries left out close the gap: if levels[1] is dropped, levels[2] gets index 1 in the
        // result. LevelService picks levels by this index, not by the position that the warnings
        // name.
        levels.push_back(std::move(level));
    }
    return levels;
}

// parsedStages stays empty, so the text is parsed when the level first loads.
Level LevelCatalogue::Fallback() {
    Level level;
    level.stages.push_back("{}");
    level.stageFiles.push_back("empty");
    return level;
}

} // namespace Levels
