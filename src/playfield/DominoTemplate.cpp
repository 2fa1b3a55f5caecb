#include "playfield/DominoTemplate.h"

#include "platform/core/Log.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

namespace Playfield {

namespace {

void ReadFloat(const nlohmann::json& j, const char* name, float& value, const std::string& path, float min) {
    auto it = j.find(name);
    if (it == j.end()) return;
    if (!it->is_number() || !std::isfinite(it->get<float>()) || it->get<float>() < min) {
        Platform::Log::Warning(path + ": '" + name + "' is not a valid number; using the default");
        return;
    }
    value = it->get<float>();
}

} // namespace

std::string DominoTemplate::DefaultPath() {
    return std::string(KREVOLT_SOURCE_DIR) + "/assets/records/domino_template.json";
}

DominoTemplate DominoTemplate::Load(const std::string& path) {
    DominoTemplate t;
    std::ifstream in(path);
    if (!in) {
        Platform::Log::Warning(path + ": cannot open the domino template; using the defaults");
        return t;
    }
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Platform::Log::Warning(path + ": not a JSON object; using the defaults");
        return t;
    }
    if (auto h = j.find("halfExtents"); h != j.end() && h->is_object()) {
        ReadFloat(*h, "x", t.halfExtents.x, path, 1e-4f);
        ReadFloat(*h, "y", t.halfExtents.y, path, 1e-4f);
        ReadFloat(*h, "z", t.halfExtents.z, path, 1e-4f);
    }
    ReadFloat(j, "mass", t.mass, path, 0.0f);
    ReadFloat(j, "friction", t.friction, path, 0.0f);
    ReadFloat(j, "restitution", t.restitution, path, 0.0f);
    ReadFloat(j, "linearDamping", t.linearDamping, path, 0.0f);
    ReadFloat(j, "angularDamping", t.angularDamping, path, 0.0f);
    ReadFloat(j, "tableFriction", t.tableFriction, path, 0.0f);
    ReadFloat(j, "tableRestitution", t.tableRestitution, path, 0.0f);
    ReadFloat(j, "spacing", t.spacing, path, 1e-3f);
    return t;
}

} // namespace Playfield
