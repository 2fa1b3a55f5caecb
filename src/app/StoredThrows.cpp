#include "app/StoredThrows.h"

#include "platform/assets/AssetPaths.h"
#include "platform/core/Log.h"

#include <fstream>
#include <sstream>
#include <system_error>

namespace App {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

fs::path StoredThrows::FileFor(const fs::path& catalogue) {
    if (catalogue.empty()) return Platform::AssetPaths::Resolve(fs::path("levels") / FileName);
    return (catalogue.parent_path().empty() ? fs::path(".") : catalogue.parent_path()) / FileName;
}

std::optional<std::vector<Throw>> StoredThrows::ThrowsOf(const Json& record) {
    if (!record.is_object() || !record.contains("throws") || !record["throws"].is_array())
        return std::nullopt;
    std::vector<Throw> throws;
    for (const Json& t : record["throws"]) {
        if (!t.is_object() || !t.contains("drag") || !t["drag"].is_array() || t["drag"].size() != 2 ||
            !t["drag"][0].is_number() || !t["drag"][1].is_number())
            return std::nullopt;
        if (t.contains("wait") && !t["wait"].is_number()) return std::nullopt;
        throws.push_back({t["drag"][0].get<float>(), t["drag"][1].get<float>(), t.value("wait", 0.0f)});
    }
    return throws;
}

StoredThrows StoredThrows::Load(const fs::path& file) {
    StoredThrows stored;
    std::error_code ec;
    if (!fs::exists(file, ec)) return stored;
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in || in.bad()) {
        Platform::Log::Warning("stored throws: " + file.string() + " cannot be read");
        return stored;
    }
    Json doc;
    try {
        doc = Json::parse(text.str());
    } catch (const Json::exception& e) {
        Platform::Log::Warning("stored throws: " + file.string() + " is not JSON: " + e.what());
        return stored;
    }
    if (!doc.is_object() || !doc.contains("stages") || !doc["stages"].is_object()) {
        Platform::Log::Warning("stored throws: " + file.string() +
                               " is not a solutions file (\"stages\" must be an object)");
        return stored;
    }
    for (const auto& [stage, record] : doc["stages"].items()) {
        auto throws = ThrowsOf(record);
        if (!throws) {
            Platform::Log::Warning("stored throws: " + file.string() + ": the record of " + stage +
                                   " is not a list of throws");
            continue;
        }
        stored._stages.emplace(stage, std::move(*throws));
    }
    return stored;
}

const std::vector<Throw>* StoredThrows::Of(const std::string& stage) const {
    const auto it = _stages.find(stage);
    return it == _stages.end() ? nullptr : &it->second;
}

} // namespace App
