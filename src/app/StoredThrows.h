#pragma once

#include "app/Throw.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace App {

// The winning throws the level check stored for a catalogue's stages (its solutions file), by stage
// document as the catalogue names it. The aiming bot tries them before it searches.
class StoredThrows {
public:
    static constexpr const char* FileName = "solutions.json";

    // The solutions file beside a catalogue file; beside the game's own catalogue when `catalogue` is
    // empty.
    static std::filesystem::path FileFor(const std::filesystem::path& catalogue);
    // The throws of one stage's record, or nothing when the record is not a list of throws.
    static std::optional<std::vector<Throw>> ThrowsOf(const nlohmann::ordered_json& record);

    // The file's records. A missing file gives none; one that cannot be read or is not a solutions
    // file gives none with a warning naming it, and a stage record that is not a list of throws is
    // left out with a warning naming the stage.
    static StoredThrows Load(const std::filesystem::path& file);
    // The records of a solutions file's text; `source` names it in the warnings.
    static StoredThrows Parse(std::string_view text, const std::string& source);

    // The throws stored for a stage, or null.
    const std::vector<Throw>* Of(const std::string& stage) const;
    std::size_t Count() const { return _stages.size(); }

private:
    std::map<std::string, std::vector<Throw>, std::less<>> _stages;
};

} // namespace App
