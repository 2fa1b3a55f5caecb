/*
 * Finds, reads and checks a JSON file of throws and keeps them by stage name. Load reads the text
 * and hands it to Parse, which passes each stage's record through ThrowsOf and keeps the good
 * ones. Problems with the content end in a warning and fewer records, so a caller only has to
 * handle null from Of.
 */
#include "app/StoredThrows.h"

#include "platform/assets/AssetPaths.h"
#include "platform/core/Log.h"
#include "platform/json/JsonRecord.h"

#include <fstream>
#include <sstream>
#include <system_error>

namespace App {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

fs::path StoredThrows::FileFor(const fs::path& catalogue) {
    if (catalogue.empty()) return Platform::AssetPaths::Resolve(fs::path("levels") / FileName);
    // A bare file name has no parent path, so "list.json" leads to "./solutions.json" and
    // "sets/list.json" to "sets/solutions.json".
    return (catalogue.parent_path().empty() ? fs::path(".") : catalogue.parent_path()) / FileName;
}

namespace {
// A number of a record as a float; nothing when it is no number or too large for one.
std::optional<float> FloatOf(const Json& number) {
    if (!number.is_number()) return std::nullopt;
    return Platform::NarrowToFloat(number.get<double>());
}
} // namespace

// One malformed throw rejects the whole record, since the later throws of a sequence build on the
// earlier ones. An empty array is accepted and gives an empty list.
std::optional<std::vector<Throw>> StoredThrows::ThrowsOf(const Json& record) {
    if (!record.is_object() || !record.contains("throws") || !record["throws"].is_array())
        return std::nullopt;
    std::vector<Throw> throws;
    for (const Json& t : record["throws"]) {
        if (!t.is_object() || !t.contains("drag") || !t["drag"].is_array() || t["drag"].size() != 2)
            return std::nullopt;
        const std::optional<float> dx = FloatOf(t["drag"][0]), dz = FloatOf(t["drag"][1]);
        // A missing wait means none, but one that is present and not a usable number rejects the
        // record.
        const std::optional<float> wait = t.contains("wait") ? FloatOf(t["wait"]) : 0.0f;
        if (!dx || !dz || !wait) return std::nullopt;
        throws.push_back({*dx, *dz, *wait});
    }
    return throws;
}

StoredThrows StoredThrows::Load(const fs::path& file) {
    std::error_code ec;
    // With an error_code a failed lookup returns false instead of throwing, so it counts as a
    // missing file.
    if (!fs::exists(file, ec)) return {};
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in || in.bad()) {
        Platform::Log::Warning("stored throws: " + file.string() + " cannot be read");
        return {};
    }
    return Parse(text.str(), file.string());
}

StoredThrows StoredThrows::Parse(std::string_view text, const std::string& source) {
    StoredThrows stored;
    Json doc;
    try {
        doc = Platform::ParseJson(text, source);
    } catch (const Platform::JsonError& e) {
        Platform::Log::Warning("stored throws: " + source + " is not JSON: " + e.Problem());
        return stored;
    }
    if (!doc.is_object() || !doc.contains("stages") || !doc["stages"].is_object()) {
        Platform::Log::Warning("stored throws: " + source +
                               " is not a solutions file (\"stages\" must be an object)");
        return stored;
    }
    for (const auto& [stage, record] : doc["stages"].items()) {
        auto throws = ThrowsOf(record);
        if (!throws) {
            Platform::Log::Warning("stored throws: " + source + ": the record of " + stage +
                                   " is not a list of throws");
            continue;
        }
        stored._stages.emplace(stage, std::move(*throws));
    }
    return stored;
}

// The pointer leads into the map and is valid only while this object lives. An empty list is not
// null.
const std::vector<Throw>* StoredThrows::Of(const std::string& stage) const {
    const auto it = _stages.find(stage);
    return it == _stages.end() ? nullptr : &it->second;
}

} // namespace App
